#include "scene/fixed_format.h"

#include <array>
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
// Below 10^8, so at most eight places: the digits are left-aligned to
// eight by dropping their leading zero bytes (a shift, where a multiply
// would lengthen the longest chain), and the zeros cut by their count,
// without a branch. At no places the decimals are 0 and so is any shift.
inline char* write_fraction8(char* p, std::uint64_t decimals, int places) {
    const std::uint64_t digits = eight_digits(static_cast<std::uint32_t>(decimals)) >> ((8 * (8 - places)) & 63);
    p[0] = '.';
    store8(p + 1, digits + ascii_zeros);
    // Trailing zero digits sit at the high end; all eight for 0.
    const int kept = 8 - (std::countl_zero(digits) >> 3);
    return p + kept + (kept != 0);
}

[[gnu::noinline]] char* write_fraction9(char* p, std::uint64_t decimals) {
    if (decimals == 0) return p;
    const std::uint64_t digits = eight_digits(static_cast<std::uint32_t>(decimals % 100000000));
    p[0] = '.';
    p[1] = static_cast<char>('0' + decimals / 100000000);
    store8(p + 2, digits + ascii_zeros);
    return p + 2 + 8 - (std::countl_zero(digits) >> 3);
}

inline char* write_fraction(char* p, std::uint64_t decimals, int places) {
    if (places == 9) return write_fraction9(p, decimals);
    return write_fraction8(p, decimals, places);
}

// The rare paths stay out of line (and are reached by tail calls), so
// that the common one needs no saved registers.
[[gnu::noinline]] char* write_with_large_whole(char* p, std::uint64_t whole, std::uint64_t decimals, int places) {
    p = std::to_chars(p, p + 20, whole).ptr;
    return write_fraction(p, decimals, places);
}

// "00" to "99".
constexpr auto digit_pairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

inline char* write_number(char* p, std::uint64_t whole, std::uint64_t decimals, int places) {
    if (whole < 100) {
        // Most coordinates and radii: one or two whole digits from the
        // table. Both bytes are stored; a single digit's second byte lies
        // past the end, where the point or the end of the text goes.
        const std::size_t one_digit = whole < 10;
        std::memcpy(p, digit_pairs.data() + 2 * whole + one_digit, 2);
        return write_fraction(p + 2 - one_digit, decimals, places);
    }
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
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // value = mantissa * 2^(biased - 1075), exactly, for a normal value.
    const auto biased = static_cast<unsigned>((bits >> 52) & 0x7ff);
    if (static_cast<unsigned>(places) > 9 || biased > 1075 + 11) return nullptr;  // 2^64 or more, or not finite
    const std::uint64_t fraction_bits = bits & ((std::uint64_t{1} << 52) - 1);

    char* p = out;
    *p = '-';
    p += bits >> 63;
    // Below 2^-11 (subnormals too, whose exponent is that of biased 1).
    if (biased <= 1075 - 64) {
        if (biased == 0) return write_small(p, fraction_bits, 1074, places);
        return write_small(p, fraction_bits | (std::uint64_t{1} << 52), static_cast<int>(1075 - biased), places);
    }
    const std::uint64_t mantissa = fraction_bits | (std::uint64_t{1} << 52);
    if (biased >= 1075) return write_number(p, mantissa << (biased - 1075), 0, places);
    const unsigned shift = 1075 - biased;  // 1 to 63

    const std::uint64_t whole_part = mantissa >> shift;
    std::uint64_t whole = whole_part;
    const std::uint64_t scale = powers_of_ten[places];
    // The fraction as a 64-bit binary fraction, exactly (its low `shift`
    // bits moved to the top); times scale, the high word is the decimals
    // and the low one what is left below the last place, in units of 2^-64.
    const uint128 product = static_cast<uint128>(mantissa << (64 - shift)) * scale;
    std::uint64_t decimals = static_cast<std::uint64_t>(product >> 64);
    const auto rest = static_cast<std::uint64_t>(product);
    // Half to even on the whole scaled number, whole * scale + decimals:
    // scale is even unless places is 0, when the parity is the whole
    // part's. Up on more than half, and on half when odd: or-ing the
    // parity into the rest makes an exact half count as more only then.
    const std::uint64_t odd = (decimals ^ (whole_part & scale)) & 1;
    decimals += static_cast<std::uint64_t>((rest | odd) > (std::uint64_t{1} << 63));
    if (decimals == scale) {
        ++whole;
        decimals = 0;
    }
    return write_number(p, whole, decimals, places);
}

}  // namespace vorn
