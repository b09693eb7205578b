#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/message_text.h"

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
// run_main, which gives the cursor its normal shape below what the screen
// shows, writes `text` to standard output exactly as it stands, then one
// line on standard error that says where and why. `clear_screen` tells
// whether the message belongs on a cleared console; a terminal is never
// cleared, so that what the shell showed before stays.
struct RunFailure {
    std::string text;
    // The fixed message `text` carries, if it is one.
    std::optional<Message> message;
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
