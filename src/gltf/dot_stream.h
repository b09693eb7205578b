#pragma once

#include <array>
#include <cstdint>

#include "base/dot_record.h"

namespace vorn {

// A dot to read again: where its line starts and the variables there (a
// dot's line assigns none, so they are those after it).
struct StreamMark {
    std::uint64_t offset = 0;
    std::array<double, 26> variables{};
};

// The dots of the input as often as a writer needs them, and the run's
// ways of stopping. Every pass from restart() must give the same dots.
class DotStream {
public:
    virtual ~DotStream() = default;
    // Back to the first line of the input, as the first pass found it.
    virtual void restart() = 0;
    // The next dot; `after_break` is true when blank lines came before it.
    // False at the end of the input.
    virtual bool next(DotRecord& dot, bool& after_break) = 0;
    // Where the dot just read starts, to read it again from there.
    virtual StreamMark mark_at(const DotRecord& dot) = 0;
    virtual void go_to(const StreamMark& mark) = 0;
    // A dot of a pass over the whole input went by, read from the input or
    // from what the first pass kept: the run's progress moves on.
    virtual void tick() {}
    // As many at once.
    virtual void ticks(std::int64_t count) {
        for (std::int64_t i = 0; i < count; ++i) tick();
    }
    // What the first pass kept could not be read back: ends the run.
    [[noreturn]] virtual void copy_unreadable() = 0;
    // Two consecutive dots share a centre: ends the run.
    [[noreturn]] virtual void degenerate_link(const DotRecord& first, const DotRecord& second) = 0;
    // The file would exceed what its format can address: ends the run.
    [[noreturn]] virtual void too_large() = 0;
    // A dot, or a cone vertex near it, beyond 32-bit floats: ends the run.
    [[noreturn]] virtual void out_of_range(const DotRecord& dot) = 0;
};

}  // namespace vorn
