/*
 * Runs texts through evaluate_expression and parse_decimal_prefix and compares values, assigned
 * flags, stored variables, consumed lengths and whole failure texts. Evaluation reports failure by
 * throwing, so failure_of turns that into a value to compare with what expression_message builds.
 * The caller owns the variable table: the table-driven loops over expressions make a new one per
 * case, while the assignment test keeps a single one, so its calls depend on their order.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "base/run_failure.h"
#include "input/expression.h"

namespace vorn {
namespace {

const double inf = std::numeric_limits<double>::infinity();

// The code is an unchecked index into the texts, so it must be 0 to 3. The shown part is the piece
// of input quoted in the message.
std::string expression_message(int code, const std::string& shown) {
    static const char* const texts[] = {
        "some sort of syntax error in variable usage",
        "unbalanced parentheses in variable usage",
        "no expression present for variable",
        "divide by zero in variable usage",
    };
    return std::string("\nVORN ERR: Ooops, ") + texts[code] + ":\n          [" + shown + "]\n";
}

// The failure an evaluation ends with, or "" when it completes.
RunFailure failure_of(VariableTable& variables, const std::string& text) {
    try {
        evaluate_expression(variables, text);
    } catch (const RunFailure& failure) {
        return failure;
    }
    return RunFailure{};
}

struct ValueCase {
    const char* text;
    double value;
};

// The table fixes the less usual rules. A sign binds tighter than a power, so "-2^2" is (-2)^2 =
// 4, and powers group from the right, so "2^3^2" is 2^9. In "1e-3" the minus ends the number,
// leaving 1 - 3. Remainder drops fractions first: "7.9 % 3" is 7 % 3. Exponents are cut too, yet
// only a true zero gives 1: "2^0.5" stays 2. Exponents that are negative or NaN also give the
// base.
TEST(Expression, GrammarAndOperators) {
    const ValueCase cases[] = {
        {"1+2*3", 7},       {"(1+2)*3", 9},     {"10-2-3", 5},     {"8/2/2", 2},
        {"-2^2", 4},        {"2^3^2", 512},     {"2*-3", -6},      {"2--3", 5},
        {"-(2)", -2},       {"+3", 3},          {"1e-3", -2},      {"1e5", 100000},
        {"2x", 2},          {"1e", 1},          {".5", 0.5},       {"1.5.5", 1.5},
        {"7 % 3", 1},       {"-7 % 3", -1},     {"7.9 % 3", 1},    {"7 % -3", 1},
        {"1e10 % 3", 1},    {"2^3", 8},         {"2^3.7", 8},      {"2^-1", 2},
        {"2^0.5", 2},       {"2^0", 1},         {"0^0", 1},        {"(-1)^32767", -1},
        {"(-1)^32768", 1},  {"2^40000", inf},   {"(((1)))", 1},    {" 4  ", 4},
        {"\t4\t*\t2", 8},   {"2 3", 2},         {"2 )", 2},        {"2#x", 2},
        {"3 ,", 3},         {"2 = 3", 2},       {"(1+2))", 3},     {"1e308*10", inf},
        {"2^(1e999-1e999)", 2},
    };
    for (const ValueCase& c : cases) {
        VariableTable variables{};
        const ExpressionValue result = evaluate_expression(variables, c.text);
        EXPECT_EQ(result.value, c.value) << c.text;
        EXPECT_FALSE(result.assigned) << c.text;
    }
}

// An fmod of -7 and 7 would give -0.0, which compares equal to 0.0, so only signbit can tell them
// apart. The last case drops the fraction before dividing: -100000 leaves -5.
TEST(Expression, RemainderHasNoNegativeZeroAndNoUndefinedConversion) {
    VariableTable variables{};
    const double zero = evaluate_expression(variables, "-7 % 7").value;
    EXPECT_EQ(zero, 0.0);
    EXPECT_FALSE(std::signbit(zero));
    EXPECT_TRUE(std::isnan(evaluate_expression(variables, "1e999 % 2").value));
    EXPECT_EQ(evaluate_expression(variables, "-100000.5 % 7").value, std::fmod(-100000.0, 7.0));
}

// A variable is its first letter in either case, stored at its distance from 'A'; further letters
// are skipped, so "apple" is A. Values last from one call to the next, which is why C reaches 2
// after two increments from zero.
TEST(Expression, VariablesAndAssignments) {
    VariableTable variables{};
    ExpressionValue result = evaluate_expression(variables, "B = 4");
    EXPECT_TRUE(result.assigned);
    EXPECT_EQ(result.value, 4);
    EXPECT_EQ(variables[1], 4);

    EXPECT_EQ(evaluate_expression(variables, "b*2").value, 8);
    EXPECT_EQ(evaluate_expression(variables, "Bx").value, 4);
    EXPECT_EQ(evaluate_expression(variables, "Z").value, 0);  // never assigned
    EXPECT_FALSE(evaluate_expression(variables, "B + 1").assigned);
    EXPECT_FALSE(evaluate_expression(variables, "B").assigned);

    // Only the first "=" assigns; text after a complete sum is ignored.
    result = evaluate_expression(variables, "A = B = 3");
    EXPECT_TRUE(result.assigned);
    EXPECT_EQ(variables[0], 4);
    EXPECT_EQ(variables[1], 4);
    evaluate_expression(variables, "A = 5 6");
    EXPECT_EQ(variables[0], 5);
    evaluate_expression(variables, "apple\t= A * 2");
    EXPECT_EQ(variables[0], 10);

    evaluate_expression(variables, "C = C + 1");
    evaluate_expression(variables, "C = C + 1");
    EXPECT_EQ(variables[2], 2);
}

// The shown field is the rest of the input from the place where evaluation gave up, not the whole
// text.
struct ErrorCase {
    const char* text;
    int code;
    const char* shown;
};

// Where the shown rest begins depends on the error. A misplaced operator is already consumed, so
// "2 + * 3" shows " 3". An unclosed parenthesis shows what follows it, and a division by zero
// starts at the end of the left operand, blanks included. "5 % 0.5" counts as one because the
// divisor is cut to 0.
TEST(Expression, ErrorsShowTheirTexts) {
    const ErrorCase cases[] = {
        {"", 2, ""},
        {"   ", 2, "   "},
        {"#", 2, "#"},
        {"A =", 0, ""},
        {"A = ", 0, ""},
        {"2 + * 3", 0, " 3"},
        {"2---3", 0, "3"},
        {"--1", 0, "1"},
        {"2 + #x", 0, "#x"},
        {")", 0, ""},
        {"2^", 0, ""},
        {"(1+2", 1, "1+2"},
        {"2*(3", 1, "3"},
        {"((1)", 1, "(1)"},
        {"6/0", 3, "/0"},
        {"1 + 6/0", 3, "/0"},
        {"4/(2-2)", 3, "/(2-2)"},
        {"5 % 0.5", 3, " % 0.5"},
        {"1 + (3 / 0)", 3, " / 0)"},
    };
    for (const ErrorCase& c : cases) {
        VariableTable variables{};
        const RunFailure failure = failure_of(variables, c.text);
        EXPECT_EQ(failure.text, expression_message(c.code, c.shown)) << c.text;
        EXPECT_FALSE(failure.clear_screen) << c.text;
    }
}

// Level 1,000 must still work and level 1,001 must fail, with the message showing what follows the
// character that opened it. Carets count as levels because each right operand is evaluated inside
// the one before.
TEST(Expression, NestingIsCappedAtAThousandLevels) {
    VariableTable variables{};
    const std::string deepest = std::string(1000, '(') + "1" + std::string(1000, ')');
    EXPECT_EQ(evaluate_expression(variables, deepest).value, 1);

    const std::string parens = std::string(1001, '(') + "1" + std::string(1001, ')');
    EXPECT_EQ(failure_of(variables, parens).text, expression_message(0, std::string(1, '1').append(1001, ')')));

    std::string carets = "2";
    for (int i = 0; i < 1001; ++i) carets += "^1";
    EXPECT_EQ(failure_of(variables, carets).text, expression_message(0, "1"));

    // A sign and a parenthesis each open a level: the 1,001st is the 501st "-".
    std::string mixed;
    for (int i = 0; i < 600; ++i) mixed += "-(";
    mixed += "1";
    EXPECT_EQ(failure_of(variables, mixed).text, expression_message(0, mixed.substr(1001)));

    // Far deeper than any stack would take: still just the error.
    const std::string huge = std::string(1000000, '(') + "1";
    // A long rest is cut to 4,096 characters and marked with "...", while the 199 characters left
    // in the mixed case are shown whole.
    EXPECT_EQ(failure_of(variables, huge).text, expression_message(0, huge.substr(1001, 4096) + "..."));
}

// The power as it was defined: every step multiplied out.
double power_by_steps(double base, int exponent) {
    // Starting from the base means an exponent of n takes n - 1 multiplications.
    double result = base;
    for (int i = 1; i < exponent; ++i) result = result * base;
    return result;
}

// Comparing bytes tells -0.0 from 0.0 and lets a NaN equal itself, neither of which == does.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A product that has become infinite, zero or NaN stops early: the same
// bits, the sign of zero and of infinity included, for even and odd
// numbers of remaining steps.
TEST(Expression, PowerStopsEarlyWithTheSameResult) {
    // Powers of 2 become infinite at exponent 1024 and those of 0.5 become zero at 1075, so the
    // large exponents go far beyond the stopping point. Bases close to 1 in size never get there
    // and must run every step. Neighbouring even and odd exponents catch a wrong sign for negative
    // bases.
    const double bases[] = {2, -2, 0.5, -0.5, 1e10, -1e10, 1e-10, -1e-10, 0, -0.0, 1, -1, 1.0000001, -0.9999};
    const int exponents[] = {2, 3, 1000, 1001, 32766, 32767};
    for (const double base : bases) {
        for (const int exponent : exponents) {
            VariableTable variables{};
            // Setting the variable directly hands over the exact bits, -0.0 included, without
            // number parsing or a sign in the text.
            variables['B' - 'A'] = base;
            const double got = evaluate_expression(variables, "B^" + std::to_string(exponent)).value;
            const double want = power_by_steps(base, exponent);
            EXPECT_TRUE(same_bits(got, want)) << base << "^" << exponent << ": " << got << " instead of " << want;
        }
    }
}

// 100,000 powers that overflow at once took seconds when every step ran.
TEST(Expression, PowerOfAnOverflowingBaseIsFast) {
    VariableTable variables{};
    const auto start = std::chrono::steady_clock::now();
    double sum = 0;
    // The product is infinite after 1,023 of 32,766 multiplications, so stopping there saves
    // nearly all the work.
    for (int i = 0; i < 100000; ++i) sum += evaluate_expression(variables, "A = 2^32767").value;
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(sum, inf);
    EXPECT_LT(took, std::chrono::seconds(2));
}

struct NumberCase {
    std::string text;
    double value;
    std::size_t length;
};

// An exponent counts only with digits, so "1e+" consumes just the "1". Digits and exponent must be
// weighed together: 1 with 400 zeros is too large alone, but "e-350" brings it to 1e50. Likewise,
// 500 zeros after the point are undone by "e500", giving 0.1.
TEST(DecimalPrefix, ReadsOnlyTheDecimalNumberText) {
    const NumberCase cases[] = {
        {"", 0, 0},
        {"abc", 0, 0},
        {"-", 0, 0},
        {".", 0, 0},
        {"-.e5", 0, 0},
        {"+5", 5, 2},
        {"-.5e1x", -5, 5},
        {"5.", 5, 2},
        {"1e", 1, 1},
        {"1e+", 1, 1},
        {"1E-2", 0.01, 4},
        {"0x10", 0, 1},
        {"inf", 0, 0},
        {"infinity", 0, 0},
        {"nan", 0, 0},
        {"12.5.6", 12.5, 4},
        {"1\t2", 1, 1},
        {"1e999", inf, 5},
        {"-1e999", -inf, 6},
        {"1e99999999999999999999", inf, 22},
        {"1" + std::string(400, '0'), inf, 401},
        {"1" + std::string(400, '0') + "e-350", 1e50, 406},
        {"0." + std::string(500, '0') + "1e500", 0.1, 507},
        {"0e99999", 0, 7},
    };
    for (const NumberCase& c : cases) {
        // No case expects 99, so a length left unwritten, even when there is no number, makes the
        // check fail.
        std::size_t length = 99;
        EXPECT_EQ(parse_decimal_prefix(c.text, length), c.value) << c.text;
        EXPECT_EQ(length, c.length) << c.text;
    }
}

TEST(DecimalPrefix, TinyValuesBecomeSignedZero) {
    std::size_t length = 0;
    const double tiny = parse_decimal_prefix("1e-999", length);
    EXPECT_EQ(tiny, 0.0);
    EXPECT_FALSE(std::signbit(tiny));
    // This is -1e-327, less than half the smallest subnormal, so it rounds to zero but keeps its
    // sign.
    const double negative_tiny = parse_decimal_prefix("-1000e-330", length);
    EXPECT_EQ(negative_tiny, 0.0);
    EXPECT_TRUE(std::signbit(negative_tiny));
    EXPECT_EQ(length, 10u);
    EXPECT_EQ(parse_decimal_prefix("4.9e-324", length), std::numeric_limits<double>::denorm_min());
}

}  // namespace
}  // namespace vorn
