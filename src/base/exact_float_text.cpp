#include "base/exact_float_text.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace vorn::exact_float {
namespace {

using u32 = std::uint32_t;
using u64 = std::uint64_t;
__extension__ typedef unsigned __int128 u128;

constexpr u32 pow10_u32[10] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

constexpr u64 pow10_u64(int n) {
    u64 p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

constexpr u64 pow10_table[20] = {
    pow10_u64(0),  pow10_u64(1),  pow10_u64(2),  pow10_u64(3),  pow10_u64(4),  pow10_u64(5),  pow10_u64(6),
    pow10_u64(7),  pow10_u64(8),  pow10_u64(9),  pow10_u64(10), pow10_u64(11), pow10_u64(12), pow10_u64(13),
    pow10_u64(14), pow10_u64(15), pow10_u64(16), pow10_u64(17), pow10_u64(18), pow10_u64(19),
};

constexpr double exact_powers_of_ten[23] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22,
};

// An upper bound of the bit length of 5^n (log2 5 < 2378/1024).
constexpr int bits_of_pow5(int n) { return n <= 0 ? 1 : (n * 2378 >> 10) + 1; }

// 5^n for n up to 54, the largest below 2^126.
u128 pow5_u128(int n) {
    static constexpr auto table = [] {
        std::array<u128, 55> t{};
        t[0] = 1;
        for (std::size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 5;
        return t;
    }();
    return table[static_cast<std::size_t>(n)];
}

// An unsigned integer in 32-bit limbs, least significant first, on the
// stack. The largest value any conversion here makes is the denominator of
// a text of 769 significant digits just above the smallest double, 10^1093,
// shifted by 56 bits: under 3,700 bits, well within the capacity.
class Big {
public:
    static constexpr int capacity = 128;

    Big() = default;
    explicit Big(u64 v) { set(v); }

    void set(u64 v) {
        size_ = 0;
        while (v != 0) {
            limb_[size_++] = static_cast<u32>(v);
            v >>= 32;
        }
    }
    bool is_zero() const { return size_ == 0; }
    int bits() const { return size_ == 0 ? 0 : 32 * (size_ - 1) + 32 - std::countl_zero(limb_[size_ - 1]); }
    bool fits_u64() const { return size_ <= 2; }
    u64 low64() const {
        u64 v = size_ > 0 ? limb_[0] : 0;
        if (size_ > 1) v |= static_cast<u64>(limb_[1]) << 32;
        return v;
    }

    // *this = *this * m + a
    void mul_add(u32 m, u32 a) {
        u64 carry = a;
        for (int i = 0; i < size_; ++i) {
            const u64 t = static_cast<u64>(limb_[i]) * m + carry;
            limb_[i] = static_cast<u32>(t);
            carry = t >> 32;
        }
        if (carry != 0) push(static_cast<u32>(carry));
    }
    void mul_u64(u64 m) {
        if (m <= 0xFFFFFFFFu) {
            mul_add(static_cast<u32>(m), 0);
            return;
        }
        Big high = *this;
        high.mul_add(static_cast<u32>(m >> 32), 0);
        mul_add(static_cast<u32>(m), 0);
        high.shift_left(32);
        add(high);
    }
    void mul_pow5(int n) {
        // 5^13 is the largest power of five below 2^32.
        for (; n >= 13; n -= 13) mul_add(1220703125u, 0);
        u32 rest = 1;
        for (; n > 0; --n) rest *= 5;
        if (rest != 1) mul_add(rest, 0);
    }
    void mul_pow10(int n) {
        for (; n >= 9; n -= 9) mul_add(pow10_u32[9], 0);
        if (n > 0) mul_add(pow10_u32[n], 0);
    }
    void add(const Big& b) {
        u64 carry = 0;
        const int n = size_ > b.size_ ? size_ : b.size_;
        for (int i = 0; i < n; ++i) {
            const u64 t = static_cast<u64>(i < size_ ? limb_[i] : 0) + (i < b.size_ ? b.limb_[i] : 0) + carry;
            if (i < size_) {
                limb_[i] = static_cast<u32>(t);
            } else {
                push(static_cast<u32>(t));
            }
            carry = t >> 32;
        }
        if (carry != 0) push(static_cast<u32>(carry));
    }
    // *this -= b, where b <= *this.
    void subtract(const Big& b) {
        std::int64_t borrow = 0;
        for (int i = 0; i < size_; ++i) {
            std::int64_t t = static_cast<std::int64_t>(limb_[i]) - (i < b.size_ ? b.limb_[i] : 0) - borrow;
            borrow = t < 0;
            if (t < 0) t += std::int64_t{1} << 32;
            limb_[i] = static_cast<u32>(t);
        }
        trim();
    }
    void shift_left(int n) {
        if (size_ == 0 || n == 0) return;
        const int limbs = n / 32;
        const int bits = n % 32;
        const int grown = size_ + limbs + 1;
        if (grown > capacity) std::abort();  // beyond every bound above
        limb_[grown - 1] = 0;
        for (int i = size_ - 1; i >= 0; --i) {
            const u64 v = static_cast<u64>(limb_[i]) << bits;
            limb_[i + limbs + 1] |= static_cast<u32>(v >> 32);
            limb_[i + limbs] = static_cast<u32>(v);
        }
        for (int i = 0; i < limbs; ++i) limb_[i] = 0;
        size_ = grown;
        trim();
    }
    void shift_right_one() {
        for (int i = 0; i < size_; ++i) {
            const u32 high = i + 1 < size_ ? limb_[i + 1] << 31 : 0;
            limb_[i] = (limb_[i] >> 1) | high;
        }
        trim();
    }
    // *this /= d; returns the remainder.
    u32 divide_small(u32 d) {
        u64 rest = 0;
        for (int i = size_ - 1; i >= 0; --i) {
            const u64 t = (rest << 32) | limb_[i];
            limb_[i] = static_cast<u32>(t / d);
            rest = t % d;
        }
        trim();
        return static_cast<u32>(rest);
    }
    // The low bits below bit n, as a whole, compared with 2^(n-1): -1, 0, 1.
    int low_bits_against_half(int n) const {
        const int top = n - 1;
        const int top_limb = top / 32;
        const u32 top_bit = u32{1} << (top % 32);
        if (top_limb >= size_) return -1;
        const u32 below_top_mask = top_bit - 1;
        if ((limb_[top_limb] & top_bit) == 0) return -1;
        if ((limb_[top_limb] & below_top_mask) != 0) return 1;
        for (int i = 0; i < top_limb; ++i) {
            if (limb_[i] != 0) return 1;
        }
        return 0;
    }
    void shift_right(int n) {
        const int limbs = n / 32;
        const int bits = n % 32;
        if (limbs >= size_) {
            size_ = 0;
            return;
        }
        for (int i = 0; i + limbs < size_; ++i) {
            u64 v = limb_[i + limbs];
            if (i + limbs + 1 < size_) v |= static_cast<u64>(limb_[i + limbs + 1]) << 32;
            limb_[i] = static_cast<u32>(v >> bits);
        }
        size_ -= limbs;
        trim();
    }
    bool odd() const { return size_ > 0 && (limb_[0] & 1) != 0; }

    friend int compare(const Big& a, const Big& b) {
        if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
        for (int i = a.size_ - 1; i >= 0; --i) {
            if (a.limb_[i] != b.limb_[i]) return a.limb_[i] < b.limb_[i] ? -1 : 1;
        }
        return 0;
    }

private:
    void push(u32 v) {
        if (size_ == capacity) std::abort();  // beyond every bound above
        limb_[size_++] = v;
    }
    void trim() {
        while (size_ > 0 && limb_[size_ - 1] == 0) --size_;
    }

    std::array<u32, capacity> limb_{};
    int size_ = 0;
};

// floor(num / den) when it is below 2^bits (bits <= 64); num keeps the
// remainder. Bit by bit: only the rare paths divide.
u64 divide(Big& num, const Big& den, int bits) {
    Big d = den;
    d.shift_left(bits - 1);
    u64 q = 0;
    for (int i = bits - 1; i >= 0; --i) {
        if (compare(num, d) >= 0) {
            num.subtract(d);
            q |= u64{1} << i;
        }
        d.shift_right_one();
    }
    return q;
}

double from_bits(u64 bits) {
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

u64 bits_of(double v) {
    u64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

constexpr u64 infinity_bits = 0x7FF0000000000000ull;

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

}  // namespace

std::from_chars_result from_chars(const char* first, const char* last, double& value) noexcept {
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative) ++p;
    const char* const int_begin = p;
    while (p != last && is_digit(*p)) ++p;
    const char* const int_end = p;
    const char* frac_begin = p;
    const char* frac_end = p;
    if (p != last && *p == '.') {
        frac_begin = p + 1;
        frac_end = frac_begin;
        while (frac_end != last && is_digit(*frac_end)) ++frac_end;
    }
    if (int_begin == int_end && frac_begin == frac_end) return {first, std::errc::invalid_argument};
    p = frac_end;
    std::int64_t exponent = 0;
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        bool exponent_negative = false;
        if (q != last && (*q == '+' || *q == '-')) {
            exponent_negative = *q == '-';
            ++q;
        }
        if (q != last && is_digit(*q)) {
            for (; q != last && is_digit(*q); ++q) {
                if (exponent < 1000000000) exponent = exponent * 10 + (*q - '0');
            }
            if (exponent_negative) exponent = -exponent;
            p = q;
        }
    }

    // The significant digits: up to 768 of them kept, and whether any
    // dropped after them is non-zero. That decides every rounding, since
    // no halfway point between two doubles has more than 767.
    constexpr std::int64_t kept_digits = 768;
    Big digits;
    std::int64_t significant = 0;
    std::int64_t dropped = 0;
    bool dropped_nonzero = false;
    u64 leading = 0;  // the first 19 significant digits
    u32 chunk = 0;
    int chunk_size = 0;
    const auto take = [&](char c) {
        const u32 d = static_cast<u32>(c - '0');
        if (significant == 0 && d == 0) return;
        if (significant < kept_digits) {
            if (significant < 19) leading = leading * 10 + d;
            chunk = chunk * 10 + d;
            if (++chunk_size == 9) {
                digits.mul_add(pow10_u32[9], chunk);
                chunk = 0;
                chunk_size = 0;
            }
            ++significant;
        } else {
            ++dropped;
            dropped_nonzero = dropped_nonzero || d != 0;
        }
    };
    for (const char* c = int_begin; c != int_end; ++c) take(*c);
    for (const char* c = frac_begin; c != frac_end; ++c) take(*c);
    digits.mul_add(pow10_u32[chunk_size], chunk);

    if (significant == 0) {
        value = negative ? -0.0 : 0.0;
        return {p, std::errc()};
    }
    std::int64_t exponent10 = exponent - (frac_end - frac_begin) + dropped;
    // The value lies in [10^(magnitude-1), 10^magnitude).
    const std::int64_t magnitude = significant + exponent10;
    if (magnitude > 310 || magnitude < -324) return {p, std::errc::result_out_of_range};

    double result = 0.0;
    if (significant <= 19 && dropped == 0 && leading <= (u64{1} << 53) && exponent10 >= -22 && exponent10 <= 22) {
        // Two exact operands: one correctly rounded operation.
        const double m = static_cast<double>(leading);
        result = exponent10 < 0 ? m / exact_powers_of_ten[-exponent10] : m * exact_powers_of_ten[exponent10];
        if (negative) result = -result;
    } else {
        if (dropped_nonzero) {
            // Anything beyond the kept digits stands as one more digit 1.
            digits.mul_add(10, 1);
            exponent10 -= 1;
        }
        Big num = digits;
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

namespace {

struct Decomposed {
    bool negative = false;
    bool finite = true;
    bool nan = false;
    u64 mantissa = 0;  // value = mantissa * 2^exponent
    int exponent = 0;
    bool lower_closer = false;  // the next double down is half as far as the next up
};

Decomposed decompose(double value) {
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

// Writes text into [first, last), or says it does not fit.
std::to_chars_result put_text(char* first, char* last, const char* text, std::size_t size) {
    if (static_cast<std::size_t>(last - first) < size) return {last, std::errc::value_too_large};
    std::memcpy(first, text, size);
    return {first + size, std::errc()};
}

std::to_chars_result put_non_finite(char* first, char* last, const Decomposed& d) {
    if (d.nan) return d.negative ? put_text(first, last, "-nan", 4) : put_text(first, last, "nan", 3);
    return d.negative ? put_text(first, last, "-inf", 4) : put_text(first, last, "inf", 3);
}

// The decimal digits of a Big, most significant first; "0" for zero.
// Returns how many were written into `out` (room for 1,300).
int big_digits(Big n, char* out) {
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

int u64_digits(u64 n, char* out) {
    char reversed[20];
    int size = 0;
    do {
        reversed[size++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    for (int i = 0; i < size; ++i) out[i] = reversed[size - 1 - i];
    return size;
}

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
            const int against_half = scaled.low_bits_against_half(-shift);
            scaled.shift_right(-shift);
            if (against_half > 0 || (against_half == 0 && scaled.odd())) scaled.add(Big(1));
        }
        count = big_digits(scaled, digits);
    }
    // digits hold value * 10^exact_places; at least one whole digit.
    const int whole = count > exact_places ? count - exact_places : 0;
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
        const int leading_zeros = exact_places - (count - whole);
        for (int i = 0; i < leading_zeros; ++i) *p++ = '0';
        std::memcpy(p, digits + whole, static_cast<std::size_t>(count - whole));
        p += count - whole;
        for (int i = exact_places; i < places; ++i) *p++ = '0';
    }
    return {p, std::errc()};
}

}  // namespace vorn::exact_float
