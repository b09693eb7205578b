#pragma once

#include <cstring>

#include "base/exact_big.h"

// A double as its bits and as mantissa and exponent, for the exact
// conversions.
namespace vorn::exact_float::detail {

inline double from_bits(u64 bits) {
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

inline u64 bits_of(double v) {
    u64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

inline constexpr u64 infinity_bits = 0x7FF0000000000000ull;

struct Decomposed {
    bool negative = false;
    bool finite = true;
    bool nan = false;
    u64 mantissa = 0;  // value = mantissa * 2^exponent
    int exponent = 0;
    bool lower_closer = false;  // the next double down is half as far as the next up
};

inline Decomposed decompose(double value) {
    const u64 bits = bits_of(value);
    Decomposed d;
    d.negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const u64 fraction = bits & ((u64{1} << 52) - 1);
    if (biased == 0x7FF) {
        d.finite = false;
        d.nan = fraction != 0;
        return d;
    }
    if (biased == 0) {
        d.mantissa = fraction;
        d.exponent = -1074;
    } else {
        d.mantissa = fraction | (u64{1} << 52);
        d.exponent = biased - 1075;
        d.lower_closer = fraction == 0 && biased > 1;
    }
    return d;
}

}  // namespace vorn::exact_float::detail
