#include "app/terminal.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "app/signals.h"

namespace vorn {
namespace {

// Text-mode colour number to ANSI colour number.
constexpr int ansi_colour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void append_int(std::string& out, int value) {
    char buf[16];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec;
    out.append(buf, end);
}

constexpr std::size_t initial_room = 32 * 1024;

}  // namespace

Terminal::Terminal(int fd, const Screen& screen) : fd_(fd) {
    out_.reserve(initial_room);
    shown_ = screen.cells();
    shown_clears_ = screen.clear_count();
    shown_column_ = screen.cursor_column();
    shown_row_ = screen.cursor_row();
}

Terminal::Terminal(std::string& sink, const Screen& screen) : Terminal(-1, screen) { sink_ = &sink; }

void Terminal::move_to(int column, int row) {
    if (column == column_ && row == row_) return;
    out_ += "\x1b[";
    append_int(out_, row);
    out_ += ';';
    append_int(out_, column);
    out_ += 'H';
    column_ = column;
    row_ = row;
}

void Terminal::set_attribute(std::uint8_t attr) {
    if (attr == attr_) return;
    const int fg = attr & 0x0F;
    const int bg = (attr >> 4) & 0x07;
    out_ += "\x1b[0;";
    append_int(out_, fg < 8 ? 30 + ansi_colour[fg] : 90 + ansi_colour[fg - 8]);
    // Black stays the terminal's own background, so that blank cells and
    // drawn cells look alike.
    if (bg != 0) {
        out_ += ';';
        append_int(out_, 40 + ansi_colour[bg]);
    }
    if ((attr & 0x80) != 0) out_ += ";5";
    out_ += 'm';
    attr_ = attr;
}

void Terminal::sync(const Screen& screen) {
    bool drew = false;
    if (screen.clear_count() != shown_clears_) {
        out_ += "\x1b[0m\x1b[H\x1b[2J";
        shown_.fill(Cell{});
        shown_clears_ = screen.clear_count();
        column_ = 1;
        row_ = 1;
        attr_ = -1;
        drew = true;
    }
    const CellGrid& cells = screen.cells();
    for (int row = 1; row <= screen_rows; ++row) {
        for (int column = 1; column <= screen_columns; ++column) {
            const int i = Screen::index(column, row);
            if (cells[i] == shown_[i]) continue;
            move_to(column, row);
            set_attribute(cells[i].attr);
            const char32_t ch = printable(cells[i].ch);
            if (ch < 0x80) {
                out_ += static_cast<char>(ch);
                column_ = column + 1 <= screen_columns ? column + 1 : 0;
            } else {
                append_utf8(out_, ch);
                // A wide character moves the terminal's cursor by two.
                column_ = 0;
            }
            shown_[i] = cells[i];
            drew = true;
        }
    }
    if (attr_ != -1) {
        out_ += "\x1b[0m";
        attr_ = -1;
    }
    if (drew || screen.cursor_column() != shown_column_ || screen.cursor_row() != shown_row_) {
        move_to(screen.cursor_column(), screen.cursor_row());
        shown_column_ = screen.cursor_column();
        shown_row_ = screen.cursor_row();
    }
    const bool visible = screen.cursor_visible();
    if (visible != shown_cursor_visible_) {
        if (!visible) {
            if (sink_ == nullptr) set_cursor_restore_fd(fd_);
            out_ += "\x1b[?25l";
        } else {
            out_ += "\x1b[?25h";
        }
    }
    send();
    if (visible != shown_cursor_visible_ && visible && sink_ == nullptr) set_cursor_restore_fd(-1);
    shown_cursor_visible_ = visible;
}

void Terminal::write_raw(std::string_view bytes) {
    out_ += bytes;
    send();
}

void Terminal::send() {
    if (out_.empty()) return;
    if (sink_ != nullptr) {
        sink_->append(out_);
    } else {
        const char* p = out_.data();
        std::size_t left = out_.size();
        // The display must never fail the run: a terminal that went away
        // just stops showing it.
        while (left > 0) {
            const ssize_t n = ::write(fd_, p, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            p += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    out_.clear();
}

bool is_screen_terminal(int fd) {
    if (::isatty(fd) == 0) return false;
    const char* term = std::getenv("TERM");
    return term != nullptr && term[0] != '\0' && std::strcmp(term, "dumb") != 0;
}

}  // namespace vorn
