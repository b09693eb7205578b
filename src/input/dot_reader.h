#pragma once

#include <cstdint>

#include "base/dot_record.h"
#include "input/file_lines.h"
#include "input/line_kind.h"
#include "input/line_source.h"
#include "input/reading_warnings.h"
#include "input/variable_watch.h"

namespace vorn {

// Reads the next line of the input, classifies it and, for a data line,
// fills `dot`. Assignments are performed as they are read, on every read.
inline LineKind read_dot_line(LineSource& source, DotRecord& dot) { return source.next(dot); }
// The survey's reading of the file: the same, telling `warnings` of a line
// read in a way its writer may not have meant and of every variable
// stored, and `watch` of every variable read and assigned. For a reading
// of every line once, in order, which numbers the lines in `warnings`.
LineKind read_dot_line(FileLines& source, DotRecord& dot, ReadingWarnings& warnings, VariableWatch& watch);

// Reads the input's lines from where it stands to its end, parsing none,
// and rewinds it: a file that cannot be read fails here.
void read_to_end(FileLines& source);

// The read loops. Each updates the caller's kind to the last line read.
void skip_notes(LineSource& source, LineKind& kind, DotRecord& dot);
void skip_non_data(LineSource& source, LineKind& kind, DotRecord& dot);
// data_line if another dot follows anywhere further on, else end_of_input.
// The input stands where it stood.
LineKind peek_for_data(LineSource& source);
void read_next_dot(LineSource& source, LineKind& kind, DotRecord& dot);

}  // namespace vorn
