#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace vorn {

// The index, among `count` lines in file order whose starts `start_of(i)`
// gives, of the line that starts at `offset` (`count` when it is `end`,
// where they end), looked for near `near` first: most returns of a
// look-ahead are to a line just read.
template <typename StartOf>
std::size_t line_index_at(std::size_t count, std::size_t near, std::uint64_t offset, std::uint64_t end,
                          StartOf start_of) {
    std::size_t i = std::min(near, count);
    for (int steps = 0; steps < 8 && i > 0 && start_of(i - 1) >= offset; ++steps) --i;
    if (i < count ? start_of(i) == offset : offset == end) return i;
    // The first line that starts at or after `offset` (no ranges: the web
    // build's library has none).
    std::size_t low = 0;
    std::size_t high = count;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (start_of(middle) < offset) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

}  // namespace vorn
