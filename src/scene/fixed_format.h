#pragma once

#include <cstddef>

namespace vorn {

// Room the fast path needs at `out`: sign, twenty integer digits, the
// point and nine fraction digits, with slack for its 8-byte stores.
inline constexpr std::size_t fixed_fast_room = 32;

// Writes the non-zero `value` as "%.*f" with `places` digits would,
// correctly rounded (half to even on the exact binary value), then cuts
// trailing zeros and a trailing point; a negative value that rounds to zero
// stays "-0". Serves every value below 2^64 in magnitude at 0 to 9 places
// and returns the end of the text; for anything else (larger, not finite,
// other place counts) it returns nullptr and the caller takes the general
// path.
char* format_fixed_fast(char* out, double value, int places) noexcept;

}  // namespace vorn
