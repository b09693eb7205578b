// The exact conversions stand in for <charconv>'s where a standard library
// has none; here, where it has them, every result must be the same.
#include "base/exact_float_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace vorn {
namespace {

std::uint64_t bits(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

double from_bits(std::uint64_t b) {
    double v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

// Both readings of a text: the value's bits, where they stopped, and why.
struct Reading {
    std::uint64_t value = 0;
    std::ptrdiff_t used = 0;
    std::errc ec{};
    bool operator==(const Reading&) const = default;
};

::testing::AssertionResult reads_alike(const std::string& text) {
    constexpr double untouched = -12345.678;
    double a = untouched;
    double b = untouched;
    const auto std_result = std::from_chars(text.data(), text.data() + text.size(), a, std::chars_format::general);
    const auto own_result = exact_float::from_chars(text.data(), text.data() + text.size(), b);
    const Reading want{bits(a), std_result.ptr - text.data(), std_result.ec};
    const Reading got{bits(b), own_result.ptr - text.data(), own_result.ec};
    if (want == got) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "'" << text.substr(0, 200) << (text.size() > 200 ? "...'" : "'")
                                         << ": <charconv> " << std::hexfloat << a << " after " << want.used
                                         << " (" << static_cast<int>(want.ec) << "), own " << b << " after "
                                         << got.used << " (" << static_cast<int>(got.ec) << ")";
}

std::string std_shortest(double v) {
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

std::string own_shortest(double v) {
    char text[64];
    return std::string(text, exact_float::to_chars(text, text + sizeof text, v).ptr);
}

::testing::AssertionResult writes_alike(double v) {
    const std::string want = std_shortest(v);
    const std::string got = own_shortest(v);
    if (want == got) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hexfloat << v << ": <charconv> " << want << ", own " << got;
}

::testing::AssertionResult fixed_alike(double v, int places, std::size_t room = 1400) {
    std::vector<char> a(room);
    std::vector<char> b(room);
    const auto want = std::to_chars(a.data(), a.data() + room, v, std::chars_format::fixed, places);
    const auto got = exact_float::to_chars_fixed(b.data(), b.data() + room, v, places);
    const std::string want_text(a.data(), want.ec == std::errc() ? want.ptr : a.data());
    const std::string got_text(b.data(), got.ec == std::errc() ? got.ptr : b.data());
    if (want.ec == got.ec && want_text == got_text && (want.ec == std::errc() || want.ptr == a.data() + room) ==
                                                          (got.ec == std::errc() || got.ptr == b.data() + room)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << std::hexfloat << v << " at " << places << " places in " << room
                                         << ": <charconv> '" << want_text << "' (" << static_cast<int>(want.ec)
                                         << "), own '" << got_text << "' (" << static_cast<int>(got.ec) << ")";
}

std::mt19937_64 seeded() { return std::mt19937_64(20240611); }

std::string digits(std::mt19937_64& rng, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += static_cast<char>('0' + rng() % 10);
    return s;
}

TEST(ExactDecimalReading, EdgesOfTheDoubles) {
    for (const char* text : {
             "0", "-0", "0.0", "-0.000e-99", "0e999999999999", "00000.00000", "1", "-1", "1.", ".5", "-.5", "1e",
             "1e+", "1e-", "1.5e3x", "2.5E-3", "12345678901234567890", "9007199254740993",
             "9007199254740993.000000000000000000000000000001", "9007199254740992.5", "1e22", "1e23",
             "1.7976931348623157e308", "1.7976931348623158e308", "1.7976931348623159e308", "1e309", "-1e400",
             "2.2250738585072011e-308", "2.2250738585072014e-308", "4.9406564584124654e-324",
             "2.4703282292062327e-324", "2.4703282292062328e-324", "2.47032822920623272e-324", "1e-324", "1e-400",
             "-1e-400", "123456789012345678901234567890e-30", "0.000000000000000000000000000001e30",
             "1e-99999999999", "1e99999999999",
         }) {
        EXPECT_TRUE(reads_alike(text));
    }
}

// Texts as a dots file may hold them, and texts that only the slow paths
// serve: long mantissas, far exponents, subnormals.
TEST(ExactDecimalReading, ManyNumbers) {
    std::mt19937_64 rng = seeded();
    for (int i = 0; i < 200000; ++i) {
        const int count = 1 + static_cast<int>(rng() % 25);
        std::string text;
        if (rng() % 3 == 0) text += '-';
        std::string d = digits(rng, count);
        const std::size_t point = rng() % (d.size() + 2);
        if (point <= d.size()) d.insert(point, 1, '.');
        text += d;
        if (rng() % 2 == 0) {
            text += 'e';
            text += std::to_string(static_cast<int>(rng() % 700) - 350);
        }
        ASSERT_TRUE(reads_alike(text));
    }
    // The shortest and the seventeen-digit texts of random doubles.
    for (int i = 0; i < 100000; ++i) {
        const double v = from_bits(rng());
        if (!std::isfinite(v)) continue;
        char text[64];
        ASSERT_TRUE(reads_alike(std::string(text, std::to_chars(text, text + sizeof text, v).ptr)));
        const int precision = static_cast<int>(rng() % 20);
        ASSERT_TRUE(reads_alike(
            std::string(text, std::to_chars(text, text + sizeof text, v, std::chars_format::scientific, precision).ptr)));
    }
}

// Exactly halfway between two doubles, and the least above and below it,
// written with all their digits: hundreds for small values, past the 768
// that decide a rounding.
TEST(ExactDecimalReading, HalfwayBetweenDoubles) {
    if (std::numeric_limits<long double>::digits < 64) GTEST_SKIP() << "needs an 80-bit long double for the midpoints";
    std::mt19937_64 rng = seeded();
    std::vector<char> text(1200);
    for (int i = 0; i < 3000; ++i) {
        double a = from_bits(rng() >> 1);
        if (i % 4 == 0) a = from_bits(rng() % (std::uint64_t{1} << 53));  // subnormals and the smallest normals
        if (!std::isfinite(a) || a == std::numeric_limits<double>::max()) continue;
        const double b = std::nextafter(a, std::numeric_limits<double>::infinity());
        // (2m + 1) * 2^(e - 1): 54 bits, exact in the long double.
        const long double mid = static_cast<long double>(a) + (static_cast<long double>(b) - a) / 2;
        const int n = std::snprintf(text.data(), text.size(), "%.1000Le", mid);
        ASSERT_GT(n, 0);
        const std::string exact(text.data(), static_cast<std::size_t>(n));
        const std::size_t e = exact.find('e');
        const std::string mantissa = exact.substr(0, e);
        const std::string exponent = exact.substr(e);
        // The exact midpoint, halves to even.
        ASSERT_TRUE(reads_alike(exact));
        // A digit 1 past a thousand: above it by less than any doubles differ.
        ASSERT_TRUE(reads_alike(mantissa + "0000001" + exponent));
        // Its digits cut where the last non-zero one was: below it.
        const std::size_t last = mantissa.find_last_not_of('0');
        std::string below = mantissa.substr(0, last + 1);
        if (below.back() != '.') {
            below.back() = static_cast<char>(below.back() - 1);
            ASSERT_TRUE(reads_alike(below + "9999999999999999999999" + exponent));
        }
    }
}

TEST(ExactShortestText, EdgesOfTheDoubles) {
    const double inf = std::numeric_limits<double>::infinity();
    for (double v : {0.0, -0.0, 1.0, -1.0, 0.1, 0.3, 0.1 + 0.2, 1e4, 1e5, 1e-4, 1e-5, 123456.0, 1e15, 1e16, 1e21,
                     1e22, 1e23, 9.999999999999999e22, 5e-324, -5e-324, 2.2250738585072014e-308,
                     2.2250738585072009e-308, 1.7976931348623157e308, 9007199254740992.0, 9007199254740993.0,
                     18014398509481984.0, 123456789012345680000.0, 1.2345678901234568e21, inf, -inf,
                     std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_TRUE(writes_alike(v));
    }
}

TEST(ExactShortestText, ManyNumbers) {
    std::mt19937_64 rng = seeded();
    // Every bit pattern is as likely: every exponent, both signs, NaNs.
    for (int i = 0; i < 300000; ++i) ASSERT_TRUE(writes_alike(from_bits(rng())));
    // Coordinates as dots files hold them, and their products.
    for (int i = 0; i < 300000; ++i) {
        const double v = static_cast<double>(static_cast<std::int64_t>(rng() % 2000001) - 1000000) / 1000.0;
        ASSERT_TRUE(writes_alike(v));
        ASSERT_TRUE(writes_alike(v * 0.1));
        ASSERT_TRUE(writes_alike(v * 1e-9));
        ASSERT_TRUE(writes_alike(v * 1e17));
    }
    // Powers of two, where the next double down is half as far, and their
    // neighbours.
    for (int e = -1074; e <= 1023; ++e) {
        const double p = std::ldexp(1.0, e);
        ASSERT_TRUE(writes_alike(p));
        ASSERT_TRUE(writes_alike(std::nextafter(p, 0.0)));
        ASSERT_TRUE(writes_alike(std::nextafter(p, std::numeric_limits<double>::infinity())));
    }
    // Whole numbers around 2^53 to 2^80, where fixed and scientific texts
    // are about as long.
    for (int e = 50; e <= 80; ++e) {
        for (int k = -40; k <= 40; ++k) ASSERT_TRUE(writes_alike(std::ldexp(1.0, e) + std::ldexp(static_cast<double>(k), e - 52)));
    }
}

TEST(ExactFixedText, EdgesAndHalves) {
    const double inf = std::numeric_limits<double>::infinity();
    for (double v : {0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.125, 0.375, 1e-7, -1e-12, 5e-324, 1e22, 1e23, 1.5e300,
                     1.7976931348623157e308, 18446744073709551616.0, 0.1, 0.7, 123.456789, inf, -inf,
                     std::numeric_limits<double>::quiet_NaN()}) {
        for (int places : {0, 1, 2, 3, 6, 8, 9, 20, 400, 1100}) EXPECT_TRUE(fixed_alike(v, places)) << places;
    }
    // Too little room: no text, and the same error.
    for (std::size_t room : {0, 1, 3, 8, 9, 10}) EXPECT_TRUE(fixed_alike(-123.456, 6, room));
}

TEST(ExactFixedText, ManyNumbers) {
    std::mt19937_64 rng = seeded();
    for (int i = 0; i < 100000; ++i) {
        const double v = from_bits(rng());
        ASSERT_TRUE(fixed_alike(v, static_cast<int>(rng() % 10)));
        ASSERT_TRUE(fixed_alike(v, 8));
    }
    for (int i = 0; i < 200000; ++i) {
        // Values near the halves of their last place, small and large.
        const double v = static_cast<double>(static_cast<std::int64_t>(rng() % 20000001) - 10000000) / 1024.0;
        ASSERT_TRUE(fixed_alike(v, static_cast<int>(rng() % 10)));
        ASSERT_TRUE(fixed_alike(std::ldexp(v, static_cast<int>(rng() % 140) - 70), static_cast<int>(rng() % 10)));
    }
}

}  // namespace
}  // namespace vorn
