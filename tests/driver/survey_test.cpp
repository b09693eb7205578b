/*
 * Feeds short texts of dots to the counting pass and checks the tallies, the extents, the values
 * found common and the failures. Most tests call count_input on a RunContext, which is built from
 * its options and given an input before the call. The table of failure messages goes through
 * convert instead, because it also looks at the exit status and at whether an output was left. In
 * the last test the input is a real file that grows after it was opened, so that reading it has to
 * fail.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/options.h"
#include "base/run_failure.h"
#include "driver/survey_pass.h"
#include "input/dot_reader.h"
#include "support/run_helpers.h"

namespace vorn {
namespace {

using testing::attach_memory;
using testing::convert;

// The text mixes notes, an assignment, commas, doubled blank lines and a trailing blank line, so
// the counts hold only if none of these is taken for a dot or for an extra cluster.
TEST(CountInput, ClustersOfThreeOneAndTwo) {
    Options opts;
    RunContext ctx{opts};
    std::string out;
    attach_memory(ctx,
                  "; three clusters\n"
                  "\n"
                  "0 0 0 1\n"
                  "; a note inside the cluster\n"
                  "A = 4\n"
                  "1 0 0 1\n"
                  "2, A, 0, 1\n"
                  "\n"
                  "\n"
                  "; two blank lines are one break\n"
                  "\n"
                  "-3 0 0 0.5\n"
                  "\n"
                  "5 0 -7 2\n"
                  "6 0 0 1\n"
                  "\n",
                  out);
    const SurveyResult s = count_input(ctx);
    EXPECT_EQ(s.dot_count, 6);
    // The clusters hold 3, 1 and 2 dots: two of them have more than one dot and one has a single
    // dot.
    EXPECT_EQ(s.union_count, 2);
    EXPECT_EQ(s.single_count, 1);
    // The extents take in the radius, not just the centre: x starts at -3 - 0.5 = -3.5 and ends at
    // 7, reached by both 5 + 2 and 6 + 1. The dot of radius 2 gives y its -2 and z its -7 - 2 =
    // -9, and A = 4 with radius 1 gives y its 5.
    EXPECT_EQ(s.overall_min.x, -3.5);
    EXPECT_EQ(s.overall_max.x, 7);
    EXPECT_EQ(s.overall_min.y, -2);
    EXPECT_EQ(s.overall_max.y, 5);  // the assignment took effect
    EXPECT_EQ(s.overall_min.z, -9);
    EXPECT_EQ(s.overall_max.z, 1);
    EXPECT_FALSE(s.any_common());
    EXPECT_EQ(out, "");

    // The input is back at its start for the writers.
    DotRecord first;
    // Starting from the comment kind shows that the reader set it. One call has to pass the note
    // and the blank line at the top and stop at the first dot.
    LineKind kind = LineKind::comment;
    read_next_dot(ctx.input, kind, first);
    EXPECT_EQ(kind, LineKind::data);
    EXPECT_EQ(first.x, 0);
    EXPECT_EQ(first.r, 1);
}

TEST(CountInput, CommonValuesAcrossClusters) {
    struct Case {
        const char* dots;
        bool x, y, z, r;
    };
    // A value is common only if it is the same throughout the file. The fourth row shows that a
    // difference of 0.0000001 is enough to clear one, and the last that a cleared value stays
    // cleared, although the third dot's x is 1 again.
    const Case cases[] = {
        {"1 2 3 1\n4 2 3 1\n", false, true, true, true},
        {"1 2 3 1\n1 2 3 1\n", true, true, true, true},
        {"1 2 3 1\n\n1 5 3 1\n", true, false, true, true},  // a later cluster clears too
        {"1 2 3 1\n1 2 3 1\n\n1 2 3 1\n1 2 3.0000001 1\n", true, true, false, true},
        {"1 2 3 1\n2 2 3 1\n1 2 3 2\n", false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dots);
        Options opts;
        RunContext ctx{opts};
        std::string out;
        attach_memory(ctx, c.dots, out);
        const SurveyResult s = count_input(ctx);
        EXPECT_EQ(s.common, (std::array<bool, 4>{c.x, c.y, c.z, c.r}));
    }
    // The last dot is the last line of data; the note after it must not disturb the record.
    Options opts;
    RunContext ctx{opts};
    std::string out;
    attach_memory(ctx, "1 2 3 1\n4 5 6 7\n; end\n", out);
    const SurveyResult s = count_input(ctx);
    EXPECT_EQ(s.last_dot.x, 4);
    EXPECT_EQ(s.last_dot.r, 7);
}

// A common value that an exclusion option drops is not common to the
// writers, and vxa drops all four.
TEST(CountInput, ExclusionsApplyOnce) {
    struct Case {
        std::vector<std::string> words;
        std::array<bool, 4> common;
    };
    const Case cases[] = {
        {{}, {true, true, true, true}},
        {{"vxy"}, {true, false, true, true}},
        {{"vxx", "vxr"}, {false, true, true, false}},
        {{"vxa"}, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.words));
        const Options opts = parse_options(c.words);
        RunContext ctx{opts};
        std::string out;
        // Two identical dots make all four values common, so a false in the result can only come
        // from the option words.
        attach_memory(ctx, "1 2 3 1\n1 2 3 1\n", out);
        EXPECT_EQ(count_input(ctx).common, c.common);
    }
}

// The message is compared whole, with its leading and trailing newlines, so a second message
// printed after the first would fail the case as well.
struct FailureCase {
    const char* name;
    std::string dots;
    std::vector<std::string> words;
    std::string message;
};

const std::string lone_tail = "\n          You need at least 2 coordinates in each cluster to use /m\n";

TEST(SurveyFailures, InOrderWithNothingWritten) {
    const FailureCase cases[] = {
        {"no dots at all", "; only notes\nA = 1\n\n\n", {}, "\nVORN ERR: No data found in input file!\n"},
        {"empty file", "", {}, "\nVORN ERR: No data found in input file!\n"},
        {"no dots, with m", "; nothing\n", {"m"}, "\nVORN ERR: No data found in input file!\n"},
        {"one dot", "; one\n1 2 3 1\n\n", {}, "\nVORN ERR: You need at least two sets of coordinates to process\n"},
        {"one dot with m: the lone cluster first", "; one\n1 2 3 1\n\n\n", {"m"},
         "\nVORN ERR: Lone coodinate found at line: 2" + lone_tail},
        {"one dot with m at the end of the file", "1 2 3 1", {"m"},
         "\nVORN ERR: Lone coodinate found at line: 1" + lone_tail},
        {"lone dot on line 5 at the end", "1 1 1 1\n2 2 2 1\n\n; note\n3 3 3 1\n", {"m"},
         "\nVORN ERR: Lone coodinate found at line: 5" + lone_tail},
        {"a comment between the lone dot and the break", "1 1 1 1\n2 2 2 1\n\n3 3 3 1\n; note\n\n4 4 4 1\n5 5 5 1\n",
         {"m"}, "\nVORN ERR: Lone coodinate found at line: 5" + lone_tail},
        {"the lone cluster before a later bad line", "1 1 1 1\n\n2, 2 2 1\n", {"m"},
         "\nVORN ERR: Lone coodinate found at line: 1" + lone_tail},
        {"a bad line before a later lone cluster", "1 1 1 1\n2, 2 2 1\n\n3 3 3 1\n", {"m"},
         "\nVORN ERR: Insufficient commas in this line:\n          2, 2 2 1\n\n"},
        {"radius 0 on the first dot, before the next line", "1 1 1 0\n2, 2 2 1\n", {},
         "\nVORN ERR: Invalid radius value encountered\n"},
        {"negative radius in a later cluster", "1 1 1 1\n2 2 2 1\n\n3 3 3 -1\n", {},
         "\nVORN ERR: Invalid radius value encountered\n"},
        {"m with one cluster and blank lines after it", "1 1 1 1\n2 2 2 1\n\n\n", {"m"},
         "\nVORN ERR: Multi (/m) parameter selected, but no blanks in data\n"},
        {"m: blank lines before the first dot are no break", "\n\n1 1 1 1\n2 2 2 1\n", {"m"},
         "\nVORN ERR: Multi (/m) parameter selected, but no blanks in data\n"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const testing::RunResult r = convert(c.dots, c.words);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.messages, c.message);
        EXPECT_FALSE(r.output_exists) << "a failed run left a file";
    }
}

// The survey reads the whole file before a failure in its lines stands: a
// file that cannot be read is reported as such, wherever it fails.
TEST(SurveyFailures, AnUnreadableFileComesBeforeAnEarlierBadLine) {
    struct Case {
        const char* name;
        std::string dots;
        std::vector<std::string> words;
    };
    // At 8 bytes a line this is 1,600,000 bytes, which puts the first three failures far ahead of
    // the end of the file, while the fourth case has its bad line after them.
    std::string later;
    for (int i = 0; i < 200000; ++i) later += "1 2 3 1\n";
    const Case cases[] = {
        {"a bad line", "2, 2 2 1\n" + later, {}},
        {"a bad radius", "1 1 1 0\n" + later, {}},
        {"a lone cluster", "1 1 1 1\n\n" + later, {"m"}},
        {"a bad last line", later + "1 2\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        const std::string path = dir.file("in.vrn");
        testing::write_file(path, c.dots);
        const Options opts = parse_options(c.words);
        RunContext ctx{opts};
        // The file must be opened before the second write: the test depends on the contents
        // growing behind an input that is already open.
        ASSERT_TRUE(ctx.input.file.open(path));
        // Grown since it was opened: no pass over it can be trusted.
        testing::write_file(path, c.dots + "4 4 4 1\n");
        // This text stands until a RunFailure replaces it, so a survey that returns normally shows
        // up as a mismatch below.
        std::string failure = "<no failure>";
        try {
            static_cast<void>(count_input(ctx));
        } catch (const RunFailure& f) {
            failure = f.text;
        }
        // The four cases share one expected text although each has a different fault in its lines:
        // the reading failure replaces them all.
        EXPECT_EQ(failure, "\nVORN ERR: A problem occurred reading the input file.\n");
    }
}

}  // namespace
}  // namespace vorn
