#include "input/line_store.h"

#include <algorithm>
#include <new>

namespace vorn {

LineStore::LineStore(std::size_t budget)
    : budget_lines_(budget / bytes_per_line), block_lines_(std::clamp<std::size_t>(budget_lines_, 1, 32768)) {
    // Blocks of about a megabyte, fewer where the budget is small.
    try {
        blocks_.reserve(budget_lines_ / block_lines_);
    } catch (const std::bad_alloc&) {
        budget_lines_ = 0;
    }
}

bool LineStore::add_block() {
    if (dropped_) return false;
    if (count_ + block_lines_ > budget_lines_) {
        drop();
        return false;
    }
    std::unique_ptr<Record[]> block(new (std::nothrow) Record[block_lines_]);
    if (!block) {
        // Short of memory: the lines are read again from the file instead.
        drop();
        return false;
    }
    blocks_.push_back(std::move(block));
    return true;
}

void LineStore::drop() {
    dropped_ = true;
    closed_ = false;
    blocks_.clear();
    blocks_.shrink_to_fit();
    count_ = 0;
}

}  // namespace vorn
