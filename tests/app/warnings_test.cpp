// Warnings on standard error for input read loosely: one line a line in
// the editor's form, at most twenty, nothing on a clean file, and never a
// byte of the scene or the messages changed.

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/dot_chains.h"
#include "support/run_helpers.h"
#include "support/worked_example.h"

namespace vorn {
namespace {

using testing::convert;
using testing::read_file;

// The same dots, the loose way and written out.
const std::string loose_dots =
    "; loose\nabc 0 0 1\n1.5.5 2-3 4+4 1 9\n\n2, Q, 0, 0.5\n3 1e 0 1 ; note\n0x10 5 5 1\n";
// Line for line the same as loose_dots, with each loose field replaced by the value it is read as:
// '4+4' becomes 4, '1e' becomes 1, Q becomes 0, and the fifth field 9 is dropped.
const std::string clean_dots = "; loose\n0 0 0 1\n1.5 2 4 1\n\n2, 0, 0, 0.5\n3 1 0 1 ; note\n0 5 5 1\n";

TEST(Warnings, NameTheLineWhatWasReadAndAsWhat) {
    const auto loose = convert(loose_dots, {});
    EXPECT_EQ(loose.status, 0);
    EXPECT_EQ(loose.errors,
              "vorn: in.vrn:2: warning: 'abc' is not a number; read as 0\n"
              "vorn: in.vrn:3: warning: '1.5.5' read as 1.5; '2-3' read as 2; '4+4' read as 4; a fifth field '9' "
              "is ignored\n"
              "vorn: in.vrn:5: warning: variable Q is read before any assignment; it is 0\n"
              "vorn: in.vrn:6: warning: '1e' read as 1\n"
              "vorn: in.vrn:7: warning: '0x10' read as 0\n");

    // The scene and the messages are those of the dots written out.
    const auto clean = convert(clean_dots, {});
    EXPECT_EQ(clean.errors, "");
    EXPECT_EQ(loose.messages, clean.messages);
    // Two runs that both wrote no file could compare equal, so the output has to exist before its
    // bytes are compared.
    ASSERT_TRUE(loose.output_exists);
    EXPECT_EQ(loose.output, clean.output);
    // Other option words must not let the loose reading through either: status, output and
    // messages have to match the clean run under each set.
    for (const std::vector<std::string>& words : {std::vector<std::string>{"v", "m"}, {"p", "g", "b"}, {"glb"}}) {
        const auto l = convert(loose_dots, words);
        const auto c = convert(clean_dots, words);
        EXPECT_EQ(l.status, c.status);
        EXPECT_EQ(l.output, c.output);
        EXPECT_EQ(l.messages, c.messages);
        EXPECT_FALSE(l.errors.empty());
    }
}

TEST(Warnings, AtMostTwentyThenTheCount) {
    std::string dots;
    // Line i + 1 starts with the field 'ix', which reads as i, so each of the 31 lines earns
    // exactly one warning.
    for (int i = 0; i < 31; ++i) dots += std::to_string(i) + "x 0 0 1\n";
    const auto result = convert(dots, {});
    EXPECT_EQ(result.status, 0);
    std::string want;
    for (int i = 0; i < 20; ++i) {
        want += "vorn: in.vrn:" + std::to_string(i + 1) + ": warning: '" + std::to_string(i) + "x' read as " +
                std::to_string(i) + "\n";
    }
    // 31 lines less the 20 shown leaves 11. This closing line comes on top of the twenty and names
    // the file without a line number.
    want += "vorn: in.vrn: warning: 11 more lines with warnings\n";
    EXPECT_EQ(result.errors, want);
}

// The words' warnings come first and count in the twenty.
TEST(Warnings, OfTheWordsFirstWithinTheSameTwenty) {
    std::string dots;
    for (int i = 0; i < 25; ++i) dots += std::to_string(i) + "x 0 0 1\n";
    // Two of the words draw a warning, '9bad' after n and 'union' after ts. With 25 loose lines
    // that makes 27 warnings.
    const auto result = convert(dots, {"n", "9bad", "ts", "union"});
    EXPECT_EQ(result.status, 0);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < result.errors.size();) {
        const std::size_t end = result.errors.find('\n', at);
        lines.push_back(result.errors.substr(at, end - at));
        at = end + 1;
    }
    // Twenty warnings and the closing count. The assertion stops the test before the fixed indexes
    // below could run past the end.
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_TRUE(lines[0].starts_with("vorn: option 'n': warning: '9bad'"));
    EXPECT_TRUE(lines[1].starts_with("vorn: option 'ts': warning: 'union'"));
    EXPECT_EQ(lines[2], "vorn: in.vrn:1: warning: '0x' read as 0");
    EXPECT_EQ(lines[19], "vorn: in.vrn:18: warning: '17x' read as 17");
    EXPECT_EQ(lines[20], "vorn: in.vrn: warning: 7 more lines with warnings");
}

TEST(Warnings, ComeBeforeAFailureAndLeaveItsStatus) {
    const auto result = convert("1 2 3 4\n5 6 7 8 extra\n1 2 3\n", {});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.messages, "\nVORN ERR: Insufficient data in this line:\n          1 2 3\n\n");
    EXPECT_EQ(result.errors.substr(0, result.errors.find('\n') + 1),
              "vorn: in.vrn:2: warning: a fifth field 'extra' is ignored\n");
    EXPECT_EQ(result.errors.find("vorn: in.vrn:3: "), result.errors.find('\n') + 1);
}

// Every shipped, generated and fixture file is clean: a run that succeeds
// writes nothing on standard error.
TEST(Warnings, NoneOnCleanFiles) {
    // Unusual but valid forms: CRLF line ends, variables assigned before use, numbers such as .5
    // and +2, and commas inside a note.
    std::vector<std::string> files{testing::worked_example, testing::dot_chain(40, 6, -1, true),
                                   "; crlf\r\n0 0 0 1\r\n1 0 0 1.5 ; note\r\n\r\n3 3 3 1\r\n4 4 4 1\r\n",
                                   "R = 0.25\nS = R * 2\n1, 2, 3, R\n-0.001, .5, +2, S ; note, with, commas\n"};
    for (const char* name : {"helix.vrn", "ring.vrn"}) {
        files.push_back(read_file(std::string(VORN_SOURCE_DIR) + "/examples/" + name));
    }
    testing::TempDir dir;
    const std::string generated = dir.file("gen.vrn");
    // The generator writes to standard output, which the shell redirects into the file. If it
    // fails there is nothing worth reading, so the test stops here.
    ASSERT_EQ(std::system((std::string(VORN_MAKE_DOTS) + " 3000 30 > " + generated).c_str()), 0);
    files.push_back(read_file(generated));
    for (const std::string& dots : files) {
        // An empty text has no line that could draw a warning, so it would prove nothing about
        // clean files.
        ASSERT_FALSE(dots.empty());
        for (const std::vector<std::string>& words : {std::vector<std::string>{}, {"g", "v"}, {"glb"}}) {
            const auto result = convert(dots, words);
            EXPECT_EQ(result.status, 0);
            EXPECT_EQ(result.errors, "");
        }
    }
}

}  // namespace
}  // namespace vorn
