#pragma once

// A small VT100 terminal that replays what the terminal back end sent: a
// screen of any size with a scrollback, text already on it and a cursor
// anywhere, so a test can see what a user would see, and what the run
// did to what was there before.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/screen.h"

namespace vorn::testing {

class VtScreen {
public:
    explicit VtScreen(int columns = 80, int rows = 25) : columns_(columns), rows_(rows) {
        lines_.assign(static_cast<std::size_t>(rows), blank_line());
    }

    // Text as a shell would have left it: each line, then a line feed.
    void type(std::string_view text) { feed(text); }

    void feed(std::string_view bytes) {
        std::size_t i = 0;
        while (i < bytes.size()) {
            const char b = bytes[i];
            if (b == '\x1b') {
                i = escape(bytes, i);
            } else if (b == '\n') {
                // As the terminal driver sends it (ONLCR).
                column = 1;
                line_feed();
                ++i;
            } else if (b == '\r') {
                column = 1;
                wrap_pending_ = false;
                ++i;
            } else {
                put(next_code_point(bytes, i));
            }
        }
    }

    const Cell& cell(int c, int r) const { return lines_[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)]; }
    // One row as UTF-8, trailing blanks cut.
    std::string row_text(int r) const { return text_of(lines_[static_cast<std::size_t>(r - 1)]); }
    // Lines that scrolled off the top, oldest first.
    std::vector<std::string> scrollback() const {
        std::vector<std::string> out;
        for (const auto& line : scrolled_) out.push_back(text_of(line));
        return out;
    }
    int rows() const { return rows_; }

    int column = 1;
    int row = 1;
    int attr = colour::light_grey;
    bool cursor_visible = true;
    int clears = 0;           // erase-display sequences
    int absolute_moves = 0;   // cursor-position sequences (CSI row;col H)
    int colour_changes = 0;   // SGR sequences other than a plain reset
    std::string unknown;      // sequences it did not understand

private:
    using Line = std::vector<Cell>;
    Line blank_line() const { return Line(static_cast<std::size_t>(columns_), Cell{}); }

    static std::string text_of(const Line& line) {
        std::string out;
        for (const Cell& c : line) append_utf8(out, c.ch);
        while (!out.empty() && out.back() == ' ') out.pop_back();
        return out;
    }

    void line_feed() {
        wrap_pending_ = false;
        if (row < rows_) {
            ++row;
            return;
        }
        scrolled_.push_back(lines_.front());
        lines_.erase(lines_.begin());
        lines_.push_back(blank_line());
    }

    void put(char32_t ch) {
        if (wrap_pending_) {
            column = 1;
            line_feed();
        }
        lines_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] =
            Cell{ch, static_cast<std::uint8_t>(attr)};
        if (column < columns_) {
            ++column;
        } else {
            wrap_pending_ = true;
        }
    }

    std::size_t escape(std::string_view b, std::size_t i) {
        if (i + 1 >= b.size() || b[i + 1] != '[') {
            unknown += "ESC";
            return i + 1;
        }
        std::size_t j = i + 2;
        const bool is_private = j < b.size() && b[j] == '?';
        if (is_private) ++j;
        std::vector<int> params{0};
        bool given = false;
        while (j < b.size() && ((b[j] >= '0' && b[j] <= '9') || b[j] == ';')) {
            if (b[j] == ';') {
                params.push_back(0);
            } else {
                params.back() = params.back() * 10 + (b[j] - '0');
                given = true;
            }
            ++j;
        }
        if (j >= b.size()) return j;
        const char final = b[j];
        const int n = given && params[0] > 0 ? params[0] : 1;
        wrap_pending_ = wrap_pending_ && final == 'm';
        if (is_private && params[0] == 25 && (final == 'l' || final == 'h')) {
            cursor_visible = final == 'h';
        } else if (is_private) {
            unknown += std::string(b.substr(i, j + 1 - i));
        } else if (final == 'A') {
            row = std::max(1, row - n);
        } else if (final == 'B') {
            row = std::min(rows_, row + n);
        } else if (final == 'G') {
            column = std::min(columns_, n);
        } else if (final == 'H') {
            ++absolute_moves;
            row = params[0] == 0 ? 1 : params[0];
            column = params.size() < 2 || params[1] == 0 ? 1 : params[1];
        } else if (final == 'K' && params[0] == 0) {
            for (int c = column; c <= columns_; ++c) lines_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(c - 1)] = Cell{};
        } else if (final == 'J') {
            ++clears;
            if (params[0] == 0) {
                // From the cursor to the end of the screen.
                for (int c = column; c <= columns_; ++c) lines_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(c - 1)] = Cell{};
                for (int r = row + 1; r <= rows_; ++r) lines_[static_cast<std::size_t>(r - 1)] = blank_line();
            } else {
                for (auto& line : lines_) line = blank_line();
            }
        } else if (final == 'm') {
            sgr(params);
        } else {
            unknown += std::string(b.substr(i, j + 1 - i));
        }
        return j + 1;
    }

    void sgr(const std::vector<int>& params) {
        // ANSI colour number back to the text-mode number.
        static constexpr int text_mode[8] = {0, 4, 2, 6, 1, 5, 3, 7};
        if (params.size() != 1 || params[0] != 0) ++colour_changes;
        for (int p : params) {
            if (p == 0) {
                attr = colour::light_grey;
            } else if (p >= 30 && p <= 37) {
                attr = (attr & 0xF0) | text_mode[p - 30];
            } else if (p >= 90 && p <= 97) {
                attr = (attr & 0xF0) | (8 + text_mode[p - 90]);
            } else if (p >= 40 && p <= 47) {
                attr = (attr & 0x8F) | (text_mode[p - 40] << 4);
            } else if (p == 5) {
                attr |= 0x80;
            } else {
                unknown += "SGR" + std::to_string(p);
            }
        }
    }

    int columns_;
    int rows_;
    std::vector<Line> lines_;
    std::vector<Line> scrolled_;
    bool wrap_pending_ = false;
};

}  // namespace vorn::testing
