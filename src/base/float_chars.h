#pragma once

#include <charconv>

#include "base/exact_float_text.h"

namespace vorn {

// The floating-point conversions of <charconv> the converter uses: the
// standard library's, or, where it has none (VORN_OWN_FLOAT_TEXT, the
// WebAssembly build's), exact ones of our own that give the same text.

// The shortest text that reads back as `value`.
inline std::to_chars_result shortest_chars(char* first, char* last, double value) noexcept {
#if VORN_OWN_FLOAT_TEXT
    return exact_float::to_chars(first, last, value);
#else
    return std::to_chars(first, last, value);
#endif
}

// "%.*f" with `places` digits.
inline std::to_chars_result fixed_chars(char* first, char* last, double value, int places) noexcept {
#if VORN_OWN_FLOAT_TEXT
    return exact_float::to_chars_fixed(first, last, value, places);
#else
    return std::to_chars(first, last, value, std::chars_format::fixed, places);
#endif
}

// The double a decimal text begins with: an optional '-', digits with an
// optional point, an optional exponent.
inline std::from_chars_result decimal_chars(const char* first, const char* last, double& value) noexcept {
#if VORN_OWN_FLOAT_TEXT
    return exact_float::from_chars(first, last, value);
#else
    return std::from_chars(first, last, value, std::chars_format::general);
#endif
}

}  // namespace vorn
