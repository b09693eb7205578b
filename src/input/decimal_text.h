#pragma once

#include <cstddef>
#include <cstdint>

namespace vorn {

namespace decimal_detail {

inline constexpr double exact_powers_of_ten[23] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22,
};

// Every text the exact path below cannot serve: more than 19 digits, a
// mantissa beyond 2^53, an exponent beyond +-22, out-of-range values.
double read_decimal_general(const char* mantissa_begin, const char* mantissa_end, const char* end, bool negative);

}  // namespace decimal_detail

// The decimal number that [first, last) begins with (optional sign, digits,
// optional point and fraction, optional exponent with optional sign),
// correctly rounded, or 0 when it begins with none; `end` is set to the
// first character after the number text (first when there is none).
//
// Most numbers of a dots file have few digits and a small exponent: their
// digits then form an integer of at most 2^53 and the value is that integer
// times or divided by an exactly representable power of ten, one correctly
// rounded IEEE operation on two exact operands.
inline double read_decimal(const char* first, const char* last, const char*& end) {
    const char* p = first;
    bool negative = false;
    if (p != last && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    const char* const mantissa_begin = p;
    // 19 digits fit in 64 bits; with more the mantissa wraps, but then the
    // general path takes over and only the count is used.
    std::uint64_t mantissa = 0;
    for (; p != last; ++p) {
        const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
        if (digit > 9) break;
        mantissa = mantissa * 10 + digit;
    }
    std::ptrdiff_t digits = p - mantissa_begin;
    std::ptrdiff_t fraction_digits = 0;
    if (p != last && *p == '.') {
        const char* const fraction_begin = ++p;
        for (; p != last; ++p) {
            const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
            if (digit > 9) break;
            mantissa = mantissa * 10 + digit;
        }
        fraction_digits = p - fraction_begin;
        digits += fraction_digits;
    }
    if (digits == 0) {
        end = first;
        return 0.0;
    }
    const char* const mantissa_end = p;
    int exponent = 0;
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        bool exponent_negative = false;
        if (q != last && (*q == '+' || *q == '-')) {
            exponent_negative = *q == '-';
            ++q;
        }
        if (q != last && static_cast<unsigned char>(*q) - unsigned{'0'} <= 9) {
            for (; q != last; ++q) {
                const unsigned digit = static_cast<unsigned char>(*q) - unsigned{'0'};
                if (digit > 9) break;
                if (exponent < 100000) exponent = exponent * 10 + static_cast<int>(digit);
            }
            if (exponent_negative) exponent = -exponent;
            p = q;
        }
    }
    end = p;
    if (digits <= 19 && mantissa <= (std::uint64_t{1} << 53)) {
        const int scale = exponent - static_cast<int>(fraction_digits);
        const double m = static_cast<double>(mantissa);  // exact
        double value = m;
        if (mantissa == 0) {
            value = 0.0;
        } else if (scale < 0 && scale >= -22) {
            value = m / decimal_detail::exact_powers_of_ten[-scale];
        } else if (scale >= 0 && scale <= 22) {
            value = m * decimal_detail::exact_powers_of_ten[scale];
        } else {
            return decimal_detail::read_decimal_general(mantissa_begin, mantissa_end, end, negative);
        }
        return negative ? -value : value;
    }
    return decimal_detail::read_decimal_general(mantissa_begin, mantissa_end, end, negative);
}

}  // namespace vorn
