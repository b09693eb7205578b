#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <random>
#include <string>

#include "base/run_failure.h"
#include "input/dot_reader.h"
#include "input/expression.h"
#include "support/run_helpers.h"

namespace vorn {
namespace {

using testing::TempDir;
using testing::write_file;

std::uint64_t bits_of(double v) { return std::bit_cast<std::uint64_t>(v); }

// The standard conversion of a whole text that is one number in range.
double standard_value(const std::string& text) {
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(result.ec, std::errc()) << text;
    EXPECT_EQ(result.ptr, text.data() + text.size()) << text;
    return value;
}

void expect_standard(const std::string& text) {
    std::size_t length = 0;
    const double got = parse_decimal_prefix(text, length);
    EXPECT_EQ(bits_of(got), bits_of(standard_value(text))) << text;
    EXPECT_EQ(length, text.size()) << text;
}

TEST(DecimalPrefix, EdgesOfTheExactPathGiveTheStandardValue) {
    // 2^53 and its neighbours, 19 and 20 digits, decimal exponents at and
    // just beyond 22, zeros with any exponent.
    const char* const texts[] = {
        "9007199254740991", "9007199254740992", "9007199254740993", "9007199254740993e-22",
        "9007199254740992e22", "9007199254740992e23", "9007199254740993e22", "1e22", "1e23", "1e-22",
        "1e-23", "123456789e-30", "9999999999999999999", "10000000000000000000", "1234567890123456789e-5",
        "0.1", "0.2", "0.3", "-0.7", "3.141592653589793", "2.718281828459045e-5", "-0", "-0.0e-999",
        "0e22", "00000000000000000000000000.5", "0.00000000000000000000001", "4.9406564584124654e-324",
        "2.2250738585072011e-308", "1.7976931348623157e308", "5e-324", "123.456E+2", "-1.5e-0",
    };
    for (const char* text : texts) expect_standard(text);
}

TEST(DecimalPrefix, GeneratedNumberTextsGiveTheStandardValue) {
    std::mt19937_64 rng(5);
    for (int i = 0; i < 200000; ++i) {
        std::string text = rng() % 3 == 0 ? "-" : "";
        const int digits = 1 + static_cast<int>(rng() % 22);
        const int point = static_cast<int>(rng() % (digits + 2));
        for (int d = 0; d < digits; ++d) {
            if (d == point) text += '.';
            text += static_cast<char>('0' + rng() % 10);
        }
        if (rng() % 3 == 0) {
            text += 'e';
            text += std::to_string(static_cast<int>(rng() % 61) - 30);
        }
        expect_standard(text);
        if (HasFailure()) return;
    }
}

TEST(Expression, ShortFieldsEvaluateLikeTheWholeGrammar) {
    // One number or variable, with blanks and a sign, against the same text
    // in parentheses, which goes through every level of the grammar.
    VariableTable variables{};
    variables['R' - 'A'] = 0.25;
    variables['X' - 'A'] = -3;
    const char* const fields[] = {"5", " 5 ", "\t-5", "- 5", "+5", "-0", " -.5e1", "2x", "1e", "R", " r ",
                                  "-R", "+ x", "Rx", "1.5.5", "-0.0", "12e-3 "};
    for (const char* field : fields) {
        const ExpressionValue direct = evaluate_expression(variables, field);
        const ExpressionValue grouped = evaluate_expression(variables, std::string("(") + field + ")");
        EXPECT_EQ(bits_of(direct.value), bits_of(grouped.value)) << field;
        EXPECT_FALSE(direct.assigned) << field;
    }
    EXPECT_TRUE(evaluate_expression(variables, "R = 2").assigned);
    EXPECT_EQ(variables['R' - 'A'], 2);
}

// The text that evaluate_expression gives: its value's bits and the
// variables read, or the failure's text.
std::string outcome(VariableTable& variables, const std::string& text) {
    try {
        const ExpressionValue v = evaluate_expression(variables, text);
        return std::to_string(bits_of(v.value)) + " reads " + std::to_string(v.reads);
    } catch (const RunFailure& failure) {
        return "failed";
    }
}

TEST(Expression, SumsOfProductsEvaluateLikeTheWholeGrammar) {
    // Generated sums of products of signed numbers and variables, with
    // blanks and tabs anywhere between tokens, against the same text in
    // parentheses, which goes through every level of the grammar. Zeros
    // make some divisions fail, which both must report.
    VariableTable variables{};
    for (int i = 0; i < 26; ++i) variables[static_cast<std::size_t>(i)] = (i - 9) * 0.37;
    variables['Z' - 'A'] = 0.0;
    const char* const operands[] = {"0",   "1",    "2.5", ".5",  "1e3",  "7E-2", "1e",   "3x",
                                    "0.1", "1e400", "A",   "b",  "Rq",   "Z",    "1.5.5", "123456789012345678901"};
    const char* const operators[] = {"+", "-", "*", "/"};
    const char* const blanks[] = {"", " ", "\t", "  "};
    std::mt19937_64 rng(11);
    for (int i = 0; i < 100000; ++i) {
        std::string text;
        const int count = 1 + static_cast<int>(rng() % 6);
        for (int k = 0; k < count; ++k) {
            if (k > 0) text += std::string(blanks[rng() % 4]) + operators[rng() % 4];
            text += blanks[rng() % 4];
            if (rng() % 4 == 0) text += std::string(rng() % 2 ? "-" : "+") + blanks[rng() % 4];
            text += operands[rng() % 16];
        }
        text += blanks[rng() % 4];
        ASSERT_EQ(outcome(variables, text), outcome(variables, "(" + text + ")")) << text;
    }
}

struct Reader {
    explicit Reader(const std::string& dots) { source.file.open_memory(dots); }
    LineKind read() { return read_dot_line(source, dot); }
    FileLines source;
    DotRecord dot;
};

TEST(RememberedLines, LookAheadsServeThePlainFormButRunTheRestAgain) {
    Reader reader("1 2 3 4\nA = A + 1\n; note\n5 6 7 8 ; note\n9, 9, A, 1\n\n");
    for (int pass = 1; pass <= 2; ++pass) {
        EXPECT_EQ(reader.read(), LineKind::data);
        // Each look-ahead passes over the assignment and performs it.
        for (int peek = 0; peek < 3; ++peek) EXPECT_EQ(peek_for_data(reader.source), LineKind::data);
        EXPECT_EQ(reader.dot.x, 1);
        EXPECT_EQ(reader.read(), LineKind::assignment);
        EXPECT_EQ(reader.source.variables[0], pass * 4);
        EXPECT_EQ(reader.read(), LineKind::comment);
        const std::uint64_t before = reader.source.file.position();
        EXPECT_TRUE(peek_for_data(reader.source) == LineKind::data);
        EXPECT_EQ(reader.read(), LineKind::data);
        EXPECT_EQ(reader.dot.x, 5);
        EXPECT_EQ(reader.dot.r, 8);
        EXPECT_GT(reader.source.file.position(), before);
        // The comma form reads the variables as they are now.
        const InputMark comma_line = reader.source.mark();
        EXPECT_EQ(reader.read(), LineKind::data);
        EXPECT_EQ(reader.dot.z, pass * 4);
        reader.source.variables[0] = 100;
        reader.source.go_to(comma_line);
        EXPECT_EQ(reader.read(), LineKind::data);
        EXPECT_EQ(reader.dot.z, 100);
        reader.source.variables[0] = pass * 4;
        EXPECT_EQ(reader.read(), LineKind::blank);
        EXPECT_EQ(reader.read(), LineKind::end_of_input);
        reader.source.rewind();
    }
}

TEST(RememberedLines, ForgottenWhenTheFileIsReadAgainFromDisk) {
    // The first lines are read and remembered; the reader then jumps far
    // past the buffer, a line changes on disk, and after a jump back the
    // file is read again: what it says now counts.
    TempDir dir;
    std::string text = "1 1 1 1\n3 3 3 3\n";
    while (text.size() < (std::size_t{3} << 20)) text += "2 2 2 2 ; padding to leave the buffer behind\n";
    const std::string path = dir.file("dots.vrn");
    write_file(path, text);
    Options opts;
    RunContext ctx{opts};
    ASSERT_TRUE(ctx.input.file.open(path));
    DotRecord dot;
    ASSERT_EQ(read_dot_line(ctx.input, dot), LineKind::data);
    ASSERT_EQ(read_dot_line(ctx.input, dot), LineKind::data);
    EXPECT_EQ(dot.x, 3);
    ctx.input.file.set_position(text.find('\n', text.size() / 2) + 1);
    ASSERT_EQ(read_dot_line(ctx.input, dot), LineKind::data);
    EXPECT_EQ(dot.x, 2);
    {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(8);
        file.write("7", 1);
    }
    ctx.input.file.set_position(0);
    ASSERT_EQ(read_dot_line(ctx.input, dot), LineKind::data);
    EXPECT_EQ(dot.x, 1);
    ASSERT_EQ(read_dot_line(ctx.input, dot), LineKind::data);
    EXPECT_EQ(dot.x, 7);
}

}  // namespace
}  // namespace vorn
