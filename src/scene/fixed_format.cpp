#include "scene/fixed_format.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace vorn {

namespace {

__extension__ typedef unsigned __int128 uint128;

constexpr std::uint64_t powers_of_ten[10] = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000,
};

constexpr std::uint64_t ascii_zeros = 0x3030303030303030ull;

// The eight decimal digits of n (below 10^8) as one byte each, the most
// significant in the lowest byte, computed in parallel lanes.
inline std::uint64_t eight_digits(std::uint32_t n) {
    std::uint64_t v = n / 10000 + (static_cast<std::uint64_t>(n % 10000) << 32);
    std::uint64_t q = ((v * 10486) >> 20) & 0x0000007F0000007Full;  // lanes / 100
    v = q + ((v - q * 100) << 16);
    q = ((v * 103) >> 10) & 0x000F000F000F000Full;  // lanes / 10
    return q + ((v - q * 10) << 8);
}

// The low byte goes first.
void store8(char* out, std::uint64_t bytes) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, &bytes, 8);
    } else {
        for (int i = 0; i < 8; ++i) out[i] = static_cast<char>(bytes >> (8 * i));
    }
}

// The point and the fraction digits, trailing zeros cut; nothing for 0.
char* write_fraction(char* p, std::uint64_t decimals, int places) {
    if (decimals == 0) return p;
    *p++ = '.';
    if (places == 9) {
        *p++ = static_cast<char>('0' + decimals / 100000000);
        decimals %= 100000000;
        if (decimals == 0) return p;
    } else {
        decimals *= powers_of_ten[8 - places];  // the digits to the left
    }
    const std::uint64_t digits = eight_digits(static_cast<std::uint32_t>(decimals));
    // Trailing zero digits sit at the high end.
    store8(p, digits + ascii_zeros);
    return p + 8 - (std::countl_zero(digits) >> 3);
}

// The rare paths stay out of line (and are reached by tail calls), so
// that the common one needs no saved registers.
[[gnu::noinline]] char* write_with_large_whole(char* p, std::uint64_t whole, std::uint64_t decimals, int places) {
    p = std::to_chars(p, p + 20, whole).ptr;
    return write_fraction(p, decimals, places);
}

char* write_number(char* p, std::uint64_t whole, std::uint64_t decimals, int places) {
    if (whole >= 100000000) return write_with_large_whole(p, whole, decimals, places);
    const std::uint64_t digits = eight_digits(static_cast<std::uint32_t>(whole));
    // Leading zero bytes sit at the low end; the last digit stays.
    const int leading = std::countr_zero(digits | (std::uint64_t{1} << 56)) >> 3;
    store8(p, (digits >> (8 * leading)) + ascii_zeros);
    return write_fraction(p + 8 - leading, decimals, places);
}

// Values below 2^-11: mantissa / 2^shift with a shift of 64 or more, so the
// whole part is 0 and the fraction needs the full 128-bit product.
[[gnu::noinline]] char* write_small(char* p, std::uint64_t mantissa, int shift, int places) {
    std::uint64_t decimals = 0;
    std::uint64_t whole = 0;
    // Beyond 2^-128 the product stays below half a unit of the last
    // place: the value rounds to zero.
    if (shift < 128) {
        const std::uint64_t scale = powers_of_ten[places];
        const uint128 product = static_cast<uint128>(mantissa) * scale;  // below 2^83
        const uint128 quotient = product >> shift;
        const uint128 remainder = product - (quotient << shift);
        const uint128 half = static_cast<uint128>(1) << (shift - 1);
        decimals = static_cast<std::uint64_t>(quotient);
        if (remainder > half || (remainder == half && (decimals & 1) != 0)) ++decimals;
        if (decimals == scale) {
            whole = 1;
            decimals = 0;
        }
    }
    return write_number(p, whole, decimals, places);
}

}  // namespace

char* format_fixed_fast(char* out, double value, int places) noexcept {
    if (places < 0 || places > 9) return nullptr;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    if (biased == 0x7ff) return nullptr;
    const std::uint64_t fraction_bits = bits & ((std::uint64_t{1} << 52) - 1);
    // value = mantissa * 2^exponent, exactly.
    const std::uint64_t mantissa = biased == 0 ? fraction_bits : (fraction_bits | (std::uint64_t{1} << 52));
    const int exponent = biased == 0 ? -1074 : biased - 1075;
    if (exponent > 11) return nullptr;  // 2^64 or more

    char* p = out;
    *p = '-';
    p += bits >> 63;
    if (exponent >= 0) return write_number(p, mantissa << exponent, 0, places);
    const int shift = -exponent;
    if (shift >= 64) return write_small(p, mantissa, shift, places);

    std::uint64_t whole = mantissa >> shift;
    const std::uint64_t rest = mantissa & ((std::uint64_t{1} << shift) - 1);  // rest / 2^shift
    const std::uint64_t scale = powers_of_ten[places];
    const uint128 product = static_cast<uint128>(rest) * scale;  // below 2^93
    const auto high = static_cast<std::uint64_t>(product >> 64);
    const auto low = static_cast<std::uint64_t>(product);
    std::uint64_t decimals = (low >> shift) | (high << (64 - shift));  // the rounded fraction times scale
    const std::uint64_t remainder = low & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    // Half to even on the whole scaled number: 10^places is even unless
    // places is 0, when the parity is the whole part's. The direction is
    // as good as random, so it is taken without a branch.
    const std::uint64_t odd = (places == 0 ? whole : decimals) & 1;
    decimals += static_cast<std::uint64_t>(remainder > half) | (static_cast<std::uint64_t>(remainder == half) & odd);
    if (decimals == scale) {
        ++whole;
        decimals = 0;
    }
    return write_number(p, whole, decimals, places);
}

}  // namespace vorn
