#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/run_failure.h"

namespace vorn {

// The names a located failure shows: the input and output as given, with
// "-" shown as the stream it stands for.
std::string input_label(std::string_view input_name);
std::string output_label(std::string_view output_name);

// The line on standard error that follows a failure's message: "vorn: ",
// where (FILE:LINE, FILE or nothing) and why, ending in "\n"; empty when
// there is nothing to add. `line_at` gives the line number from 1 of the
// line starting at an offset of the input, or 0 when it cannot.
std::string fault_line(const RunFailure& failure, std::string_view input, std::string_view output,
                       const std::function<std::int64_t(std::uint64_t)>& line_at);

// Text for a terminal: the control characters it would act on (all but
// tab and line feed, DEL, and the C1 controls in UTF-8) shown as "?", as
// the screen shows them, so that the bytes of a hostile line echoed in a
// message cannot move the cursor, ring or retitle the terminal.
std::string terminal_safe(std::string_view text);

}  // namespace vorn
