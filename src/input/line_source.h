#pragma once

#include <cstdint>

#include "base/dot_record.h"
#include "input/line_kind.h"
#include "input/variable_table.h"

namespace vorn {

// A place in the input to come back to: where a line starts.
struct InputMark {
    std::uint64_t offset = 0;
};

// Where a layout reads its lines: each line's kind in file order and, for a
// data line, its dot, as the reader gives them, failures included, at the
// same lines. A look-ahead takes a mark, reads on, and goes back to it;
// each keeps its own mark, so look-aheads nest. The input file read line
// by line is one source (FileLines); lines read ahead of need and handed
// out as the reader would give them are another.
class LineSource {
public:
    virtual ~LineSource() = default;
    // The next line's kind; `dot` is filled for a data line only.
    virtual LineKind next(DotRecord& dot) = 0;
    virtual InputMark mark() = 0;
    // The next line given is the one at `mark`, a mark given before.
    virtual void go_to(InputMark mark) = 0;
    // Back to the first line. Ends the run when the file changed since it
    // was opened.
    virtual void rewind() = 0;
    // What the variables hold, as the lines read so far leave them.
    virtual const VariableTable& values() const = 0;
    // Reads on from `mark` with the variables holding `values`, as they
    // were there (for a reading elsewhere, that took them from a source of
    // the same input).
    virtual void resume(InputMark mark, const VariableTable& values) = 0;
};

}  // namespace vorn
