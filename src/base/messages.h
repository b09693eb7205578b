#pragma once

#include <cstdint>
#include <string_view>

#include "base/dot_record.h"
#include "base/message_text.h"
#include "base/options.h"
#include "base/run_failure.h"

namespace vorn {

// Every error of the program ends the run through one of these. Each throws
// a RunFailure whose text is the message exactly as standard output shows it.
[[noreturn]] void fatal_error(Message message);
// A consistency check of the program's own that failed, in its own words.
[[noreturn]] void internal_fault(std::string_view what);
[[noreturn]] void invalid_option(std::string_view word);
// `line_text` is the offending line from its first non-blank character, with
// a "\n" at its end when the line had a line break.
[[noreturn]] void line_error(Message message, std::string_view line_text);
// `dot_offset` is where the lone dot's line starts.
[[noreturn]] void lone_cluster_error(std::int64_t line_number, std::uint64_t dot_offset);
[[noreturn]] void option_conflict(std::string_view first, std::string_view second);
[[noreturn]] void unsupported_option(Target target, std::string_view keyword);
// `written_alike`: the centres differ, but the link's two ends would be
// written as the same text at the run's places.
[[noreturn]] void degenerate_link_error(std::string_view input_name, const DotRecord& first,
                                        const DotRecord& second,
                                        bool written_alike = false);
// A dot whose sphere glTF's 32-bit floats cannot hold.
[[noreturn]] void glb_range_error(const DotRecord& dot);
// The expression errors leave the screen as it is.
[[noreturn]] void expression_error(ExpressionFault fault, std::string_view text);

}  // namespace vorn
