// The survey's reading warns of what it reads loosely: one warning a line,
// what was read and as what; the dots read stay what they were.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/run_failure.h"
#include "input/dot_reader.h"
#include "input/reading_warnings.h"

namespace vorn {
namespace {

struct Reading {
    std::vector<DotRecord> dots;
    std::vector<std::string> warnings;  // "LINE: text"
    ReadingWarnings log;
    VariableWatch watch;
};

// Every line read once in order, as the survey reads them.
Reading read_all(const std::string& text) {
    Reading reading;
    FileLines source;
    source.file.open_memory(text);
    DotRecord dot;
    for (;;) {
        ++reading.log.line;
        const LineKind kind = read_dot_line(source, dot, reading.log, reading.watch);
        if (kind == LineKind::end_of_input) break;
        if (kind == LineKind::data) reading.dots.push_back(dot);
    }
    for (const LineWarning& w : reading.log.kept()) {
        reading.warnings.push_back(std::to_string(w.line) + ": " + reading.log.describe(w));
    }
    return reading;
}

struct WarnCase {
    std::string lines;
    std::vector<std::string> warnings;
};

TEST(ReadingWarnings, SayWhatEachLooseLineWasReadAs) {
    const WarnCase cases[] = {
        // Clean lines: numbers as written, blanks, notes, CRLF.
        {"1 2 3 4\n-1e-3 .5 +2 4e1 ; a note, with commas\n  1.  2 \t3 4\t\n1 2 3 4\r\n", {}},
        {"R = 0.25\nS = R * 2 ; note\n1.5, 0, -2, R\n(1+1)*2, -S, 3 , 2^3\n", {}},
        {"; 0x10 abc\n\n \t\nA = 1\n", {}},
        // Plain fields by the number they begin with.
        {"abc def ghi 1\n", {"1: 'abc', 'def' and 'ghi' are not numbers; read as 0"}},
        {"1.5.5 2-3 4+4 1\n", {"1: '1.5.5' read as 1.5; '2-3' read as 2; '4+4' read as 4"}},
        {"0x10 inf 2x 1e\n", {"1: 'inf' is not a number; read as 0; '0x10' read as 0; '2x' read as 2; '1e' read as 1"}},
        {"1 2 3 4 9\n", {"1: a fifth field '9' is ignored"}},
        {"1 2 3 4 5 6 ; note\n", {"1: '5 6' after the fourth field is ignored"}},
        {"1 2\t9 3 4\n",
         {"1: '2\\t9' read as 2; a tab does not part the fields of a plain line, a space does"}},
        {std::string("1 2\0x 3 4\n", 10), {"1: '2\\x00x' read as 2"}},
        {"1 2 3 " + std::string(60, '7') + "x\n",
         {"1: '" + std::string(40, '7') + "...' read as 7.777777777777778e+59"}},
        // The comma form: a number's text past its number, text passed over.
        {"1e-3, 0, 0, 1\n", {"1: '1e-3' read as -2"}},
        {"1, 2x, 3 4, (5))\n", {"1: '2x' read as 2; '3 4' read as 3; '(5))' read as 5"}},
        {"R = 0.25x\nA = 1 = 2\n", {"1: 'R = 0.25x' read as R = 0.25", "2: 'A = 1 = 2' read as A = 1"}},
        // Variables before any assignment, and before their first one.
        {"Q, 1, 1, 1\nP, Q, 2x, 1\n",
         {"1: variable Q is read before any assignment; it is 0",
          "2: '2x' read as 2; variables P and Q are read before any assignment; they are 0"}},
        {"; counter\nC = C + 1\n1, C, 1, 1\n",
         {"2: variable C is read before its first assignment, in this line; it is 0 for the header's measures, but "
          "the scene text reads the value C holds by then"}},
        {"1, Q, 1, 1\n\nQ = 2\n1, Q, 1, 1\n",
         {"1: variable Q is read before its first assignment (line 3); it is 0 for the header's measures, but the "
          "scene text reads the value Q holds by then"}},
    };
    for (const WarnCase& c : cases) {
        SCOPED_TRACE(c.lines);
        EXPECT_EQ(read_all(c.lines).warnings, c.warnings);
    }
}

TEST(ReadingWarnings, ReadingIsTheSameWithOrWithout) {
    const std::string text = "abc 2-3 1.5.5 1 9\n1e-3, 2x, Q, 4\nR = 1x\n1 2\t9 3 4\n5, R, 0, 1\n";
    const Reading warned = read_all(text);
    FileLines source;
    source.file.open_memory(text);
    DotRecord dot;
    std::vector<DotRecord> plain;
    for (LineKind kind; (kind = read_dot_line(source, dot)) != LineKind::end_of_input;) {
        if (kind == LineKind::data) plain.push_back(dot);
    }
    ASSERT_EQ(warned.dots.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(warned.dots[i].x, plain[i].x);
        EXPECT_EQ(warned.dots[i].y, plain[i].y);
        EXPECT_EQ(warned.dots[i].z, plain[i].z);
        EXPECT_EQ(warned.dots[i].r, plain[i].r);
    }
    EXPECT_EQ(warned.warnings.size(), 4u);  // all but the last line
}

TEST(ReadingWarnings, AFailingLineWarnsOfNothing) {
    // Loose fields, then a line too short: the failure stands alone.
    Reading reading;
    FileLines source;
    source.file.open_memory("1 2 3 4 5\nabc 1x 2\n");
    DotRecord dot;
    ++reading.log.line;
    read_dot_line(source, dot, reading.log, reading.watch);
    ++reading.log.line;
    EXPECT_THROW(read_dot_line(source, dot, reading.log, reading.watch), RunFailure);
    ASSERT_EQ(reading.log.kept().size(), 1u);
    EXPECT_EQ(reading.log.kept()[0].line, 1);
}

TEST(ReadingWarnings, KeepTheFirstLinesAndCountTheRest) {
    // Every form of loose line counts once kept lines run out.
    const std::vector<std::pair<std::string, std::string>> forms = {
        {"x 0 0 1", "'19x' read as 19"},
        {"\r, 0, 0, 0.5", "'19\\x0d' read as 19"},
        {", Q, 0, 1", "variable Q is read before any assignment; it is 0"},
    };
    for (const auto& [tail, last] : forms) {
        SCOPED_TRACE(tail);
        std::string text;
        for (int i = 0; i < 25; ++i) text += std::to_string(i) + tail + "\n";
        const Reading reading = read_all(text);
        ASSERT_EQ(reading.warnings.size(), ReadingWarnings::kept_lines);
        EXPECT_EQ(reading.warnings.back(), "20: " + last);
        EXPECT_EQ(reading.log.more(), 5);
    }
    std::string text;
    for (int i = 0; i < 25; ++i) text += std::to_string(i) + "x 0 0 1\n";
    const Reading reading = read_all(text);

    // Stretches put together in file order: numbered on, kept and counted
    // as one reading of the whole.
    ReadingWarnings whole;
    whole.append(read_all("1 2 3 4 5\nQ, 1, 1, 1\n").log, 0);
    whole.append(read_all("\nQ = 1\n").log, 2);
    whole.append(reading.log, 4);
    ASSERT_EQ(whole.kept().size(), ReadingWarnings::kept_lines);
    EXPECT_EQ(whole.kept()[1].line, 2);
    EXPECT_EQ(whole.describe(whole.kept()[1]),
              "variable Q is read before its first assignment (line 4); it is 0 for the header's measures, but the "
              "scene text reads the value Q holds by then");
    EXPECT_EQ(whole.kept()[2].line, 5);
    EXPECT_EQ(whole.more(), 7);
}

}  // namespace
}  // namespace vorn
