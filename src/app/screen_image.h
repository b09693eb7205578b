#pragma once

#include <string>

#include "app/screen.h"

namespace vorn {

// The stored 80x25 image: rows 1 to 4 the banner, rows 5 to 25 the help
// screen.
const CellGrid& screen_image();
inline constexpr int banner_first_row = 1;
inline constexpr int banner_rows = 4;
inline constexpr int help_first_row = 5;
inline constexpr int help_rows = 21;

// The help screen as plain UTF-8 lines, for a standard output that is not
// a terminal.
std::string plain_help_text();

// The same options without the frame, for a terminal narrower than the
// screen: each note moves below its option where the row would not fit.
std::string narrow_help_text(int columns);

// The rows a terminal needs for each screen drawn in place: the help box
// and the line the cursor ends on below it; the banner, the summary below
// it and that line (moves up must never reach past the top, and a screen
// that scrolls loses its first row).
inline constexpr int help_screen_rows = help_rows + 1;
inline constexpr int run_screen_rows = 9;

}  // namespace vorn
