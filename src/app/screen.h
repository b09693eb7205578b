#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorn {

// Text-mode attribute: foreground in the low four bits, background in the
// next three, bit 7 blinks.
namespace colour {
inline constexpr std::uint8_t blue = 1;
inline constexpr std::uint8_t green = 2;
inline constexpr std::uint8_t cyan = 3;
inline constexpr std::uint8_t red = 4;
inline constexpr std::uint8_t light_grey = 7;
inline constexpr std::uint8_t light_blue = 9;
inline constexpr std::uint8_t light_green = 10;
inline constexpr std::uint8_t light_cyan = 11;
inline constexpr std::uint8_t yellow = 14;
inline constexpr std::uint8_t bright_white = 15;
inline constexpr std::uint8_t blink = 0x80;
}  // namespace colour

struct Cell {
    char32_t ch = U' ';
    std::uint8_t attr = colour::light_grey;
    friend bool operator==(const Cell&, const Cell&) = default;
};

inline constexpr int screen_columns = 80;
inline constexpr int screen_rows = 25;
using CellGrid = std::array<Cell, screen_columns * screen_rows>;

// The 80x25 console as the program sees it: cells, a cursor (columns and
// rows from 1), the colour of following text and the cursor's shape.
// Terminals render it; tests read it.
class Screen {
public:
    Screen() { clear(); }

    void clear();
    // Copies `count` rows of `image`, starting at its row `first_image_row`,
    // to the screen from row `first_screen_row`.
    void copy_block(const CellGrid& image, int first_image_row, int count, int first_screen_row);

    int cursor_column() const { return column_; }
    int cursor_row() const { return row_; }
    // Positions outside the screen are ignored, as the console does.
    void set_cursor(int column, int row);

    std::uint8_t text_colour() const { return text_colour_; }
    void set_text_colour(std::uint8_t attr) { text_colour_ = attr; }

    // UTF-8 text at the cursor in the text colour; wraps at column 80 and
    // scrolls at the bottom. Control characters and bad bytes show as "?".
    void write_text(std::string_view utf8);

    // Scan lines of the cursor; a start line with bit 5 set hides it.
    void set_cursor_shape(int start_line, int end_line);
    bool cursor_visible() const { return (cursor_start_ & 0x20) == 0; }

    const Cell& cell(int column, int row) const { return cells_[index(column, row)]; }
    Cell& cell(int column, int row) { return cells_[index(column, row)]; }
    const CellGrid& cells() const { return cells_; }
    // One row as UTF-8 text, all 80 cells.
    std::string row_text(int row) const;

    static constexpr int index(int column, int row) { return (row - 1) * screen_columns + (column - 1); }

private:
    void put(char32_t ch);
    void scroll_up();

    CellGrid cells_{};
    int column_ = 1;
    int row_ = 1;
    std::uint8_t text_colour_ = colour::light_grey;
    int cursor_start_ = 6;
    int cursor_end_ = 7;
};

// Decodes the code point at `pos` and moves past it; anything that is not
// well-formed UTF-8 decodes as U+FFFD, one byte at a time.
char32_t next_code_point(std::string_view text, std::size_t& pos);
void append_utf8(std::string& out, char32_t ch);
// What a cell may show: control characters and U+FFFD become "?".
char32_t printable(char32_t ch);

}  // namespace vorn
