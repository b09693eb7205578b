#include "base/exact_float_text.h"

#include <cstdlib>
#include <cstring>

#include "base/exact_big.h"
#include "base/exact_digit_text.h"
#include "base/exact_double_bits.h"

namespace vorn::exact_float {
namespace {

using namespace detail;

// The shortest digits of a positive finite value: the value is
// digits * 10^exponent10, with the fewest digits of all decimals that
// read back as it, and of those the nearest.
struct Shortest {
    u64 digits = 0;
    int exponent10 = 0;
};

// The bounds of what reads back as the value, over a common scale: the
// value is r / 2^S; the interval reaches m_minus / 2^S below and m_plus
// above, both ends included when the mantissa is even (half to even).
struct Interval {
    u64 r_mantissa = 0;  // r = r_mantissa * 2^r_shift
    int r_shift = 0;
    int S = 0;
    u32 m_plus = 0;  // times 2^m_shift
    u32 m_minus = 0;
    int m_shift = 0;
    bool inclusive = false;
};

Interval interval_of(const Decomposed& d) {
    Interval iv;
    iv.inclusive = (d.mantissa & 1) == 0;
    // Doubled (or quadrupled at a power of two) so that the half spacings
    // are whole.
    const int extra = d.lower_closer ? 2 : 1;
    iv.r_mantissa = d.mantissa;
    iv.m_plus = d.lower_closer ? 2 : 1;
    iv.m_minus = 1;
    if (d.exponent >= 0) {
        iv.r_shift = d.exponent + extra;
        iv.m_shift = d.exponent;
        iv.S = extra;
    } else {
        iv.r_shift = extra;
        iv.m_shift = 0;
        iv.S = extra - d.exponent;
    }
    return iv;
}

// An upper bound of floor(log10(value)) + 1, never below it: the value
// is below 2^(bit_length + exponent).
int decimal_start(const Decomposed& d) {
    const int e = 64 - std::countl_zero(d.mantissa) + d.exponent;  // value < 2^e
    // floor(e * log10 2) + 1: 78913 / 2^18 is just below log10 2, and for
    // the exponents of doubles gives the same floor above zero and none
    // lower below it.
    return ((e * 78913) >> 18) + 1;
}

// The search over the grids 10^k from k = start down, nineteen of them:
// at each, the multiples of 10^k just below and above the value, and
// whether either reads back; the first grid where one does gives the
// fewest digits. With 128-bit words where every product fits, else with
// Big. Seventeen digits always read back, and start is at most three
// above the value's first digit, so the finest grid is fine enough; the
// value over it is below 10^19.
constexpr int grids = 19;

bool shortest_u128(const Interval& iv, int start, Shortest& out) {
    const int finest = start - grids;
    // value / 10^finest = r * 2^-S * 2^-finest * 5^-finest
    const int p5 = -finest;
    const int p2 = -finest - iv.S;
    const int r_bits = 64 - std::countl_zero(iv.r_mantissa) + iv.r_shift;
    const int num_bits = r_bits + (p5 > 0 ? bits_of_pow5(p5) : 0) + (p2 > 0 ? p2 : 0);
    const int den_bits = (p5 < 0 ? bits_of_pow5(-p5) : 0) + (p2 < 0 ? -p2 : 0);
    // A, and B times 10^19 (above 2^63), must fit in 128 bits.
    if (num_bits > 126 || den_bits > 63) return false;
    u128 num_factor = p5 > 0 ? pow5_u128(p5) : 1;
    if (p2 > 0) num_factor <<= p2;
    u128 B = p5 < 0 ? pow5_u128(-p5) : 1;
    if (p2 < 0) B <<= -p2;
    const u128 A = (static_cast<u128>(iv.r_mantissa) << iv.r_shift) * num_factor;
    const u128 Mplus = (static_cast<u128>(iv.m_plus) << iv.m_shift) * num_factor;
    const u128 Mminus = (static_cast<u128>(iv.m_minus) << iv.m_shift) * num_factor;
    // Below 10^19 the grid's divisor is a power of two: a shift.
    const u64 c_finest = p5 >= 0 ? static_cast<u64>(p2 < 0 ? A >> -p2 : A) : static_cast<u64>(A / B);
    const u128 R = A - static_cast<u128>(c_finest) * B;
    for (int j = grids; j >= 0; --j) {
        const u64 p10 = pow10_table[j];
        const u64 c = c_finest / p10;
        const u64 t = c_finest % p10;
        const u128 below = static_cast<u128>(t) * B + R;  // value - c * 10^k
        const u128 above = static_cast<u128>(p10) * B - below;  // (c + 1) * 10^k - value
        const bool below_ok = c != 0 && (iv.inclusive ? below <= Mminus : below < Mminus);
        const bool above_ok = iv.inclusive ? above <= Mplus : above < Mplus;
        if (!below_ok && !above_ok) continue;
        bool take_above = above_ok;
        if (below_ok && above_ok) take_above = above < below || (above == below && (c & 1) != 0);
        out.digits = take_above ? c + 1 : c;
        out.exponent10 = finest + j;
        return true;
    }
    return false;
}

Shortest shortest_big(const Interval& iv, int start) {
    const int finest = start - grids;
    const int p5 = -finest;
    const int p2 = -finest - iv.S;
    Big A(iv.r_mantissa);
    A.shift_left(iv.r_shift);
    Big Mplus(iv.m_plus);
    Mplus.shift_left(iv.m_shift);
    Big Mminus(iv.m_minus);
    Mminus.shift_left(iv.m_shift);
    Big B(1);
    if (p5 > 0) {
        A.mul_pow5(p5);
        Mplus.mul_pow5(p5);
        Mminus.mul_pow5(p5);
    } else {
        B.mul_pow5(-p5);
    }
    if (p2 > 0) {
        A.shift_left(p2);
        Mplus.shift_left(p2);
        Mminus.shift_left(p2);
    } else {
        B.shift_left(-p2);
    }
    Big R = A;
    const u64 c_finest = divide(R, B, 64);
    Shortest out;
    for (int j = grids; j >= 0; --j) {
        const u64 p10 = pow10_table[j];
        const u64 c = c_finest / p10;
        const u64 t = c_finest % p10;
        Big below = B;
        below.mul_u64(t);
        below.add(R);
        Big above = B;
        above.mul_u64(p10);
        above.subtract(below);
        const int cb = compare(below, Mminus);
        const int ca = compare(above, Mplus);
        const bool below_ok = c != 0 && (iv.inclusive ? cb <= 0 : cb < 0);
        const bool above_ok = iv.inclusive ? ca <= 0 : ca < 0;
        if (!below_ok && !above_ok) continue;
        bool take_above = above_ok;
        if (below_ok && above_ok) {
            const int c2 = compare(above, below);
            take_above = c2 < 0 || (c2 == 0 && (c & 1) != 0);
        }
        out.digits = take_above ? c + 1 : c;
        out.exponent10 = finest + j;
        return out;
    }
    // Seventeen digits always read back; not reached.
    std::abort();
}

Shortest shortest_of(const Decomposed& d) {
    const Interval iv = interval_of(d);
    const int start = decimal_start(d);
    Shortest s;
    if (!shortest_u128(iv, start, s)) s = shortest_big(iv, start);
    while (s.digits % 10 == 0) {
        s.digits /= 10;
        ++s.exponent10;
    }
    return s;
}

}  // namespace

std::to_chars_result to_chars(char* first, char* last, double value) noexcept {
    const Decomposed d = decompose(value);
    if (!d.finite) return put_non_finite(first, last, d);
    char text[400];
    char* p = text;
    if (d.negative) *p++ = '-';
    if (d.mantissa == 0) {
        *p++ = '0';
        return put_text(first, last, text, static_cast<std::size_t>(p - text));
    }
    const Shortest s = shortest_of(d);
    char digits[20];
    const int count = u64_digits(s.digits, digits);
    const int x = s.exponent10 + count - 1;  // the scientific exponent
    const int x_abs = x < 0 ? -x : x;
    const int scientific_size = count + (count > 1 ? 1 : 0) + 2 + (x_abs >= 100 ? 3 : 2);
    int fixed_size = 0;
    if (s.exponent10 >= 0) {
        fixed_size = x + 1;
    } else if (x >= 0) {
        fixed_size = count + 1;
    } else {
        fixed_size = count + 1 - x;
    }
    if (fixed_size <= scientific_size) {
        if (s.exponent10 >= 0) {
            if (d.exponent > 0) {
                // Every fixed text of a whole number this large is as
                // long; the nearest is the value itself.
                Big whole(d.mantissa);
                whole.shift_left(d.exponent);
                p += big_digits(whole, p);
            } else {
                std::memcpy(p, digits, static_cast<std::size_t>(count));
                p += count;
                for (int i = 0; i < s.exponent10; ++i) *p++ = '0';
            }
        } else if (x >= 0) {
            std::memcpy(p, digits, static_cast<std::size_t>(x + 1));
            p += x + 1;
            *p++ = '.';
            std::memcpy(p, digits + x + 1, static_cast<std::size_t>(count - x - 1));
            p += count - x - 1;
        } else {
            *p++ = '0';
            *p++ = '.';
            for (int i = 0; i < -x - 1; ++i) *p++ = '0';
            std::memcpy(p, digits, static_cast<std::size_t>(count));
            p += count;
        }
    } else {
        *p++ = digits[0];
        if (count > 1) {
            *p++ = '.';
            std::memcpy(p, digits + 1, static_cast<std::size_t>(count - 1));
            p += count - 1;
        }
        *p++ = 'e';
        *p++ = x < 0 ? '-' : '+';
        if (x_abs >= 100) *p++ = static_cast<char>('0' + x_abs / 100);
        *p++ = static_cast<char>('0' + x_abs / 10 % 10);
        *p++ = static_cast<char>('0' + x_abs % 10);
    }
    return put_text(first, last, text, static_cast<std::size_t>(p - text));
}

}  // namespace vorn::exact_float
