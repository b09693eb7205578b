#pragma once

#include <charconv>
#include <cstddef>
#include <cstring>

#include "base/exact_big.h"
#include "base/exact_double_bits.h"

// The digits the two exact writers put down, and the texts of the values
// that have none.
namespace vorn::exact_float::detail {

// Writes text into [first, last), or says it does not fit.
inline std::to_chars_result put_text(char* first, char* last, const char* text, std::size_t size) {
    if (static_cast<std::size_t>(last - first) < size) return {last, std::errc::value_too_large};
    std::memcpy(first, text, size);
    return {first + size, std::errc()};
}

inline std::to_chars_result put_non_finite(char* first, char* last, const Decomposed& d) {
    if (d.nan) return d.negative ? put_text(first, last, "-nan", 4) : put_text(first, last, "nan", 3);
    return d.negative ? put_text(first, last, "-inf", 4) : put_text(first, last, "inf", 3);
}

// The decimal digits of a Big, most significant first; "0" for zero.
// Returns how many were written into `out` (room for 1,300).
inline int big_digits(Big n, char* out) {
    u32 chunks[150];
    int count = 0;
    while (!n.is_zero()) chunks[count++] = n.divide_small(pow10_u32[9]);
    if (count == 0) {
        out[0] = '0';
        return 1;
    }
    char* p = out;
    // The first chunk without leading zeros, the rest with all nine.
    char head[10];
    int head_size = 0;
    for (u32 c = chunks[count - 1]; c != 0; c /= 10) head[head_size++] = static_cast<char>('0' + c % 10);
    for (int i = head_size - 1; i >= 0; --i) *p++ = head[i];
    for (int k = count - 2; k >= 0; --k) {
        u32 c = chunks[k];
        for (int i = 8; i >= 0; --i) {
            p[i] = static_cast<char>('0' + c % 10);
            c /= 10;
        }
        p += 9;
    }
    return static_cast<int>(p - out);
}

inline int u64_digits(u64 n, char* out) {
    char reversed[20];
    int size = 0;
    do {
        reversed[size++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    for (int i = 0; i < size; ++i) out[i] = reversed[size - 1 - i];
    return size;
}

}  // namespace vorn::exact_float::detail
