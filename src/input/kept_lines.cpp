#include "input/kept_lines.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace vorn {

KeptLines::KeptLines(std::vector<const LineStore*> stores, const InputFile& file, const VariableTable& values)
    : stores_(std::move(stores)), file_(file), values_(values) {
    if (stores_.empty()) throw std::logic_error("kept lines of no stretch");
    store_ = stores_.front();
}

void KeptLines::go_to(InputMark mark) {
    const std::uint64_t offset = mark.offset;
    // Most returns are to a line just read, in the stretch being read.
    std::size_t i = index_;
    for (int steps = 0; steps < 8 && i > 0 && store_->offset(i - 1) >= offset; ++steps) --i;
    if (i < store_->count() ? store_->offset(i) == offset : offset == store_->end()) {
        index_ = i;
        return;
    }
    // The stretch that holds the line: the first that ends after it, or
    // the last, whose end is the input's.
    const auto after = std::upper_bound(stores_.begin(), stores_.end() - 1, offset,
                                        [](std::uint64_t at, const LineStore* s) { return at < s->end(); });
    stretch_ = static_cast<std::size_t>(after - stores_.begin());
    store_ = *after;
    std::size_t low = 0;
    std::size_t high = store_->count();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (store_->offset(middle) < offset) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    index_ = low;
}

void KeptLines::rewind() {
    file_.check_unchanged();
    stretch_ = 0;
    store_ = stores_.front();
    index_ = 0;
}

void KeptLines::resume(InputMark mark, const VariableTable& values) {
    if (std::memcmp(values.data(), values_.data(), sizeof values_) != 0) {
        throw std::logic_error("kept lines are read with the values they were kept with");
    }
    go_to(mark);
}

}  // namespace vorn
