#include "base/exact_float_text.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/exact_big.h"
#include "base/exact_double_bits.h"

namespace vorn::exact_float {
namespace {

using namespace detail;

constexpr double exact_powers_of_ten[23] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22,
};

// The double nearest num / den (both non-zero), half to even: infinity
// beyond the largest, zero below half the smallest.
double nearest_ratio(Big& num, Big& den, bool negative) {
    // num * 2^s / den lies in (2^54, 2^56): 53 bits, a guard bit and more.
    const int s = 55 - (num.bits() - den.bits());
    if (s > 0) {
        num.shift_left(s);
    } else {
        den.shift_left(-s);
    }
    const u64 q = divide(num, den, 57);
    const bool sticky = !num.is_zero();
    const int top = 63 - std::countl_zero(q);  // 54 or 55
    // The value is q * 2^-s; its last kept bit stands at 2^lowest.
    const int top_exponent = top - s;
    u64 bits = 0;
    if (top_exponent > 1023) {
        bits = infinity_bits;
    } else {
        const int lowest = top_exponent - 52 > -1074 ? top_exponent - 52 : -1074;
        const int drop = lowest + s;  // at least 2
        if (drop <= 57) {
            const u64 kept = q >> drop;
            const u64 rest = q & ((u64{1} << drop) - 1);
            const u64 half = u64{1} << (drop - 1);
            const bool up = rest > half || (rest == half && (sticky || (kept & 1) != 0));
            // A normal value's hidden bit carries into the exponent field,
            // and a rounding up to 2^53 into the next binade.
            bits = (static_cast<u64>(lowest + 1074) << 52) + kept + (up ? 1 : 0);
            if (bits >= infinity_bits) bits = infinity_bits;
        }
    }
    if (negative) bits |= u64{1} << 63;
    return from_bits(bits);
}

bool is_digit(char c) { return static_cast<unsigned>(static_cast<unsigned char>(c) - '0') <= 9; }

// Where the parts of a decimal text stand.
struct DecimalText {
    bool negative = false;
    const char* int_begin = nullptr;
    const char* int_end = nullptr;
    const char* frac_begin = nullptr;
    const char* frac_end = nullptr;
    std::int64_t exponent = 0;
    const char* end = nullptr;  // past the last character read
};

// False when there is no digit before the exponent.
bool scan_decimal(const char* first, const char* last, DecimalText& text) {
    const char* p = first;
    text.negative = p != last && *p == '-';
    if (text.negative) ++p;
    text.int_begin = p;
    while (p != last && is_digit(*p)) ++p;
    text.int_end = p;
    text.frac_begin = p;
    text.frac_end = p;
    if (p != last && *p == '.') {
        text.frac_begin = p + 1;
        text.frac_end = text.frac_begin;
        while (text.frac_end != last && is_digit(*text.frac_end)) ++text.frac_end;
    }
    if (text.int_begin == text.int_end && text.frac_begin == text.frac_end) return false;
    p = text.frac_end;
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        bool exponent_negative = false;
        if (q != last && (*q == '+' || *q == '-')) {
            exponent_negative = *q == '-';
            ++q;
        }
        if (q != last && is_digit(*q)) {
            for (; q != last && is_digit(*q); ++q) {
                if (text.exponent < 1000000000) text.exponent = text.exponent * 10 + (*q - '0');
            }
            if (exponent_negative) text.exponent = -text.exponent;
            p = q;
        }
    }
    text.end = p;
    return true;
}

// The significant digits: up to 768 of them kept, and whether any dropped
// after them is non-zero. That decides every rounding, since no halfway
// point between two doubles has more than 767.
struct Significant {
    Big digits;
    std::int64_t count = 0;
    std::int64_t dropped = 0;
    bool dropped_nonzero = false;
    u64 leading = 0;  // the first 19 significant digits
};

Significant significant_digits(const DecimalText& text) {
    constexpr std::int64_t kept_digits = 768;
    Significant s;
    u32 chunk = 0;
    int chunk_size = 0;
    const auto take = [&](char c) {
        const u32 d = static_cast<u32>(c - '0');
        if (s.count == 0 && d == 0) return;
        if (s.count < kept_digits) {
            if (s.count < 19) s.leading = s.leading * 10 + d;
            chunk = chunk * 10 + d;
            if (++chunk_size == 9) {
                s.digits.mul_add(pow10_u32[9], chunk);
                chunk = 0;
                chunk_size = 0;
            }
            ++s.count;
        } else {
            ++s.dropped;
            s.dropped_nonzero = s.dropped_nonzero || d != 0;
        }
    };
    for (const char* c = text.int_begin; c != text.int_end; ++c) take(*c);
    for (const char* c = text.frac_begin; c != text.frac_end; ++c) take(*c);
    s.digits.mul_add(pow10_u32[chunk_size], chunk);
    return s;
}

}  // namespace

std::from_chars_result from_chars(const char* first, const char* last, double& value) noexcept {
    DecimalText text;
    if (!scan_decimal(first, last, text)) return {first, std::errc::invalid_argument};
    const char* const p = text.end;
    const bool negative = text.negative;
    Significant s = significant_digits(text);
    if (s.count == 0) {
        value = negative ? -0.0 : 0.0;
        return {p, std::errc()};
    }
    std::int64_t exponent10 = text.exponent - (text.frac_end - text.frac_begin) + s.dropped;
    // The value lies in [10^(magnitude-1), 10^magnitude).
    const std::int64_t magnitude = s.count + exponent10;
    if (magnitude > 310 || magnitude < -324) return {p, std::errc::result_out_of_range};

    double result = 0.0;
    if (s.count <= 19 && s.dropped == 0 && s.leading <= (u64{1} << 53) && exponent10 >= -22 && exponent10 <= 22) {
        // Two exact operands: one correctly rounded operation.
        const double m = static_cast<double>(s.leading);
        result = exponent10 < 0 ? m / exact_powers_of_ten[-exponent10] : m * exact_powers_of_ten[exponent10];
        if (negative) result = -result;
    } else {
        if (s.dropped_nonzero) {
            // Anything beyond the kept digits stands as one more digit 1.
            s.digits.mul_add(10, 1);
            exponent10 -= 1;
        }
        Big num = s.digits;
        Big den(1);
        if (exponent10 >= 0) {
            num.mul_pow10(static_cast<int>(exponent10));
        } else {
            den.mul_pow10(static_cast<int>(-exponent10));
        }
        result = nearest_ratio(num, den, negative);
    }
    const u64 magnitude_bits = bits_of(result) & ~(u64{1} << 63);
    if (magnitude_bits == 0 || magnitude_bits == infinity_bits) return {p, std::errc::result_out_of_range};
    value = result;
    return {p, std::errc()};
}

}  // namespace vorn::exact_float
