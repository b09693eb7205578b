// Checks the fast fixed-point formatter against the general std::to_chars
// path (and a sample against the C library's "%.*f") on random and edge
// values at every place count and both signs. Run by hand:
//   c++ -std=c++20 -O2 -Isrc bench/prove_fixed_format.cpp src/scene/fixed_format.cpp -o /tmp/prove
//   /tmp/prove [rounds] [seed]
#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string_view>

#include "scene/fixed_format.h"

namespace {

std::uint64_t checked = 0;
std::uint64_t fell_back = 0;
std::uint64_t against_printf = 0;
std::uint64_t failures = 0;

std::string_view reference(char* buf, std::size_t size, double v, int places) {
    const auto r = std::to_chars(buf, buf + size, v, std::chars_format::fixed, places);
    std::size_t n = static_cast<std::size_t>(r.ptr - buf);
    if (places > 0) {
        while (buf[n - 1] == '0') --n;
        if (buf[n - 1] == '.') --n;
    }
    return {buf, n};
}

void check_one(double v, int places) {
    if (!std::isfinite(v) || v == 0.0) return;
    char want_buf[400];
    char got_buf[64];
    ++checked;
    char* end = vorn::format_fixed_fast(got_buf, v, places);
    if (end == nullptr) {
        ++fell_back;
        if (std::fabs(v) < 18446744073709551616.0) {
            if (++failures <= 20) std::printf("FALLBACK below 2^64: %a at %d\n", v, places);
        }
        return;
    }
    const std::string_view got(got_buf, static_cast<std::size_t>(end - got_buf));
    const std::string_view want = reference(want_buf, sizeof want_buf, v, places);
    if (got != want) {
        if (++failures <= 20) {
            std::printf("MISMATCH %a (%.17g) at %d: fast '%.*s' reference '%.*s'\n", v, v, places,
                        static_cast<int>(got.size()), got.data(), static_cast<int>(want.size()), want.data());
        }
    }
    // The reference itself against the C library, on a sample.
    if ((checked & 63) == 0) {
        char c_buf[400];
        std::snprintf(c_buf, sizeof c_buf, "%.*f", places, v);
        std::string_view c(c_buf);
        if (places > 0) {
            while (c.back() == '0') c.remove_suffix(1);
            if (c.back() == '.') c.remove_suffix(1);
        }
        ++against_printf;
        if (c != got && ++failures <= 20) std::printf("PRINTF DIFFERS %a at %d\n", v, places);
    }
}

void check_all_places(double v) {
    for (int p = 0; p <= 9; ++p) {
        check_one(v, p);
        check_one(-v, p);
    }
}

void check_neighbourhood(double v, int steps) {
    check_all_places(v);
    double up = v, down = v;
    for (int i = 0; i < steps; ++i) {
        up = std::nextafter(up, std::numeric_limits<double>::infinity());
        down = std::nextafter(down, 0.0);
        check_all_places(up);
        check_all_places(down);
    }
}

constexpr double pow10(int k) {
    double r = 1;
    for (int i = 0; i < k; ++i) r *= 10;
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    const long rounds = argc > 1 ? std::atol(argv[1]) : 1000000;
    std::mt19937_64 rng(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20240611);
    const auto start = std::chrono::steady_clock::now();
    auto report = [&](const char* what) {
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%-34s checked %12llu  fallback %10llu  vs printf %10llu  failures %llu  (%.1f s)\n", what,
                    static_cast<unsigned long long>(checked), static_cast<unsigned long long>(fell_back),
                    static_cast<unsigned long long>(against_printf), static_cast<unsigned long long>(failures),
                    secs);
        std::fflush(stdout);
    };

    // Powers of two and ten, with their neighbours.
    for (int k = -1074; k <= 1023; ++k) check_neighbourhood(std::ldexp(1.0, k), 3);
    for (int k = -323; k <= 308; ++k) check_neighbourhood(std::pow(10.0, k), 3);
    report("powers of 2 and 10");

    // Around the ends of the fast range and of exact integers.
    for (int k : {52, 53, 54, 62, 63, 64, 65}) check_neighbourhood(std::ldexp(1.0, k), 2000);
    check_neighbourhood(std::numeric_limits<double>::max(), 100);
    check_neighbourhood(std::numeric_limits<double>::denorm_min(), 100);
    check_neighbourhood(std::numeric_limits<double>::min(), 100);
    report("2^53, 2^64, extremes");

    // Just below a carry into the next power of ten: 10^k - half a unit
    // of the last place, for every place count.
    for (int k = -9; k <= 19; ++k) {
        for (int p = 0; p <= 9; ++p) {
            const double target = std::pow(10.0, k) - 0.5 / pow10(p);
            if (target > 0) check_neighbourhood(target, 40);
        }
    }
    report("near 10^k - 0.5 ulp");

    // Exact ties at p places are odd multiples of 2^-(p+1), and their
    // neighbours; small and large multiples.
    for (long i = 0; i < rounds / 4; ++i) {
        const int p = static_cast<int>(i % 10);
        const int bits = 1 + static_cast<int>(rng() % 60);
        const std::uint64_t odd = (rng() >> (64 - bits)) | 1;
        const double v = std::ldexp(static_cast<double>(odd), -(p + 1));
        check_neighbourhood(v, 1);
    }
    report("ties and neighbours");

    // Halfway points n + 0.5 at p places, as the nearest double, which
    // almost never is the tie itself: the hard roundings.
    for (long i = 0; i < rounds / 4; ++i) {
        const int p = static_cast<int>(i % 10);
        const std::uint64_t n = rng() % 100000000000000ull;
        const double v = (static_cast<double>(n) + 0.5) / pow10(p);
        check_neighbourhood(v, 2);
    }
    report("near halfway points");

    // Random mantissas over the whole fast range and a little beyond.
    for (long i = 0; i < rounds; ++i) {
        const std::uint64_t mantissa = (rng() >> 11) | (std::uint64_t{1} << 52);
        const int e = -140 + static_cast<int>(rng() % 216);  // 2^-140 .. 2^75
        check_all_places(std::ldexp(static_cast<double>(mantissa), e - 52));
    }
    report("random mantissa, 2^-140..2^75");

    // Random bit patterns: every exponent, subnormals included.
    for (long i = 0; i < rounds / 4; ++i) check_all_places(std::bit_cast<double>(rng()));
    for (long i = 0; i < rounds / 4; ++i) check_all_places(std::bit_cast<double>(rng() >> 12));  // subnormal
    report("random bits and subnormals");

    // Values as a dots file writes them, and what arithmetic makes of them.
    char text[64];
    for (long i = 0; i < rounds; ++i) {
        const std::uint64_t digits = rng() % 10000000000ull;
        const int point = static_cast<int>(rng() % 11);
        int n = std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(digits));
        if (point < n) {
            std::memmove(text + n - point + 1, text + n - point, static_cast<std::size_t>(point) + 1);
            text[n - point] = '.';
            ++n;
        }
        double v = 0;
        std::from_chars(text, text + n, v);
        check_all_places(v);
        const double w = v * 0.7071067811865476 + 1.0 / 3.0;
        check_all_places(w);
        check_all_places(std::sqrt(w));
        check_all_places(std::atan2(w, v + 1) * 57.29577951308232);
    }
    report("decimal texts and derived values");

    std::printf("%s\n", failures == 0 ? "ALL EQUAL" : "FAILURES");
    return failures == 0 ? 0 : 1;
}
