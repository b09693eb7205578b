#pragma once

// A small VT100 screen that replays what the terminal back end sent, so a
// test can compare what a user would see with the model.

#include <string>
#include <string_view>
#include <vector>

#include "app/screen.h"

namespace vorn::testing {

struct VtScreen {
    CellGrid cells{};
    int column = 1;
    int row = 1;
    int attr = colour::light_grey;
    bool cursor_visible = true;
    int clears = 0;
    std::string unknown;  // sequences it did not understand

    void feed(std::string_view bytes) {
        std::size_t i = 0;
        while (i < bytes.size()) {
            if (bytes[i] == '\x1b') {
                i = escape(bytes, i);
            } else if (bytes[i] == '\n') {
                ++row;
                ++i;
            } else if (bytes[i] == '\r') {
                column = 1;
                ++i;
            } else {
                const char32_t ch = next_code_point(bytes, i);
                if (column >= 1 && column <= screen_columns && row >= 1 && row <= screen_rows) {
                    cells[Screen::index(column, row)] = Cell{ch, static_cast<std::uint8_t>(attr)};
                }
                ++column;
            }
        }
    }

private:
    std::size_t escape(std::string_view b, std::size_t i) {
        if (i + 1 >= b.size() || b[i + 1] != '[') {
            unknown += "ESC";
            return i + 1;
        }
        std::size_t j = i + 2;
        const bool is_private = j < b.size() && b[j] == '?';
        if (is_private) ++j;
        std::vector<int> params{0};
        while (j < b.size() && ((b[j] >= '0' && b[j] <= '9') || b[j] == ';')) {
            if (b[j] == ';') {
                params.push_back(0);
            } else {
                params.back() = params.back() * 10 + (b[j] - '0');
            }
            ++j;
        }
        if (j >= b.size()) return j;
        const char final = b[j];
        if (is_private && params[0] == 25 && (final == 'l' || final == 'h')) {
            cursor_visible = final == 'h';
        } else if (!is_private && final == 'H') {
            row = params[0] == 0 ? 1 : params[0];
            column = params.size() < 2 || params[1] == 0 ? 1 : params[1];
        } else if (!is_private && final == 'J' && params[0] == 2) {
            cells.fill(Cell{});
            ++clears;
        } else if (!is_private && final == 'm') {
            sgr(params);
        } else {
            unknown += std::string(b.substr(i, j + 1 - i));
        }
        return j + 1;
    }

    void sgr(const std::vector<int>& params) {
        // ANSI colour number back to the text-mode number.
        static constexpr int text_mode[8] = {0, 4, 2, 6, 1, 5, 3, 7};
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
};

}  // namespace vorn::testing
