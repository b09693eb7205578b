#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "input/reading_warnings.h"

namespace vorn {

// No run writes more warning lines than this; one more line counts the rest.
inline constexpr std::size_t most_warning_lines = ReadingWarnings::kept_lines;

// The lines on standard error for what the survey read loosely: "vorn:
// FILE:LINE: warning: ...", at most `room` of them, then one that counts
// the rest; empty for a clean file.
std::string input_warning_lines(const ReadingWarnings& warnings, std::string_view input, std::size_t room);

}  // namespace vorn
