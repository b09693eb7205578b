// The survey over chunks at once gives what the survey in file order
// gives, to the bit, or nothing; and it tells truly whether every
// variable keeps one value wherever it is read.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "chunk_fixture.h"
#include "driver/survey_pass.h"
#include "parallel/chunk_survey.h"
#include "parallel/input_chunks.h"
#include "parallel/work_crew.h"
#include "support/survey_compare.h"

namespace vorn {
namespace {

using testing::DotsFile;
using testing::same_bits;
using testing::shown;

// Each value selects which checks ChunkSurveyCase runs. With `fixed` and `varying` both surveys
// must succeed, and `values_fixed` must then be true or false respectively. With `none` the
// chunked survey must return nothing at every chunk size. With `varying_or_none` it may return
// nothing at some sizes and a survey at others, but a survey it does return must match and report
// `values_fixed` as false.
enum class Expect {
    fixed,            // a survey whose values are fixed
    varying,          // a survey whose values are not
    varying_or_none,  // no survey, or one whose values are not fixed
    none,             // the survey in file order must tell
};

struct SurveyCase {
    const char* name;
    std::string dots;
    Expect expect;
    // Sets the mode on both sides: it adds the word "m" to the options of the survey in file order
    // and is passed straight to survey_in_chunks. The two must agree, or the results would not be
    // comparable.
    bool multi = false;
};

// GoogleTest finds this by argument-dependent lookup, so a failing parameter is printed as its
// case name.
void PrintTo(const SurveyCase& c, std::ostream* os) { *os << c.name; }

// Joins `times` copies of `text`, and gives an empty string for zero. Four copies of the counter
// lines make C read 1, 2, 3 and 4 in turn, so no single value fits every read.
std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// The list is built once, on the first call. Each name becomes part of a test name, so a new case
// needs a unique one made of letters, digits and underscores.
const std::vector<SurveyCase>& survey_cases() {
    static const std::vector<SurveyCase> cases = {
        {"clusters_across_chunk_edges", "0 0 0 1\n1 0 0 1\n2 0 0 1\n\n3 0 0 1\n\n4 1 0 1\n5 1 0 1\n", Expect::fixed},
        {"blank_runs_with_comments",
         "0 0 0 1\n1 1 1 1\n\n; note\n   \n\t\n; another\n\n2 2 2 1\n3 3 3 1\n\n; tail\n\n7 7 7 2\n", Expect::fixed},
        {"leading_and_trailing_blanks", "\n\n; head\n\n0 0 0 1\n\n1 1 1 1\n2 2 2 2\n\n\n", Expect::fixed},
        {"comments_inside_a_cluster", "0 0 0 1\n; in it\n1 1 1 1\n;\n2 2 2 1\n", Expect::fixed},
        {"common_values_all", "1 2 3 1\n1 2 3 1\n\n1 2 3 1\n1 2 3 1\n", Expect::fixed},
        {"common_broken_by_a_late_first_dot", "1 2 3 1\n1 2 3 1\n1 2 3 1\n\n1 2 9 1\n1 2 3 1\n", Expect::fixed},
        {"common_broken_by_the_last_dot", "1 2 3 1\n1 2 3 1\n1 2 3 1\n1 2 3 1\n1 2 3 1.5\n", Expect::fixed},
        // -0 equals 0 for the common values, and the last dot keeps its sign.
        {"signed_zeros", "-0 0 -0 1\n0 -0 0 1\n\n-0, -0, 0, 1\n0 0 -0 1\n-0 -0 -0 1\n", Expect::fixed},
        {"extents_from_every_chunk", "5 0 0 1\n-3 0 0 0.5\n\n2 9 0 3\n2 -9 4 1\n\n1 1 -8 2\n", Expect::fixed},
        {"assignments_at_the_top", "R = 0.5\nX = 2 * R\n\n0, X, 0, R\n1, X, 0, R\n\n2, X, R, R\n", Expect::fixed},
        {"assignment_in_the_middle_read_later",
         "0 0 0 1\n1 1 1 1\n\n2 2 2 1\nA = 7\n3, A, 0, 1\n\n4, A, A, 1\n5, 0, 0, A / 7\n", Expect::fixed},
        {"same_value_assigned_again", "A = 2\n0, A, 0, 1\nA = 2\n1, A, 0, 1\nA = 4 / 2\n2, A, 0, 1\n",
         Expect::fixed},
        {"crlf_lines", "R = 1\r\n0, 0, 0, R\r\n\r\n1 1 1 1\r\n2 2 2 1\r\n", Expect::fixed},
        {"no_final_line_break", "0 0 0 1\n1 1 1 1\n\n2 2 2 1", Expect::fixed},
        {"byte_order_mark", "\xEF\xBB\xBF" "0 0 0 1\n1 1 1 1\n2 2 2 1\n", Expect::fixed},
        {"read_before_its_first_assignment", "0, B, 0, 1\n1 1 1 1\n\nB = 3\n2, B, 0, 1\n3, B, 0, 1\n",
         Expect::varying},
        {"two_values", "A = 1\n0, A, 0, 1\n1 1 1 1\nA = 2\n2, A, 0, 1\n3, A, 0, 1\n", Expect::varying},
        // The second value and the return to the first within chunks; the
        // dot between reads the second.
        {"two_values_in_one_chunk", "A = 1\nA = 2\n0, A, 0, 1\n1 1 1 1\nA = 1\n1, A, 0, 1\n", Expect::varying},
        {"counter_short", repeated("C = C + 1\n1, C, 0, 1\n", 4), Expect::varying_or_none},
        {"counter_long", repeated("C = C + 1\n1, C, 0, 1\n\n", 30), Expect::varying_or_none},
        // Read once, on its own line, before it stores: the writer pass
        // reads it again and stores another value.
        {"self_increment_once", "A = A + 1\n0, 0, 0, A\n1, 0, 0, A\n\n2, 0, 0, A\n3, 0, 0, A\n", Expect::varying},
        {"self_reference_of_another_sum", "B = 1\nA = B + A\n0, A, 0, 1\n1, A, 0, 1\n2, A, 0, 1\n",
         Expect::varying},
        {"bad_line_late", "0 0 0 1\n1 1 1 1\n2 2 2 1\n3 3 3 1\n1 1 1\n4 4 4 1\n", Expect::none},
        {"bad_expression_late", "0 0 0 1\n1 1 1 1\n2 2 2 1\n2, 1 / 0, 1, 1\n", Expect::none},
        {"radius_zero_at_six_places", "0 0 0 1\n1 1 1 1\n2 2 2 0.0000001\n", Expect::none},
        {"no_data", "; nothing\n\n; here\n", Expect::none},
        {"one_dot", "; one\n\n0 0 0 1\n\n", Expect::none},
        {"multi_fine", "0 0 0 1\n1 1 1 1\n\n; two\n\n2 2 2 1\n3 3 3 1\n", Expect::fixed, true},
        {"multi_lone_dot", "0 0 0 1\n1 1 1 1\n\n5 5 5 1\n\n7 7 7 1\n8 8 8 1\n", Expect::none, true},
        {"multi_lone_dot_last", "0 0 0 1\n1 1 1 1\n\n5 5 5 1\n", Expect::none, true},
        {"multi_one_cluster", "0 0 0 1\n1 1 1 1\n2 2 2 1\n", Expect::none, true},
        {"multi_trailing_blank_only", "0 0 0 1\n1 1 1 1\n\n\n", Expect::none, true},
    };
    return cases;
}

// `values` means something only when `result` is set; after a failure it stays all zeros.
struct InOrder {
    std::optional<SurveyResult> result;  // nothing: it failed
    VariableTable values{};
};

// Runs count_input on a fresh context, so no variable carries over from another case. The "in.vrn"
// in the words only satisfies the option parser; the bytes come from the temporary file opened
// below.
InOrder survey_in_order(const SurveyCase& c) {
    std::vector<std::string> words{"i", "in.vrn"};
    if (c.multi) words.push_back("m");
    const Options options = parse_options(words);
    RunContext ctx(options);
    DotsFile input(c.dots);
    ctx.input.file.open(input.path);
    InOrder in_order;
    // The variables are copied only once count_input has returned. A RunFailure leaves `result`
    // empty, which the caller takes as failure; any other exception goes on to the test.
    try {
        in_order.result = count_input(ctx);
        in_order.values = ctx.input.variables;
    } catch (const RunFailure&) {
    }
    return in_order;
}

class ChunkSurveyCase : public ::testing::TestWithParam<SurveyCase> {};

TEST_P(ChunkSurveyCase, EqualsTheSurveyInFileOrder) {
    const SurveyCase& c = GetParam();
    const InOrder want = survey_in_order(c);
    // Guards the table itself: a case marked `fixed` or `varying` whose input fails in file order
    // is a mistake in the case, and would otherwise show up as a fault of the chunks.
    if (c.expect != Expect::none && c.expect != Expect::varying_or_none) {
        ASSERT_TRUE(want.result.has_value()) << "the case is meant to succeed";
    }
    DotsFile input(c.dots);
    WorkCrew crew(3);
    std::vector<std::uint64_t> chunk_sizes;
    // A line such as "0 0 0 1\n" has 8 bytes, so these sizes run from below a line's length,
    // through exactly one line, to two lines.
    for (std::uint64_t bytes = 1; bytes <= 16; ++bytes) chunk_sizes.push_back(bytes);
    chunk_sizes.push_back(4096);  // one chunk for all
    for (const std::uint64_t chunk_bytes : chunk_sizes) {
        SCOPED_TRACE(shown(c.dots) + " cut every " + std::to_string(chunk_bytes));
        const InputChunks chunks = cut_input(input.file, chunk_bytes, crew);
        // The same crew and open file serve every chunk size, while the chunks are cut anew each
        // time.
        const std::optional<ChunkSurvey> got = survey_in_chunks(input.file, chunks, 6, c.multi, crew);
        // Nothing is left to compare here, and `continue` keeps the code below from reading an
        // empty optional.
        if (c.expect == Expect::none) {
            EXPECT_FALSE(got.has_value());
            continue;
        }
        // Only a missing survey ends the check early; one that is present goes through all the
        // comparisons below.
        if (c.expect == Expect::varying_or_none && !got) continue;
        ASSERT_TRUE(got.has_value());
        // For `varying_or_none` this is the first check that the survey in file order succeeded,
        // and it must come before `want.result` is dereferenced.
        ASSERT_TRUE(want.result.has_value()) << "a survey where the survey in file order fails";
        testing::expect_same_survey(got->result, *want.result);
        for (std::size_t v = 0; v < want.values.size(); ++v) {
            // Comparing bits tells -0 from 0, which == would not. Index 0 is variable A, so the
            // message names the letter.
            EXPECT_TRUE(same_bits(got->values[v], want.values[v])) << char('A' + v);
        }
        // `varying` and `varying_or_none` both demand false here.
        EXPECT_EQ(got->values_fixed, c.expect == Expect::fixed);
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, ChunkSurveyCase, ::testing::ValuesIn(survey_cases()),
                         [](const ::testing::TestParamInfo<SurveyCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorn
