/*
 * Keeps the 80x25 console in memory and converts text from and to UTF-8 for it. write_text decodes
 * one code point after another and hands each to put, which stores it in the text colour and moves
 * the cursor, wrapping and scrolling as needed. The cursor stays inside the grid throughout, and
 * put relies on that to index the cells without a check.
 */
#include "app/screen.h"

#include <algorithm>

namespace vorn {

// The text colour and the cursor's shape stay as they were.
void Screen::clear() {
    cells_.fill(Cell{});
    column_ = 1;
    row_ = 1;
}

void Screen::copy_block(const CellGrid& image, int first_image_row, int count, int first_screen_row) {
    for (int i = 0; i < count; ++i) {
        const int from = first_image_row + i;
        const int to = first_screen_row + i;
        // Rows outside either grid are skipped singly, so the rest of the block is still copied.
        if (from < 1 || from > screen_rows || to < 1 || to > screen_rows) continue;
        std::copy_n(image.begin() + index(1, from), screen_columns, cells_.begin() + index(1, to));
    }
}

void Screen::set_cursor(int column, int row) {
    if (column < 1 || column > screen_columns || row < 1 || row > screen_rows) return;
    column_ = column;
    row_ = row;
}

void Screen::set_cursor_shape(int start_line, int end_line) {
    cursor_start_ = start_line;
    cursor_end_ = end_line;
}

void Screen::scroll_up() {
    // The ranges overlap; a forward copy is right because the target starts before the source.
    std::copy(cells_.begin() + screen_columns, cells_.end(), cells_.begin());
    std::fill(cells_.end() - screen_columns, cells_.end(), Cell{});
}

void Screen::put(char32_t ch) {
    cells_[index(column_, row_)] = Cell{printable(ch), text_colour_};
    // The wrap comes at once: a character put in column 80 of row 25 scrolls the screen and leaves
    // the cursor at column 1 of row 25.
    if (++column_ > screen_columns) {
        column_ = 1;
        if (++row_ > screen_rows) {
            row_ = screen_rows;
            scroll_up();
        }
    }
}

void Screen::write_text(std::string_view utf8) {
    std::size_t pos = 0;
    while (pos < utf8.size()) put(next_code_point(utf8, pos));
}

std::string Screen::row_text(int row) const {
    std::string out;
    for (int column = 1; column <= screen_columns; ++column) append_utf8(out, cell(column, row).ch);
    return out;
}

char32_t next_code_point(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int extra = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    // C0 and C1 could only begin overlong forms, so the range starts at C2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        value = lead & 0x1Fu;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        value = lead & 0x0Fu;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        value = lead & 0x07u;
        minimum = 0x10000;
    } else {
        ++pos;
        return U'\uFFFD';
    }
    // The last byte needed is at pos + extra, so this catches a sequence cut short by the end of
    // the text.
    if (pos + static_cast<std::size_t>(extra) >= text.size()) {
        ++pos;
        return U'\uFFFD';
    }
    for (int i = 1; i <= extra; ++i) {
        const unsigned char b = byte(pos + static_cast<std::size_t>(i));
        if ((b & 0xC0u) != 0x80u) {
            ++pos;
            return U'\uFFFD';
        }
        // Each byte adds six bits: E2 94 80 gives 2, then 0x94, then 0x2500.
        value = (value << 6) | (b & 0x3Fu);
    }
    // Refuses overlong forms such as E0 80 80, surrogates, and values past the last code point.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++pos;
        return U'\uFFFD';
    }
    pos += static_cast<std::size_t>(extra) + 1;
    return value;
}

void append_utf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

char32_t printable(char32_t ch) {
    if (ch < 0x20 || ch == 0x7F || (ch >= 0x80 && ch < 0xA0) || ch == U'\uFFFD') return U'?';
    return ch;
}

}  // namespace vorn
