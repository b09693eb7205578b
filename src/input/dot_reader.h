#pragma once

#include <cstdint>

#include "base/dot_record.h"
#include "input/line_kind.h"
#include "run/run_context.h"

namespace vorn {

// Reads the next line of the input, classifies it and, for a data line,
// fills `dot`. Assignments are performed as they are read, on every read.
LineKind read_dot_line(RunContext& ctx, DotRecord& dot);

// The longest line of the file plus 2; reads the whole file once and
// rewinds it. Lines of any length are read whole, so this bounds nothing.
std::int64_t measure_longest_line(RunContext& ctx);

// The read loops. Each updates the caller's kind to the last line read.
void skip_notes(RunContext& ctx, LineKind& kind, DotRecord& dot);
void skip_non_data(RunContext& ctx, LineKind& kind, DotRecord& dot);
void read_to_break(RunContext& ctx, LineKind& kind, DotRecord& dot);
// data_line if another dot follows anywhere further on, else end_of_input.
// Uses the first saved position; the input stands where it stood.
LineKind peek_for_data(RunContext& ctx);
void read_next_dot(RunContext& ctx, LineKind& kind, DotRecord& dot);

void save_input_position(RunContext& ctx);
void restore_input_position(RunContext& ctx);
void save_input_position_2(RunContext& ctx);
void restore_input_position_2(RunContext& ctx);

// Back to the start of the input (the survey pass and the grouped layouts).
void rewind_input(RunContext& ctx);

}  // namespace vorn
