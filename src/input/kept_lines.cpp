/*
 * Moves the reading place within a store of kept lines by index alone; the file is asked only
 * whether it has changed.
 */
#include "input/kept_lines.h"

#include <cstring>
#include <stdexcept>

#include "input/line_lookup.h"

namespace vorn {

void KeptLines::go_to(InputMark mark) {
    index_ = line_index_at(store_.count(), index_, mark.offset, store_.end(),
                           [this](std::size_t i) { return store_.offset(i); });
}

void KeptLines::rewind() {
    file_.check_unchanged();
    index_ = 0;
}

void KeptLines::resume(InputMark mark, const VariableTable& values) {
    // Compared as bytes, so 0.0 and -0.0 differ while a NaN matches its own copy.
    if (std::memcmp(values.data(), values_.data(), sizeof values_) != 0) {
        throw std::logic_error("kept lines are read with the values they were kept with");
    }
    go_to(mark);
}

}  // namespace vorn
