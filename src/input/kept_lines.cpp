#include "input/kept_lines.h"

#include <cstring>
#include <stdexcept>

namespace vorn {

void KeptLines::go_to(InputMark mark) {
    const std::uint64_t offset = mark.offset;
    // Most returns are to a line just read.
    std::size_t i = index_;
    for (int steps = 0; steps < 8 && i > 0 && store_.offset(i - 1) >= offset; ++steps) --i;
    if (i < store_.count() ? store_.offset(i) == offset : offset == store_.end()) {
        index_ = i;
        return;
    }
    std::size_t low = 0;
    std::size_t high = store_.count();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (store_.offset(middle) < offset) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    index_ = low;
}

void KeptLines::rewind() {
    file_.check_unchanged();
    index_ = 0;
}

void KeptLines::resume(InputMark mark, const VariableTable& values) {
    if (std::memcmp(values.data(), values_.data(), sizeof values_) != 0) {
        throw std::logic_error("kept lines are read with the values they were kept with");
    }
    go_to(mark);
}

}  // namespace vorn
