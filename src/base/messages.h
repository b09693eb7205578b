#pragma once

#include <cstdint>
#include <string_view>

#include "base/dot_record.h"
#include "base/options.h"
#include "base/run_failure.h"

namespace vorn {

// Every error of the program ends the run through one of these. Each throws
// a RunFailure whose text is the message exactly as standard output shows it.
[[noreturn]] void fatal_error(std::string_view message);
[[noreturn]] void invalid_option(std::string_view word);
// `line_text` is the offending line from its first non-blank character, with
// a "\n" at its end when the line had a line break.
[[noreturn]] void line_error(std::string_view message, std::string_view line_text);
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
[[noreturn]] void expression_error(int code, std::string_view text);

inline constexpr std::string_view write_failure_message = "A problem occurred writing the output file.";
inline constexpr std::string_view read_failure_message = "A problem occurred reading the input file.";
inline constexpr std::string_view allocation_failure_message = "Unable to allocate string memory";
inline constexpr std::string_view internal_failure_message = "An internal error ended the run.";
inline constexpr std::string_view internal_failure_explanation =
    "VORN met a fault of its own and stopped; the output is not complete. Please report it, with the options "
    "and the input";
inline constexpr std::string_view glb_too_large_message =
    "The glTF file would be larger than 4 GiB; use fewer dots or fewer segments (gs)";
inline constexpr std::string_view glb_segments_message = "Segment count (gs) must be a whole number from 3 to 256";
inline constexpr std::string_view glb_sphere_segments_message =
    "Sphere segment count (gss) must be a whole number from 3 to 256";
inline constexpr std::string_view thread_count_message = "Thread count (j) must be a whole number from 1 to 1024";

}  // namespace vorn
