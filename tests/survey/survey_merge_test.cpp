// The survey's one set of rules: the input cut into stretches anywhere at
// line starts, each read on its own from what the stretches before it
// leave and put together in file order, tells what the whole file read as
// one stretch tells.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/file_lines.h"
#include "support/run_helpers.h"
#include "support/survey_compare.h"
#include "survey/survey_merge.h"
#include "survey/survey_part.h"

namespace vorn {
namespace {

struct Input {
    const char* name;
    std::string dots;
    bool multi = false;
};

const Input inputs[] = {
    {"clusters", "0 0 0 1\n1 0 0 1\n2 0 0 1\n\n3 0 0 1\n\n\n; note\n4 1 0 1\n5 1 0 1\n"},
    {"blank_runs", "\n\n; head\n0 0 0 1\n\n1 1 1 1\n2 2 2 2\n\n; in a break\n\n7 7 7 2\n\n\n"},
    {"common_values", "1 2 3 1\n1 2 3 1\n\n1 2 -0 1\n-0, 2, 3, 1\n"},
    {"extents_and_zeros", "5 0 0 1\n-3 0 -0 0.5\n\n2 9 0 3\n2 -9 4 1\n-0 -0 -0 2\n"},
    {"variables", "R = 0.5\n0, 0, 0, R\nA = 7\n1, A, 0, R\n\n2, A, B, R\nA = 7\n3, 0, 0, A / 7\n"},
    {"changing_values", "C = C + 1\n1, C, 0, 1\nC = C + 1\n2, C, 0, 1\n\nC = C + 1\n3, C, 0, 1\n"},
    {"loose_lines", "1 2 3 4 5\n1.5.5 2 3 1\n0, B, 0, 1\n2x, 1, 1, 1\n\n3 3 3 3 ; fine\n"},
    {"no_data", "; nothing\n\n; here\n"},
    {"one_dot", "; one\n\n0 0 0 1\n\n"},
    {"multi_fine", "0 0 0 1\n1 1 1 1\n\n; two\n\n2 2 2 1\n3 3 3 1\n", true},
    {"multi_lone_last", "0 0 0 1\n1 1 1 1\n\n5 5 5 1\n", true},
    {"multi_one_cluster", "0 0 0 1\n1 1 1 1\n2 2 2 1\n\n\n", true},
};

// Reads the stretches that start at `cuts` (the first at 0) one after
// another, each from what the ones before leave, and merges them.
SurveyMerge survey_cut(const InputFile& whole, const std::vector<std::uint64_t>& cuts, std::uint64_t size,
                       bool multi) {
    std::vector<SurveyPart> parts(cuts.size());
    SurveySeed seed;
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        FileLines lines;
        EXPECT_TRUE(lines.file.open_stretch(whole, cuts[i], i + 1 < cuts.size() ? cuts[i + 1] : size));
        survey_stretch(lines, seed, StretchRules{multi, i == 0, nullptr}, parts[i]);
        EXPECT_FALSE(parts[i].lone);
        seed = seed_after(seed, parts[i]);
    }
    return merge_parts(parts, multi);
}

std::string warning_lines(const ReadingWarnings& warnings) {
    std::string text;
    for (const LineWarning& w : warnings.kept()) text += std::to_string(w.line) + ": " + warnings.describe(w) + "\n";
    return text + std::to_string(warnings.more()) + " more";
}

TEST(SurveyMerge, StretchesCutAnywhereTellWhatTheWholeFileTells) {
    for (const Input& input : inputs) {
        testing::TempDir dir;
        const std::string path = dir.file("in.vrn");
        testing::write_file(path, input.dots);
        InputFile whole;
        ASSERT_TRUE(whole.open(path));
        const SurveyMerge want = survey_cut(whole, {0}, input.dots.size(), input.multi);
        std::vector<std::uint64_t> starts;
        for (std::size_t at = 1; at < input.dots.size(); ++at) {
            if (input.dots[at - 1] == '\n') starts.push_back(at);
        }
        std::vector<std::vector<std::uint64_t>> cuts;
        for (const std::uint64_t a : starts) {
            cuts.push_back({0, a});
            for (const std::uint64_t b : starts) {
                if (b > a) cuts.push_back({0, a, b});
            }
        }
        for (const std::vector<std::uint64_t>& cut : cuts) {
            SCOPED_TRACE(std::string(input.name) + " cut at " + ::testing::PrintToString(cut));
            const SurveyMerge got = survey_cut(whole, cut, input.dots.size(), input.multi);
            ASSERT_EQ(got.verdict, want.verdict);
            testing::expect_same_survey(got.result, want.result);
            EXPECT_EQ(got.lines, want.lines);
            EXPECT_EQ(got.values, want.values);
            EXPECT_EQ(got.values_fixed, want.values_fixed);
            EXPECT_EQ(warning_lines(got.warnings), warning_lines(want.warnings));
        }
    }
}

// What the whole file tells, by the rules the survey in file order reports.
TEST(SurveyMerge, VerdictsOfTheWholeFile) {
    const struct {
        const char* dots;
        bool multi;
        SurveyMerge::Verdict verdict;
        std::int64_t dots_counted, unions, singles;
        bool fixed;
    } cases[] = {
        {"0 0 0 1\n1 1 1 1\n\n2 2 2 1\n", false, SurveyMerge::Verdict::ok, 3, 1, 1, true},
        {"; nothing\n\n", false, SurveyMerge::Verdict::no_data, 0, 0, 0, true},
        {"\n0 0 0 1\n\n", false, SurveyMerge::Verdict::too_few, 1, 0, 1, true},
        {"; x\n0 0 0 1\n", true, SurveyMerge::Verdict::lone_last, 1, 0, 1, true},
        {"0 0 0 1\n1 1 1 1\n\n\n", true, SurveyMerge::Verdict::no_blanks, 2, 1, 0, true},
        {"0 0 0 1\n1 1 1 1\n\n2 2 2 1\n", true, SurveyMerge::Verdict::lone_last, 3, 1, 1, true},
        {"A = 1\n0, A, 0, 1\nA = 2\n1, A, 0, 1\n", false, SurveyMerge::Verdict::ok, 2, 1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dots);
        testing::TempDir dir;
        testing::write_file(dir.file("in.vrn"), c.dots);
        InputFile whole;
        ASSERT_TRUE(whole.open(dir.file("in.vrn")));
        const SurveyMerge got = survey_cut(whole, {0}, std::string(c.dots).size(), c.multi);
        EXPECT_EQ(got.verdict, c.verdict);
        EXPECT_EQ(got.result.dot_count, c.dots_counted);
        EXPECT_EQ(got.result.union_count, c.unions);
        EXPECT_EQ(got.result.single_count, c.singles);
        EXPECT_EQ(got.values_fixed, c.fixed);
    }
}

// Under m, a cluster of one dot ended by a blank line stops the reading:
// the survey in file order reports it there, before any later line.
TEST(SurveyPart, AloneDotUnderMultiStopsTheReadingAtItsBlankLine) {
    testing::TempDir dir;
    const std::string dots = "0 0 0 1\n1 1 1 1\n\n; x\n5 5 5 1\n; y\n\n1 1 1\n";
    testing::write_file(dir.file("in.vrn"), dots);
    FileLines lines;
    ASSERT_TRUE(lines.file.open(dir.file("in.vrn")));
    SurveyPart part;
    survey_stretch(lines, SurveySeed{}, StretchRules{true, true, nullptr}, part);
    EXPECT_TRUE(part.lone);
    EXPECT_EQ(part.lone_line, 6);  // the line before the blank one
    EXPECT_EQ(part.lone_offset, dots.find("5 5 5"));
    // Without m the short line at the end fails.
    FileLines again;
    ASSERT_TRUE(again.file.open(dir.file("in.vrn")));
    SurveyPart other;
    EXPECT_ANY_THROW(survey_stretch(again, SurveySeed{}, StretchRules{false, true, nullptr}, other));
    EXPECT_EQ(other.dots, 3);
}

}  // namespace
}  // namespace vorn
