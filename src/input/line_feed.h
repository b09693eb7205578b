#pragma once

#include <cstdint>

#include "base/dot_record.h"
#include "input/line_kind.h"

namespace vorn {

// Lines already read and classified elsewhere (by other threads, ahead of
// need), handed out as the reader would give them: the same kinds, the
// same dots, the same failures at the same lines. Positions are the byte
// offsets of line starts, as the reader's are.
class LineFeed {
public:
    virtual ~LineFeed() = default;
    // The next line's kind; `dot` is filled for a data line only.
    virtual LineKind next(DotRecord& dot) = 0;
    // The offset of the next line to be given.
    virtual std::uint64_t position() = 0;
    // The next line given is the one that starts at `offset`, a position
    // given before.
    virtual void go_to(std::uint64_t offset) = 0;
};

}  // namespace vorn
