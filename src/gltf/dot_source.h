#pragma once

#include "input/dot_record.h"

namespace vorn {

// The dots of the input as often as a writer needs them, and the run's
// ways of stopping. Every pass from restart() must give the same dots.
class DotSource {
public:
    virtual ~DotSource() = default;
    // Back to the first line of the input, as the first pass found it.
    virtual void restart() = 0;
    // The next dot; `after_break` is true when blank lines came before it.
    // False at the end of the input.
    virtual bool next(DotRecord& dot, bool& after_break) = 0;
    // Two consecutive dots share a centre: ends the run.
    [[noreturn]] virtual void degenerate_link(const DotRecord& first, const DotRecord& second) = 0;
    // The file would exceed what its format can address: ends the run.
    [[noreturn]] virtual void too_large() = 0;
    // A dot, or a cone vertex near it, beyond 32-bit floats: ends the run.
    [[noreturn]] virtual void out_of_range(const DotRecord& dot) = 0;
};

}  // namespace vorn
