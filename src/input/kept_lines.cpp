#include "input/kept_lines.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

namespace vorn {

KeptLines::KeptLines(std::size_t budget)
    : budget_lines_(budget / bytes_per_line), block_lines_(std::clamp<std::size_t>(budget_lines_, 1, 32768)) {
    // Blocks of about a megabyte, fewer where the budget is small.
    try {
        blocks_.reserve(budget_lines_ / block_lines_);
    } catch (const std::bad_alloc&) {
        budget_lines_ = 0;
    }
}

bool KeptLines::add_block() {
    if (dropped_) return false;
    if (count_ + block_lines_ > budget_lines_) {
        drop();
        return false;
    }
    // Its lines are written before they are read: no need to clear them.
    std::unique_ptr<Record[]> block(new (std::nothrow) Record[block_lines_]);
    if (!block) {
        // Short of memory: the pass reads the file again, as without room.
        drop();
        return false;
    }
    blocks_.push_back(std::move(block));
    return true;
}

void KeptLines::drop() {
    dropped_ = true;
    blocks_.clear();
    blocks_.shrink_to_fit();
    count_ = 0;
    index_ = 0;
}

void KeptLines::go_to(InputMark mark) {
    const std::uint64_t offset = mark.offset;
    // Most returns are to a line just read.
    std::size_t i = index_;
    for (int steps = 0; steps < 8 && i > 0 && offset_of(at(i - 1)) >= offset; ++steps) --i;
    const bool found = i == count_ ? offset == end_ : offset_of(at(i)) == offset;
    if (!found) {
        std::size_t low = 0;
        std::size_t high = count_;
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            if (offset_of(at(middle)) < offset) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        i = low;
    }
    index_ = i;
}

void KeptLines::rewind() {
    file_->check_unchanged();
    index_ = 0;
}

void KeptLines::resume(InputMark mark, const VariableTable& values) {
    if (std::memcmp(values.data(), values_.data(), sizeof values_) != 0) {
        throw std::logic_error("kept lines are read with the values they were kept with");
    }
    go_to(mark);
}

}  // namespace vorn
