#pragma once

#include <charconv>

namespace vorn::exact_float {

// Decimal text and doubles converted exactly, with integer arithmetic only:
// the same results as <charconv>'s floating-point conversions, for a
// standard library that has none. Locale-free, and nothing is allocated.

// As std::from_chars(first, last, value) in the general format, for the
// texts the dots reader hands it: an optional '-', digits with an optional
// point (at least one digit), an optional exponent. The value is correctly
// rounded; a result beyond the doubles (infinite, or zero from non-zero
// digits) is result_out_of_range and leaves `value` as it was.
std::from_chars_result from_chars(const char* first, const char* last, double& value) noexcept;

// As std::to_chars(first, last, value): the fewest characters that read
// back as `value`, fixed or scientific, whichever is shorter (fixed on a
// tie); of several, the nearest to `value`.
std::to_chars_result to_chars(char* first, char* last, double value) noexcept;

// As std::to_chars(first, last, value, std::chars_format::fixed, places):
// "%.*f", correctly rounded, half to even on the exact binary value.
std::to_chars_result to_chars_fixed(char* first, char* last, double value, int places) noexcept;

}  // namespace vorn::exact_float
