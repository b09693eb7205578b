// Checks the decimal reader (its exact fast path and its fallback) against
// the plain reading it replaced: scan the number text, then std::from_chars
// on it, with out-of-range values as +-infinity or signed zero. Value bits
// (so the sign of zero too) and the length used must be the same on every
// generated text. Run by hand (messages.cpp only for the expression
// errors the evaluator can raise):
//   c++ -std=c++20 -O2 -ffp-contract=off -Isrc bench/prove_decimal_parse.cpp src/input/expression.cpp
//       src/base/messages.cpp src/base/dialect.cpp -o /tmp/prove_parse
//   /tmp/prove_parse [rounds] [seed]
#include <algorithm>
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
#include <string>
#include <string_view>

#include "input/expression.h"

namespace {

// Compares directly because std::isdigit is undefined for negative char values.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Finds the power of ten of the first nonzero digit in an unsigned mantissa: 123.4 gives 3 - 0 - 1
// = 2, and 0.005 gives -(4 - 1) = -3. Returns false, leaving magnitude alone, when there is no
// nonzero digit.
bool mantissa_magnitude(std::string_view mantissa, std::int64_t& magnitude) {
    // Without a point find returns npos, and min turns that into the end of the text, where the
    // point would stand.
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_not_of("0.");
    if (first == std::string_view::npos) return false;
    magnitude = first < point ? static_cast<std::int64_t>(point - first) - 1
                              : -static_cast<std::int64_t>(first - point);
    return true;
}

// The reading before the fast path, unchanged.
double reference(std::string_view text, std::size_t& length) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t mantissa_begin = i;
    while (i < n && is_digit(text[i])) ++i;
    std::size_t digits = i - mantissa_begin;
    // Digits may be missing on one side of the point, so "5." has length 2 and ".5" is a number as
    // well.
    if (i < n && text[i] == '.') {
        const std::size_t fraction_begin = ++i;
        while (i < n && is_digit(text[i])) ++i;
        digits += i - fraction_begin;
    }
    // A sign or a point alone is no number: length 0 and plus zero, even after a minus sign.
    if (digits == 0) {
        length = 0;
        return 0.0;
    }
    const std::size_t mantissa_end = i;
    // The exponent counts only if a digit follows the letter and its optional sign. Until then i
    // stays put, so "1e+" has length 1 and "1e+5" length 4.
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < n && is_digit(text[j])) {
            while (j < n && is_digit(text[j])) ++j;
            i = j;
        }
    }
    length = i;
    // std::from_chars takes a leading minus but rejects a plus, so the range starts at the minus
    // sign or just behind the plus.
    const char* first = text.data() + (negative ? mantissa_begin - 1 : mantissa_begin);
    double value = 0.0;
    const auto result = std::from_chars(first, text.data() + i, value, std::chars_format::general);
    // from_chars reports overflow and underflow with the same error and leaves value untouched, so
    // the size of the number is worked out from its text.
    if (result.ec == std::errc::result_out_of_range) {
        std::int64_t exponent = 0;
        if (mantissa_end < i) {
            std::size_t j = mantissa_end + 1;
            const bool exponent_negative = text[j] == '-';
            if (text[j] == '+' || text[j] == '-') ++j;
            for (; j < i; ++j) {
                // Digits stop being added once the exponent reaches 1000000000, so it stays below
                // 10^10 and cannot overflow, however long the text.
                if (exponent < 1000000000) exponent = exponent * 10 + (text[j] - '0');
            }
            if (exponent_negative) exponent = -exponent;
        }
        std::int64_t magnitude = 0;
        const bool nonzero = mantissa_magnitude(text.substr(mantissa_begin, mantissa_end - mantissa_begin), magnitude);
        // Only numbers far outside the range of double get here, so the sign of the sum settles
        // it: 1e400 gives 0 + 400 and infinity, 1e-400 gives -400 and zero.
        const bool huge = nonzero && magnitude + exponent >= 0;
        const double size = huge ? std::numeric_limits<double>::infinity() : 0.0;
        return negative ? -size : size;
    }
    return result.ec == std::errc() ? value : 0.0;
}

std::uint64_t checked = 0;
std::uint64_t exact_path = 0;  // texts the exact fast path serves
std::uint64_t failures = 0;

// Whether the fast path serves this text: at most 19 digits, mantissa at
// most 2^53, decimal exponent within +-22 (or a zero mantissa).
bool fast_path_serves(std::string_view t) {
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::uint64_t m = 0;
    int digits = 0, fraction = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        if (is_digit(t[i])) {
            // Leading zeros count as digits too. Any 19-digit number is below 2^64, so m cannot
            // wrap.
            if (++digits > 19) return false;
            m = m * 10 + static_cast<std::uint64_t>(t[i] - '0');
            if (point) ++fraction;
        } else if (t[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // Whole numbers up to 2^53 are exact in a double.
    if (digits == 0 || m > (std::uint64_t{1} << 53)) return false;
    long e = 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        std::size_t j = i + 1;
        bool neg = false;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) neg = t[j++] == '-';
        if (j < t.size() && is_digit(t[j])) {
            // The cap keeps e from overflowing and is still far outside +-22, so it does not
            // change the answer.
            for (; j < t.size() && is_digit(t[j]); ++j) e = std::min(e * 10 + (t[j] - '0'), 1000000L);
            if (neg) e = -e;
        }
    }
    // Each digit after the point lowers the power of ten by one: 1.25e3 is 125 with scale 3 - 2 =
    // 1.
    const long scale = e - fraction;
    // 10^22 is the largest power of ten a double holds exactly, so within these limits one
    // multiplication or division rounds only once. A zero mantissa stays zero under any exponent.
    return m == 0 || (scale >= -22 && scale <= 22);
}

// Runs both readers on one text and counts any difference. exact_path is only a prediction for the
// report and has no part in the comparison.
void check(std::string_view text) {
    ++checked;
    if (fast_path_serves(text)) ++exact_path;
    std::size_t want_length = 0, got_length = 0;
    const double want = reference(text, want_length);
    const double got = vorn::parse_decimal_prefix(text, got_length);
    // Compares bits because == would call 0.0 and -0.0 equal.
    if (std::bit_cast<std::uint64_t>(want) != std::bit_cast<std::uint64_t>(got) || want_length != got_length) {
        // Every failure is counted, but only the first 20 are printed.
        if (++failures <= 20) {
            std::printf("MISMATCH '%.*s': got %a (%zu chars), want %a (%zu chars)\n", static_cast<int>(text.size()),
                        text.data(), got, got_length, want, want_length);
        }
    }
}

std::mt19937_64 rng;

// n must not be 0. The result runs from 0 to n - 1.
std::uint64_t below(std::uint64_t n) { return rng() % n; }

void append_digits(std::string& s, int count) {
    for (int i = 0; i < count; ++i) s += static_cast<char>('0' + below(10));
}

// A number text: sign, digits with an optional point, optional exponent.
std::string random_number(int max_digits, int max_exponent) {
    std::string s;
    switch (below(5)) {
        case 0: s += '-'; break;
        case 1: s += '+'; break;
        default: break;
    }
    if (below(8) == 0) s.append(below(4), '0');  // leading zeros
    const int digits = 1 + static_cast<int>(below(static_cast<std::uint64_t>(max_digits)));
    // Runs from 0 to digits + 1: 0 puts the point in front, digits puts it behind the last digit,
    // and digits + 1 leaves it out unless trailing zeros have made the text longer.
    const int point = static_cast<int>(below(static_cast<std::uint64_t>(digits) + 2));
    std::string d;
    append_digits(d, digits);
    if (below(6) == 0) d.append(below(6), '0');  // trailing zeros
    if (point <= static_cast<int>(d.size())) d.insert(static_cast<std::size_t>(point), ".");
    s += d;
    if (max_exponent > 0 && below(3) == 0) {
        s += below(2) == 0 ? 'e' : 'E';
        switch (below(3)) {
            case 0: s += '-'; break;
            case 1: s += '+'; break;
            default: break;
        }
        s += std::to_string(below(static_cast<std::uint64_t>(max_exponent) + 1));
    }
    return s;
}

const char tails[] = "eE+-.x ;,0123456789";

// Checks the text alone, then with one or two characters behind it. A tail may lengthen the number
// or not: after 12, "e" must leave the length at 2, while "e5" makes it 4.
void with_tail(std::string s) {
    check(s);
    // The - 1 leaves out the terminating zero of the array.
    s += tails[below(sizeof tails - 1)];
    if (below(2) == 0) s += tails[below(sizeof tails - 1)];
    check(s);
}

}  // namespace

int main(int argc, char** argv) {
    const long rounds = argc > 1 ? std::atol(argv[1]) : 2000000;
    // The fixed default seed makes runs with the same number of rounds check the same texts.
    rng.seed(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20240612);
    const auto start = std::chrono::steady_clock::now();
    // The counts and the time are running totals since the start, not figures for one section.
    auto report = [&](const char* what) {
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%-36s checked %12llu  exact path %12llu  failures %llu  (%.1f s)\n", what,
                    static_cast<unsigned long long>(checked), static_cast<unsigned long long>(exact_path),
                    static_cast<unsigned long long>(failures), secs);
        std::fflush(stdout);
    };

    // Coordinates as dots files write them: up to six decimals.
    for (long i = 0; i < rounds * 4; ++i) {
        std::string s = below(3) == 0 ? "-" : "";
        // At most five digits and six decimals give a mantissa below 10^11 and a scale of -6 or
        // more, so the exact path serves all of these.
        s += std::to_string(below(100000));
        const int places = static_cast<int>(below(7));
        if (places > 0) {
            s += '.';
            append_digits(s, places);
        }
        check(s);
    }
    report("dots-file coordinates");

    // The edges of the exact path: mantissas around 2^53, decimal
    // exponents around +-22, 19 and 20 digits, powers of ten.
    const std::uint64_t two53 = std::uint64_t{1} << 53;
    // Values up to 2^53 may take the exact path; the 50 above it must fall back.
    for (std::uint64_t m = two53 - 50; m <= two53 + 50; ++m) {
        for (int scale = -26; scale <= 26; ++scale) {
            for (const char* sign : {"", "-"}) {
                const std::string digits = std::to_string(m);
                check(sign + digits + "e" + std::to_string(scale));
                // The same value with the point inside the digits.
                for (int at = 1; at < static_cast<int>(digits.size()); at += 5) {
                    std::string moved = digits;
                    moved.insert(static_cast<std::size_t>(at), ".");
                    // Raising the exponent by the number of digits now behind the point keeps the
                    // value: with scale 0 and the point after the first of 16 digits,
                    // 9007199254740992 becomes 9.007199254740992e15.
                    check(sign + moved + "e" + std::to_string(scale + static_cast<int>(digits.size()) - at));
                }
            }
        }
    }
    // Growing k crosses the limits in different ways: 1 with 16 zeros exceeds 2^53, while "0."
    // with 18 zeros and a 1 has a mantissa of only 1 but 20 digits.
    for (int k = 0; k <= 25; ++k) {
        for (int scale = -30; scale <= 30; ++scale) {
            std::string one = "1" + std::string(static_cast<std::size_t>(k), '0');
            check(one + "e" + std::to_string(scale));
            check("0." + std::string(static_cast<std::size_t>(k), '0') + "1e" + std::to_string(scale));
            std::string nines(static_cast<std::size_t>(k + 1), '9');
            check(nines + "e" + std::to_string(scale));
        }
    }
    // Neighbours on both sides of a limit: 19 and 20 digits, 2^64 - 1 and 2^64, the texts just
    // below and above half the smallest subnormal, and the largest finite double beside one that
    // overflows.
    for (const char* t : {"9999999999999999999", "10000000000000000000", "18446744073709551615",
                          "18446744073709551616", "9007199254740993", "9007199254740992.5", "4.9406564584124654e-324",
                          "2.4703282292062327e-324", "2.4703282292062328e-324", "1.7976931348623157e308",
                          "1.7976931348623159e308", "2.2250738585072011e-308", "0e999999999", "-0", "-0.0e-5",
                          "1e-400", "-1e400", "1e22", "1e23", "8.988465674311579e307"}) {
        with_tail(t);
    }
    report("edges of the exact path");

    // Random number texts: short and long, small and large exponents,
    // with and without a tail that may or may not extend the number.
    for (long i = 0; i < rounds; ++i) with_tail(random_number(17, 25));
    for (long i = 0; i < rounds / 2; ++i) with_tail(random_number(25, 40));
    // Exponents up to 400 go past both ends of the range of double, so the infinity and signed
    // zero results are compared too.
    for (long i = 0; i < rounds / 4; ++i) with_tail(random_number(30, 400));
    report("random number texts");

    // Random strings over the characters a number is made of.
    const char alphabet[] = "0123456789.eE+-";
    for (long i = 0; i < rounds; ++i) {
        std::string s;
        // Lengths 0 to 12, so the empty text and malformed ones such as two signs in a row can
        // come up.
        const int n = static_cast<int>(below(13));
        for (int k = 0; k < n; ++k) s += alphabet[below(sizeof alphabet - 1)];
        check(s);
    }
    report("random strings of number characters");

    // Round trips of random doubles, shortest and with 17 digits.
    char text[64];
    for (long i = 0; i < rounds; ++i) {
        // A random 53-bit whole number times a power of two from 2^-150 to 2^49; the scaling is
        // exact and the result stays below 2^102.
        const double v = std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(below(200)) - 150);
        auto r = std::to_chars(text, text + sizeof text, v);
        check(std::string_view(text, static_cast<std::size_t>(r.ptr - text)));
        // One digit before the point and 16 after make 17, enough to identify any double.
        r = std::to_chars(text, text + sizeof text, v, std::chars_format::scientific, 16);
        check(std::string_view(text, static_cast<std::size_t>(r.ptr - text)));
        // Below 2^102 there are at most 31 digits before the point, so with nine decimals the text
        // fits the 64 characters.
        r = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, static_cast<int>(below(10)));
        if (r.ec == std::errc()) check(std::string_view(text, static_cast<std::size_t>(r.ptr - text)));
    }
    report("round trips of random doubles");

    std::printf("%s\n", failures == 0 ? "ALL EQUAL" : "FAILURES");
    // The exit status lets a calling script tell success from failure without reading the output.
    return failures == 0 ? 0 : 1;
}
