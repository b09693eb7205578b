#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The integer arithmetic the exact conversions share: limbs on the stack,
// powers of five and ten, division bit by bit.
namespace vorn::exact_float::detail {

using u32 = std::uint32_t;
using u64 = std::uint64_t;
__extension__ typedef unsigned __int128 u128;

inline constexpr u32 pow10_u32[10] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

inline constexpr u64 pow10_u64(int n) {
    u64 p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

inline constexpr u64 pow10_table[20] = {
    pow10_u64(0),  pow10_u64(1),  pow10_u64(2),  pow10_u64(3),  pow10_u64(4),  pow10_u64(5),  pow10_u64(6),
    pow10_u64(7),  pow10_u64(8),  pow10_u64(9),  pow10_u64(10), pow10_u64(11), pow10_u64(12), pow10_u64(13),
    pow10_u64(14), pow10_u64(15), pow10_u64(16), pow10_u64(17), pow10_u64(18), pow10_u64(19),
};

// An upper bound of the bit length of 5^n (log2 5 < 2378/1024).
inline constexpr int bits_of_pow5(int n) { return n <= 0 ? 1 : (n * 2378 >> 10) + 1; }

// 5^n for n up to 54, the largest below 2^126.
inline u128 pow5_u128(int n) {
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
inline u64 divide(Big& num, const Big& den, int bits) {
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

}  // namespace vorn::exact_float::detail
