#include "app/terminal.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/job_control.h"
#include "app/screen_image.h"
#include "base/signals.h"
#include "base/write_all.h"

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

void append_csi(std::string& out, int count, char final) {
    out += "\x1b[";
    if (count != 1) append_int(out, count);
    out += final;
}

constexpr std::size_t initial_room = 32 * 1024;

constexpr char show_cursor_text[] = "\x1b[?25h";
constexpr char reset_text[] = "\x1b[0m";

// The banner's title row and count row, which the one-line layout shows.
constexpr int title_row = 2;
constexpr int count_row = 3;
constexpr int first_row_below_banner = 5;

// The cells of a row from `first` up to its last non-blank one.
void trimmed_cells(const Screen& screen, int row, int first, std::u32string& chars, std::string& attrs) {
    int last = screen_columns - 1;  // column 80 is the frame
    while (last >= first && screen.cell(last, row).ch == U' ') --last;
    for (int column = first; column <= last; ++column) {
        chars += printable(screen.cell(column, row).ch);
        attrs += static_cast<char>(screen.cell(column, row).attr);
    }
}

bool row_is_blank(const Screen& screen, int row) {
    for (int column = 1; column <= screen_columns; ++column) {
        if (screen.cell(column, row).ch != U' ') return false;
    }
    return true;
}

}  // namespace

Terminal::Terminal(int fd, TerminalLayout layout, bool colour, int columns)
    : fd_(fd), layout_(layout), colour_(colour), columns_(columns) {
    out_.reserve(initial_room);
    shown_.fill(Cell{});
    paused_ = fd >= 0 && !in_foreground(fd);
}

Terminal::Terminal(std::string& sink, TerminalLayout layout, bool colour, int columns)
    : Terminal(-1, layout, colour, columns) {
    sink_ = &sink;
}

void Terminal::set_attribute(std::uint8_t attr) {
    if (!colour_ || attr == attr_) return;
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

void Terminal::reset_attribute() {
    if (attr_ == -1) return;
    out_ += reset_text;
    attr_ = -1;
}

// The screen starts on the line the cursor stands on, at its column 1.
void Terminal::claim_first_row() {
    out_ += "\r\x1b[K";
    claimed_rows_ = 1;
    column_ = 1;
    row_ = 1;
}

void Terminal::move_to(int column, int row) {
    if (claimed_rows_ == 0) claim_first_row();
    if (row > claimed_rows_) {
        // New rows come from line feeds, which scroll the terminal when the
        // screen reaches its bottom; a cursor move would stop there.
        if (row_ < claimed_rows_) append_csi(out_, claimed_rows_ - row_, 'B');
        for (; claimed_rows_ < row; ++claimed_rows_) out_ += "\n\r\x1b[K";
        row_ = row;
        column_ = 1;
    } else if (row < row_) {
        append_csi(out_, row_ - row, 'A');
        row_ = row;
    } else if (row > row_) {
        append_csi(out_, row - row_, 'B');
        row_ = row;
    }
    if (column != column_) {
        if (column == 1) {
            out_ += '\r';
        } else {
            append_csi(out_, column, 'G');
        }
        column_ = column;
    }
}

void Terminal::put_cell(const Cell& cell) {
    set_attribute(cell.attr);
    append_utf8(out_, printable(cell.ch));
}

void Terminal::set_cursor_visible(bool visible) {
    if (visible == cursor_visible_) return;
    if (!visible) {
        if (sink_ == nullptr) set_cursor_restore_fd(fd_);
        out_ += "\x1b[?25l";
    } else {
        out_ += show_cursor_text;
    }
    cursor_visible_ = visible;
}

// A background job that is brought to the foreground gets no signal for
// it, so a paused terminal looks again on every sync.
bool Terminal::may_draw() {
    if (!paused_) return true;
    if (fd_ < 0 || !in_foreground(fd_)) return false;
    restart();
    return !paused_;
}

void Terminal::sync(const Screen& screen) {
    if (!may_draw()) return;
    if (layout_ == TerminalLayout::in_place) {
        sync_in_place(screen);
    } else {
        sync_one_line(screen);
    }
    send();
    if (cursor_visible_ && sink_ == nullptr) set_cursor_restore_fd(-1);
}

void Terminal::sync_in_place(const Screen& screen) {
    bool drew = false;
    const CellGrid& cells = screen.cells();
    for (int row = 1; row <= screen_rows; ++row) {
        for (int column = 1; column <= screen_columns; ++column) {
            const int i = Screen::index(column, row);
            if (cells[i] == shown_[i]) continue;
            move_to(column, row);
            put_cell(cells[i]);
            // After column 80 the terminal waits to wrap; after a wide
            // character its cursor has moved by two.
            column_ = column < screen_columns && printable(cells[i].ch) < 0x80 ? column + 1 : 0;
            shown_[i] = cells[i];
            last_drawn_row_ = std::max(last_drawn_row_, row);
            drew = true;
        }
    }
    reset_attribute();
    if (claimed_rows_ == 0) return;  // nothing drawn, nothing sent
    if (drew || screen.cursor_column() != column_ || screen.cursor_row() != row_) {
        move_to(screen.cursor_column(), screen.cursor_row());
    }
    set_cursor_visible(screen.cursor_visible());
}

void Terminal::sync_one_line(const Screen& screen) {
    std::u32string chars;
    std::string attrs;
    trimmed_cells(screen, title_row, 3, chars, attrs);
    if (chars.empty()) return;  // no banner yet
    const std::size_t title_length = chars.size();
    std::u32string counts;
    std::string count_attrs;
    trimmed_cells(screen, count_row, 3, counts, count_attrs);
    // The wide gap before the share's bar would waste the line's room.
    constexpr std::size_t widest_gap = 5;
    for (std::size_t at = 0; at < counts.size(); ++at) {
        std::size_t end = at;
        while (end < counts.size() && counts[end] == U' ') ++end;
        if (end - at > widest_gap) {
            counts.erase(at + 2, end - at - 2);
            count_attrs.erase(at + 2, end - at - 2);
        }
    }
    if (!counts.empty()) {
        chars += U"  ";
        attrs += std::string(2, static_cast<char>(colour::light_grey));
        chars += counts;
        attrs += count_attrs;
    }
    // Kept off the last column, so that the line never wraps and "\r"
    // always finds its start.
    const auto room = static_cast<std::size_t>(std::max(columns_ - 1, static_cast<int>(title_length)));
    if (chars.size() > room) {
        chars.resize(room);
        attrs.resize(room);
    }
    const std::u32string key = chars + U'\n' + std::u32string(attrs.begin(), attrs.end());
    if (line_started_ && key == line_shown_) {
        set_cursor_visible(screen.cursor_visible());
        return;
    }
    out_ += '\r';
    for (std::size_t i = 0; i < chars.size(); ++i) put_cell(Cell{chars[i], static_cast<std::uint8_t>(attrs[i])});
    reset_attribute();
    out_ += "\x1b[K";
    line_shown_ = key;
    line_started_ = true;
    set_cursor_visible(screen.cursor_visible());
}

void Terminal::leave(const Screen& screen) {
    if (!may_draw()) return;
    if (layout_ == TerminalLayout::in_place) {
        sync_in_place(screen);
        if (last_drawn_row_ > 0) {
            move_to(1, last_drawn_row_ + 1);
            set_cursor_visible(true);
        }
        send();
        return;
    }
    sync_one_line(screen);
    if (line_started_) {
        int last = screen_rows;
        while (last >= first_row_below_banner && row_is_blank(screen, last)) --last;
        for (int row = first_row_below_banner; row <= last; ++row) {
            std::u32string chars;
            std::string attrs;
            trimmed_cells(screen, row, 1, chars, attrs);
            out_ += "\r\n";
            for (std::size_t i = 0; i < chars.size(); ++i) {
                put_cell(Cell{chars[i], static_cast<std::uint8_t>(attrs[i])});
            }
            reset_attribute();
        }
        out_ += "\r\n";
        set_cursor_visible(true);
        line_started_ = false;
    }
    send();
}

void Terminal::resize() {
    if (fd_ >= 0) resize(terminal_size(fd_));
}

void Terminal::resize(TerminalSize size) {
    columns_ = size.columns;
    const bool fits = size.columns >= screen_columns && size.rows >= run_screen_rows;
    if (paused_) {
        if (!fits) layout_ = TerminalLayout::one_line;
        return;
    }
    reset_attribute();
    if (layout_ == TerminalLayout::in_place && claimed_rows_ > 0) {
        if (fits) {
            // Rows of 80 cells stay rows on a terminal as wide: erased from
            // the first, they are drawn again where they were.
            if (row_ > 1) append_csi(out_, row_ - 1, 'A');
            out_ += "\r\x1b[J";
            column_ = 1;
            row_ = 1;
            shown_.fill(Cell{});
            last_drawn_row_ = 0;
        } else {
            // Narrower, the terminal may have wrapped the rows or cut them,
            // and nothing tells which: what it shows goes up into its
            // scrollback as it stands, and the one line starts at the top.
            const int rows = std::max(size.rows, 1);
            append_csi(out_, rows, 'B');
            out_ += std::string(static_cast<std::size_t>(rows), '\n');
            if (rows > 1) append_csi(out_, rows - 1, 'A');
            out_ += "\r";
            layout_ = TerminalLayout::one_line;
            claimed_rows_ = 0;
            last_drawn_row_ = 0;
            line_shown_.clear();
            line_started_ = false;
        }
    } else if (layout_ == TerminalLayout::one_line && line_started_) {
        // The line is never wider than the terminal was: from the line's
        // start it is erased, what a narrower terminal wrapped above stays.
        out_ += "\r\x1b[K";
        line_shown_.clear();
        if (fits) {
            layout_ = TerminalLayout::in_place;
            line_started_ = false;
            shown_.fill(Cell{});
            claimed_rows_ = 0;
            last_drawn_row_ = 0;
        }
    } else if (layout_ == TerminalLayout::in_place) {
        if (!fits) layout_ = TerminalLayout::one_line;
    } else if (fits) {
        layout_ = TerminalLayout::in_place;
    }
    send();
}

void Terminal::restart() {
    if (fd_ >= 0) paused_ = !in_foreground(fd_);
    shown_.fill(Cell{});
    claimed_rows_ = 0;
    last_drawn_row_ = 0;
    column_ = 0;
    row_ = 0;
    attr_ = -1;
    cursor_visible_ = true;
    line_shown_.clear();
    line_started_ = false;
    // Nothing of the old screen is ours to put right any more.
    if (fd_ >= 0) {
        const StopSignalsHeld held;
        set_stop_text(fd_, leave_text());
    }
}

// What puts the terminal right from where the last send left it: the
// same as leave() without a model, for a signal handler to write.
std::string Terminal::leave_text() const {
    std::string text;
    if (layout_ == TerminalLayout::in_place) {
        if (last_drawn_row_ == 0) return text;
        if (attr_ != -1) text += reset_text;
        const int target = last_drawn_row_ + 1;
        if (target <= claimed_rows_) {
            if (target > row_) append_csi(text, target - row_, 'B');
            if (target < row_) append_csi(text, row_ - target, 'A');
        } else {
            if (row_ < claimed_rows_) append_csi(text, claimed_rows_ - row_, 'B');
            for (int r = claimed_rows_; r < target; ++r) text += '\n';
        }
        text += '\r';
    } else if (!line_started_) {
        return text;
    }
    // The shell starts a new line for its report itself.
    text += show_cursor_text;
    return text;
}

void Terminal::send() {
    if (out_.empty()) return;
    if (sink_ != nullptr) {
        sink_->append(out_);
        out_.clear();
        return;
    }
    // A stop signal waits until the bytes are out and the text that puts
    // the terminal right again knows where they left the cursor.
    const StopSignalsHeld held;
    // The display must never fail the run: a terminal that went away just
    // stops showing it.
    (void)write_all(fd_, out_.data(), out_.size());
    out_.clear();
    set_stop_text(fd_, leave_text());
}

bool is_screen_terminal(int fd) {
    if (::isatty(fd) == 0) return false;
    const char* term = std::getenv("TERM");
    return term != nullptr && term[0] != '\0' && std::strcmp(term, "dumb") != 0;
}

TerminalSize terminal_size(int fd) {
    TerminalSize size;
    struct winsize ws {};
    if (::ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        size.columns = ws.ws_col;
        size.rows = ws.ws_row;
    }
    return size;
}

bool in_foreground(int fd) {
    const pid_t group = ::tcgetpgrp(fd);
    return group < 0 || group == ::getpgrp();
}

bool same_terminal(int fd, int other_fd) {
    struct stat a {};
    struct stat b {};
    return ::isatty(fd) != 0 && ::isatty(other_fd) != 0 && ::fstat(fd, &a) == 0 && ::fstat(other_fd, &b) == 0 &&
           a.st_rdev == b.st_rdev;
}

bool colour_wanted() {
    const char* no_colour = std::getenv("NO_COLOR");
    return no_colour == nullptr || no_colour[0] == '\0';
}

}  // namespace vorn
