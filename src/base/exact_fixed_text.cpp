/*
 * Turns a double into decimal text with a fixed number of places, rounding its exact value half to
 * even. The value is split into mantissa and exponent, scaled by a power of five and shifted right
 * to a whole number, in 128-bit words when that fits and in Big otherwise. Both paths leave plain
 * digits, and only then are sign, point and padding zeros placed.
 */
#include "base/exact_float_text.h"

#include <bit>
#include <cstring>

#include "base/exact_big.h"
#include "base/exact_digit_text.h"
#include "base/exact_double_bits.h"

namespace vorn::exact_float {

using namespace detail;

std::to_chars_result to_chars_fixed(char* first, char* last, double value, int places) noexcept {
    const Decomposed d = decompose(value);
    if (!d.finite) return put_non_finite(first, last, d);
    if (places < 0) places = 6;
    // value * 10^places = mantissa * 5^places * 2^(exponent + places); a
    // value has at most -exponent decimals, so the rest are zeros.
    const int exact_places = d.exponent >= 0 ? 0 : (places < -d.exponent ? places : -d.exponent);
    const int shift = d.exponent + exact_places;
    char digits[1300];
    int count = 0;
    const int scaled_bits = 64 - std::countl_zero(d.mantissa | 1) + bits_of_pow5(exact_places);
    // The product must fit in 128 bits, and the shift must stay below the word's width.
    if (scaled_bits <= 120 && shift > -120 && shift <= 0) {
        const u128 scaled = static_cast<u128>(d.mantissa) * [&] {
            u128 f = 1;
            for (int i = 0; i < exact_places; ++i) f *= 5;
            return f;
        }();
        u128 q = scaled >> -shift;
        if (shift < 0) {
            const u128 rest = scaled - (q << -shift);
            const u128 half = static_cast<u128>(1) << (-shift - 1);
            // A tie goes to the even neighbour: 0.125 at two places scales to 12.5 and stays 12,
            // while 0.375 gives 37.5 and becomes 38.
            if (rest > half || (rest == half && (q & 1) != 0)) ++q;
        }
        if (q >> 64 == 0) {
            count = u64_digits(static_cast<u64>(q), digits);
        } else {
            Big b(static_cast<u64>(q >> 64));
            b.shift_left(64);
            b.add(Big(static_cast<u64>(q)));
            count = big_digits(b, digits);
        }
    } else {
        Big scaled(d.mantissa);
        scaled.mul_pow5(exact_places);
        if (shift >= 0) {
            scaled.shift_left(shift);
        } else {
            // Must come before the shift, which discards these bits; oddness is then read from the
            // shifted result.
            const int against_half = scaled.low_bits_against_half(-shift);
            scaled.shift_right(-shift);
            if (against_half > 0 || (against_half == 0 && scaled.odd())) scaled.add(Big(1));
        }
        count = big_digits(scaled, digits);
    }
    // digits hold value * 10^exact_places; at least one whole digit.
    const int whole = count > exact_places ? count - exact_places : 0;
    // Counted after rounding, which can add a digit: 9.96 at one place becomes 100, printed 10.0.
    const std::size_t size = static_cast<std::size_t>(d.negative) + static_cast<std::size_t>(whole > 0 ? whole : 1) +
                             (places > 0 ? 1 + static_cast<std::size_t>(places) : 0);
    if (static_cast<std::size_t>(last - first) < size) return {last, std::errc::value_too_large};
    char* p = first;
    if (d.negative) *p++ = '-';
    if (whole > 0) {
        std::memcpy(p, digits, static_cast<std::size_t>(whole));
        p += whole;
    } else {
        *p++ = '0';
    }
    if (places > 0) {
        *p++ = '.';
        // 0.05 at three places has digits 50, so one zero goes first: 0.050.
        const int leading_zeros = exact_places - (count - whole);
        for (int i = 0; i < leading_zeros; ++i) *p++ = '0';
        std::memcpy(p, digits + whole, static_cast<std::size_t>(count - whole));
        p += count - whole;
        for (int i = exact_places; i < places; ++i) *p++ = '0';
    }
    return {p, std::errc()};
}

}  // namespace vorn::exact_float
