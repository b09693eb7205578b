#pragma once

#include <cstdint>
#include <string>

namespace vorn {

// What a failure is about, for the line that locates it on standard error.
enum class FaultKind : std::uint8_t {
    none,         // nothing to add (options, memory)
    input_line,   // a line of the dots file: input_offset says which
    input_data,   // the dots file as a whole
    input_file,   // opening or reading the dots file: error_number says why
    output_file,  // opening or writing the output: error_number says why
    same_files,   // the output names the input
};

// A run that cannot go on. Thrown by the message operations and caught by
// run_main, which clears the screen (when clear_screen is set), gives the
// cursor its normal shape, writes `text` to standard output exactly as it
// stands, then one line on standard error that says where and why.
struct RunFailure {
    std::string text;
    bool clear_screen = true;
    FaultKind fault = FaultKind::none;
    // The start of the input line at fault; the second line a degenerate
    // link names; -1 when unknown.
    std::int64_t input_offset = -1;
    std::int64_t other_offset = -1;
    // errno of the failed file operation, 0 when none is known.
    int error_number = 0;
    // A plain explanation of what is wrong and how to mend it.
    std::string explanation;
};

}  // namespace vorn
