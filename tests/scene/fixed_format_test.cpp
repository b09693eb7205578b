/*
 * Checks the fast fixed-point formatter against a slower reference built on std::to_chars, first
 * on hand-picked roundings, then on a large set of edge and random doubles. The table runs through
 * both routes, which also vouches for the reference before the bulk test leans on it. The bulk
 * test compares the public format_number with the reference and separately requires the fast route
 * to take every nonzero value below 2^64.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "layouts/run_context.h"
#include "scene/emit.h"
#include "scene/fixed_format.h"

namespace vorn {
namespace {

// The general path: correctly rounded fixed text, then the cuts.
std::string reference(double v, int places) {
    // The largest double has 309 digits before the point, so a sign, the point and nine places
    // still fit.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, places);
    std::string s(buf, r.ptr);
    if (places > 0) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    return s;
}

std::string fast(double v, int places) {
    char buf[fixed_fast_room];
    // The text has no terminator; the returned end marks its length, and null means the value was
    // declined.
    char* end = format_fixed_fast(buf, v, places);
    return end == nullptr ? std::string("<fallback>") : std::string(buf, end);
}

TEST(FixedFormat, RoundsTiesToEvenAndCarries) {
    struct Case { double value; int places; const char* text; };
    // Rounding follows the stored double, not the decimal literal: 0.125 is an exact tie and goes
    // to the even 0.12, while 7.35 is stored slightly low and gives 7.3. The value
    // 18446744073709549568 is 2^64 - 2048, the last double below the limit.
    const Case cases[] = {
        {0.5, 0, "0"},           {1.5, 0, "2"},          {2.5, 0, "2"},          {-0.5, 0, "-0"},
        {-2.5, 0, "-2"},         {0.125, 2, "0.12"},     {0.375, 2, "0.38"},     {0.0625, 3, "0.062"},
        {9.9999995, 6, "9.999999"}, {9.9999996, 6, "10"},{0.9999999999, 9, "1"}, {99.5, 0, "100"},       {0.1, 9, "0.1"},
        {1e-9, 9, "0.000000001"}, {4e-10, 9, "0"},       {-4e-10, 9, "-0"},      {5e-10, 9, "0.000000001"},
        {1e-300, 6, "0"},        {-1e-300, 6, "-0"},     {4.9e-324, 9, "0"},     {-4.9e-324, 0, "-0"},
        {9007199254740993.0, 3, "9007199254740992"},     {18446744073709549568.0, 9, "18446744073709549568"},
        {123456.0001, 3, "123456"}, {-7.25, 1, "-7.2"},  {7.35, 1, "7.3"},       {1.005, 2, "1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fast(c.value, c.places), c.text) << c.value << " at " << c.places;
        EXPECT_EQ(reference(c.value, c.places), c.text) << c.value << " at " << c.places;
    }
    // 2^64 and beyond, and place counts it does not serve, go the general way.
    EXPECT_EQ(fast(18446744073709551616.0, 6), "<fallback>");
    EXPECT_EQ(fast(1.5, 10), "<fallback>");
}

// format_number, with its fast path, equals the general path on edge
// families and random values, at every place count and both signs.
TEST(FixedFormat, MatchesTheGeneralPathOnEdgeAndRandomValues) {
    std::vector<double> values;
    auto with_neighbours = [&](double v, int steps) {
        values.push_back(v);
        double up = v, down = v;
        for (int i = 0; i < steps; ++i) {
            up = std::nextafter(up, std::numeric_limits<double>::infinity());
            down = std::nextafter(down, 0.0);
            values.push_back(up);
            values.push_back(down);
        }
    };
    for (int k = -1074; k <= 1023; k += 7) with_neighbours(std::ldexp(1.0, k), 1);
    for (int k = -12; k <= 22; ++k) with_neighbours(std::pow(10.0, k), 2);
    for (int k : {52, 53, 63, 64}) with_neighbours(std::ldexp(1.0, k), 20);
    double place = 1;
    for (int p = 0; p <= 9; ++p, place *= 10) {
        // Half a unit of the last place below a power of ten, where rounding may carry through all
        // digits: k = 1 and p = 6 give 9.9999995.
        for (int k = -3; k <= 15; ++k) with_neighbours(std::pow(10.0, k) - 0.5 / place, 3);
    }
    std::mt19937_64 rng(7);
    for (int i = 0; i < 2000; ++i) {
        const int p = i % 10;
        // Shifting by at least 14 leaves at most 50 bits, so the conversion to double is exact;
        // the low bit makes it odd. An odd number over 2^(p+1) lies exactly halfway at p places,
        // as 1/4 does at one place.
        const std::uint64_t odd = (rng() >> (14 + rng() % 50)) | 1;
        with_neighbours(std::ldexp(static_cast<double>(odd), -(p + 1)), 1);  // exact ties
    }
    for (int i = 0; i < 6000; ++i) {
        // A full 53-bit mantissa; the exponents below spread the values from about 2^-128 to
        // 2^122, on both sides of the fast route's limit.
        const std::uint64_t mantissa = (rng() >> 11) | (std::uint64_t{1} << 52);
        values.push_back(std::ldexp(static_cast<double>(mantissa), -180 + static_cast<int>(rng() % 250)));
        values.push_back(std::bit_cast<double>(rng() >> 12));  // subnormal
        values.push_back(static_cast<double>(rng() % 100000000) / 1000.0);
    }

    Options opts;

    RunContext ctx{opts};
    std::size_t cases = 0;
    for (double v : values) {
        for (double s : {v, -v}) {
            for (int p = 0; p <= 9; ++p) {
                opts.decimal_places = p;
                // The reference would print -0 for negative zero, where format_number drops the
                // sign.
                const std::string want = s == 0.0 ? "0" : reference(s, p);
                ASSERT_EQ(std::string(format_number(ctx.scene, s)), want) << std::hexfloat << s << " at " << p;
                if (std::fabs(s) < 18446744073709551616.0 && s != 0.0) {
                    ASSERT_NE(fast(s, p), "<fallback>") << std::hexfloat << s << " at " << p;
                }
                ++cases;
            }
        }
    }
    // Guards against the value lists shrinking unnoticed; they now give over 500,000 combinations.
    EXPECT_GT(cases, 200000u);
}

}  // namespace
}  // namespace vorn
