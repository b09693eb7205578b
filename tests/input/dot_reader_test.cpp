/*
 * Gives short texts to the line reader from memory and compares the kind of each line, the four
 * numbers of a data line, or the exact text of the failure. A Reader pairs one source with one
 * record, and each read takes the next line of that source and may fill the record. The variables
 * belong to the source, not to a position in it, so going back in the text does not undo an
 * assignment. The later tests build on this: they go back by marks and rewinds, look ahead, and
 * run the loops that skip lines, checking which line comes next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/run_failure.h"
#include "input/dot_reader.h"
#include "support/run_helpers.h"

namespace vorn {
namespace {

using testing::attach_memory;

// A run context reading `dots` from memory.
struct Reader {
    explicit Reader(const std::string& dots) { source.file.open_memory(dots); }
    // The same record goes into each read, so after a line that is not data it still holds what
    // was there before.
    LineKind read() { return read_dot_line(source, dot); }
    FileLines source;
    DotRecord dot;
};

// Catches RunFailure alone; another exception passes through and fails the test. The text for the
// normal return lets one comparison cover both outcomes, as the radius table does.
std::string failure_of(const std::function<void()>& action) {
    try {
        action();
    } catch (const RunFailure& failure) {
        return failure.text;
    }
    return "<no failure>";
}

// The echoed line normally brings its own newline, so the message ends in two: "1 2 3\n" is shown
// after ten spaces and followed by an empty line. A last line without a newline ends in just one.
std::string line_message(const std::string& message, const std::string& shown) {
    return "\nVORN ERR: " + message + "\n          " + shown + "\n";
}

// The offset just after the first `lines` lines of `text`.
std::uint64_t offset_after_lines(const std::string& text, int lines) {
    // Each step moves to the byte after the next newline: in "; c\nA = 1\n\n" the offsets are 4,
    // 10 and 11. The text must hold at least that many newlines, since a failed search gives npos,
    // and adding 1 wraps it to 0.
    std::size_t offset = 0;
    for (int i = 0; i < lines; ++i) offset = text.find('\n', offset) + 1;
    return offset;
}

// Unlike the messages built by line_message, this one does not echo the line.
const std::string radius_message = "\nVORN ERR: Invalid radius value encountered\n";

struct KindCase {
    std::string line;
    LineKind kind;
    DotRecord dot;  // for a data line
};

TEST(ReadDotLine, ClassifiesAndReadsEachLine) {
    // A radius of -9 would be refused, so no line can produce this record. Finding it unchanged
    // proves that a blank, comment or assignment line writes nothing.
    const DotRecord none{-9, -9, -9, -9};
    // Without commas, fields are split at spaces only: in "\t1 2\t9 3 4" the second field is
    // "2\t9" and reads as 2. A field gives the number it starts with, or 0, so "AB = 3 1" is data
    // with 0, 0, 3, 1. With commas, fields are expressions, and the unset B counts as 0. Strings
    // with a zero byte inside need their length given, or they would be cut there.
    const KindCase cases[] = {
        {"\n", LineKind::blank, none},
        {" \t \n", LineKind::blank, none},
        {"\r\n", LineKind::blank, none},
        {"; 1, 2\n", LineKind::comment, none},
        {" \t;1 2 3 4\n", LineKind::comment, none},
        {"R = 0.25\n", LineKind::assignment, none},
        {"R\t=2 ; note\n", LineKind::assignment, none},
        {"0 0 0 0.5\n", LineKind::data, {0, 0, 0, 0.5}},
        {"1.5, 0, -2, 4\n", LineKind::data, {1.5, 0, -2, 4}},
        {" (1+1)*2,B,  -3 ,2^3 ; note, with, commas\n", LineKind::data, {4, 0, -3, 8}},
        {"3 3 3 1 ; trailing note\n", LineKind::data, {3, 3, 3, 1}},
        {"1 2 3 4;a,b,c,d,e\n", LineKind::data, {1, 2, 3, 4}},
        {"1 2 3 4 5 6\n", LineKind::data, {1, 2, 3, 4}},
        {"  1    2 \t3 4\n", LineKind::data, {1, 2, 3, 4}},
        {"\t1 2\t9 3 4\n", LineKind::data, {1, 2, 3, 4}},
        {"A 2 3 4\n", LineKind::data, {0, 2, 3, 4}},
        {"AB = 3 1\n", LineKind::data, {0, 0, 3, 1}},
        {"0x10 inf nan 1e\n", LineKind::data, {0, 0, 0, 1}},
        {"+5 -.5 1e2 2x\n", LineKind::data, {5, -0.5, 100, 2}},
        {"1 2 3 4\r\n", LineKind::data, {1, 2, 3, 4}},
        {"1, 2, 3, 4\r\n", LineKind::data, {1, 2, 3, 4}},
        {"1 2 3 4", LineKind::data, {1, 2, 3, 4}},
        {"1 2 3 4\r", LineKind::data, {1, 2, 3, 4}},
        {std::string("1 2\0x 3 4\n", 10), LineKind::data, {1, 2, 3, 4}},
        {std::string("\0 2 3 4\n", 8), LineKind::data, {0, 2, 3, 4}},
        {std::string("1 2 3 4\xff\x80\n"), LineKind::data, {1, 2, 3, 4}},
        {std::string("; \0 \xff\n", 6), LineKind::comment, none},
    };
    for (const KindCase& c : cases) {
        Reader reader(c.line);
        reader.dot = none;
        EXPECT_EQ(reader.read(), c.kind) << c.line;
        EXPECT_EQ(reader.dot.x, c.dot.x) << c.line;
        EXPECT_EQ(reader.dot.y, c.dot.y) << c.line;
        EXPECT_EQ(reader.dot.z, c.dot.z) << c.line;
        EXPECT_EQ(reader.dot.r, c.dot.r) << c.line;
        EXPECT_EQ(reader.read(), LineKind::end_of_input) << c.line;
        // The end is reported again on a further read, so a loop may ask once more without harm.
        EXPECT_EQ(reader.read(), LineKind::end_of_input) << c.line;
    }
}

// Q becomes 0.25 * 4 = 1, so "r + q" gives 1.25: inside an expression a lower-case letter names
// the same variable.
TEST(ReadDotLine, AssignmentsUseTheVariablesOfTheRun) {
    Reader reader("R = 0.25\nb = 1\nQ=R*4;note\n1.5, 0, -2, R\n1, r + q, 3, 2\n");
    EXPECT_EQ(reader.read(), LineKind::assignment);
    EXPECT_EQ(reader.source.variables['R' - 'A'], 0.25);
    // A lower-case letter opens no assignment: that line is data.
    EXPECT_EQ(failure_of([&] { reader.read(); }), line_message("Insufficient data in this line:", "b = 1\n"));
    // The refused line has been consumed, so reading goes on with the line after it.
    EXPECT_EQ(reader.read(), LineKind::assignment);
    EXPECT_EQ(reader.source.variables['Q' - 'A'], 1);
    EXPECT_EQ(reader.read(), LineKind::data);
    EXPECT_EQ(reader.dot.r, 0.25);
    EXPECT_EQ(reader.read(), LineKind::data);
    EXPECT_EQ(reader.dot.y, 1.25);
}

struct RejectCase {
    std::string line;
    std::string message;  // the whole text on standard output
};

// Each text fails on its first read, and the whole message is compared, including how the line is
// echoed: leading blanks are dropped, and a carriage return at the end shows as a newline even
// where the file had none.
TEST(ReadDotLine, RejectsMalformedLines) {
    // Commas in a note do not count: "1,2,3 4 ; a, b" has three in all but only two before the
    // semicolon, so it is refused.
    const std::string commas1 = "Insufficient commas in this line:";
    const std::string commas4 = "Too many commas in this line:";
    const std::string data = "Insufficient data in this line:";
    const std::string assign = "Invalid variable assignment in this line:";
    const std::string range = "Number out of range in this line:";
    // Close neighbours differ here. "1 2 3" lacks a field, while "1 2 3 " has an empty fourth one
    // that reads as 0 and fails as a radius. A plain "nan" also reads as 0, but 1e999-1e999 is
    // computed and is out of range.
    const RejectCase cases[] = {
        {"1, 2 3 4\n", line_message(commas1, "1, 2 3 4\n")},
        {"  \t1,2,3 4 ; a, b\n", line_message(commas1, "1,2,3 4 ; a, b\n")},
        {"1,2,3,4,5\n", line_message(commas4, "1,2,3,4,5\n")},
        {"1,2,3,4,,,,\n", line_message(commas4, "1,2,3,4,,,,\n")},
        {"1 2 3\n", line_message(data, "1 2 3\n")},
        {"1 2 3", line_message(data, "1 2 3")},
        {"1 2 3\r\n", line_message(data, "1 2 3\n")},
        {"1 2 3\r", line_message(data, "1 2 3\n")},
        {"1 2;3 4\n", line_message(data, "1 2;3 4\n")},
        {"1 2 3; 4\n", line_message(data, "1 2 3; 4\n")},
        {"1\t2\t3\t4\n", line_message(data, "1\t2\t3\t4\n")},
        {"a = 5\n", line_message(data, "a = 5\n")},
        {"1, B=2, 3, 4\n", line_message(assign, "1, B=2, 3, 4\n")},
        {"1, 2, 3, r = 4\n", line_message(assign, "1, 2, 3, r = 4\n")},
        {"1e999 2 3 4\n", line_message(range, "1e999 2 3 4\n")},
        {"1, 1e308*10, 3, 4\n", line_message(range, "1, 1e308*10, 3, 4\n")},
        {"1, 2, 3, 1e999-1e999\n", line_message(range, "1, 2, 3, 1e999-1e999\n")},
        // The range check comes before the radius check.
        {"1, 2, 3, -1e999\n", line_message(range, "1, 2, 3, -1e999\n")},
        {"1 2 3 0\n", radius_message},
        {"1 2 3 \n", radius_message},
        {"1,2,3,-1\n", radius_message},
        {"1 2 3 nan\n", radius_message},
        {"1, 2, 3,\n", "\nVORN ERR: Ooops, no expression present for variable:\n          []\n"},
        {"1, 2, 3, \r\n", "\nVORN ERR: Ooops, no expression present for variable:\n          [ ]\n"},
        {"1, 2+, 3, 1\n", "\nVORN ERR: Ooops, some sort of syntax error in variable usage:\n          []\n"},
        {"A = (1\n", "\nVORN ERR: Ooops, unbalanced parentheses in variable usage:\n          [1]\n"},
        {"A = ; 5\n", "\nVORN ERR: Ooops, some sort of syntax error in variable usage:\n          []\n"},
    };
    for (const RejectCase& c : cases) {
        Reader reader(c.line);
        EXPECT_EQ(failure_of([&] { reader.read(); }), c.message) << c.line;
    }
}

TEST(ReadDotLine, CrlfFileReadsLikeLfFile) {
    const std::string lf =
        "; cluster one\nR = 0.5\n1 2 3 4\n  \n\n2, 3, 4, R\nC = C + 1\n5 6 7 8 ; note\n\t\n1,2,3,C";
    std::string crlf;
    // Only the line ends differ between the two texts; the last line has none in either.
    for (const char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    Reader a(lf);
    Reader b(crlf);
    for (;;) {
        const LineKind kind = a.read();
        ASSERT_EQ(b.read(), kind);
        EXPECT_EQ(a.dot.x, b.dot.x);
        EXPECT_EQ(a.dot.y, b.dot.y);
        EXPECT_EQ(a.dot.z, b.dot.z);
        EXPECT_EQ(a.dot.r, b.dot.r);
        if (kind == LineKind::end_of_input) break;
    }
    // The end of input leaves the last dot in the record. Its radius is C, which is 1 because the
    // assignment ran once.
    EXPECT_EQ(b.dot.r, 1);
}

TEST(ReadDotLine, AssignmentsRunAgainOnEveryRead) {
    Reader reader("C = C + 1\n1, 2, 3, C\n");
    // Taken before the first read, so going to it runs the assignment again; C is then 2, since a
    // mark does not bring back old values.
    const InputMark start = reader.source.mark();
    EXPECT_EQ(reader.read(), LineKind::assignment);
    EXPECT_EQ(reader.read(), LineKind::data);
    EXPECT_EQ(reader.dot.r, 1);
    reader.source.go_to(start);
    EXPECT_EQ(reader.read(), LineKind::assignment);
    EXPECT_EQ(reader.read(), LineKind::data);
    EXPECT_EQ(reader.dot.r, 2);
    // A look-ahead that passes over the assignment performs it too.
    reader.source.rewind();
    EXPECT_EQ(peek_for_data(reader.source), LineKind::data);
    EXPECT_EQ(reader.source.variables['C' - 'A'], 3);
    // The look-ahead raised C to 3 but put the position back at the start, so this read performs
    // the assignment a fourth time.
    EXPECT_EQ(reader.read(), LineKind::assignment);
    EXPECT_EQ(reader.read(), LineKind::data);
    EXPECT_EQ(reader.dot.r, 4);
}

TEST(ReadDotLine, RadiusIsCheckedOnEveryRead) {
    // Fine on the first pass, zero on the second.
    Reader reader("R = 1 - R\n1, 2, 3, R\n");
    // R starts at 0, so this gives 1 - 0 = 1; after the rewind it gives 1 - 1 = 0, and a line
    // accepted before is now refused.
    EXPECT_EQ(reader.read(), LineKind::assignment);
    EXPECT_EQ(reader.read(), LineKind::data);
    reader.source.rewind();
    EXPECT_EQ(reader.read(), LineKind::assignment);
    EXPECT_EQ(failure_of([&] { reader.read(); }), radius_message);
}

// A radius above 0 that the run's places would write as "0" draws as
// nothing: refused like a radius of 0, at the boundary of each place count.
TEST(ReadDotLine, RadiusWrittenAsZeroIsRefused) {
    struct Case {
        int places;
        const char* radius;
        bool refused;
    };
    const Case cases[] = {
        {0, "0.4", true},   {0, "0.5", true},  // half to even: 0.5 is written 0
        {0, "0.5000001", false}, {0, "0.6", false}, {1, "0.0499999", true},
        {1, "0.05", false},  // the double is a little above 0.05: written 0.1
        {3, "0.0004", true}, {3, "0.0006", false}, {6, "0.0000004", true}, {6, "0.000001", false},
        {9, "0.0000000004", true}, {9, "0.000000001", false},
    };
    for (const Case& c : cases) {
        Reader reader(std::string("1 2 3 ") + c.radius + "\n");
        // Must be set before the read, because the radius check depends on it: 0.0004 is refused
        // at 3 places, while 0.000001 passes at 6.
        reader.source.decimal_places = c.places;
        const std::string failure = failure_of([&] { reader.read(); });
        EXPECT_EQ(failure, c.refused ? radius_message : "<no failure>") << c.places << " places, r " << c.radius;
    }
}

TEST(ReadLoops, StopWhereTheirKindsEnd) {
    const std::string dots = "; c\nA = 1\n\n;c\n1 1 1 1\n;c\n\n2 2 2 2\n";
    struct Case {
        const char* name;
        void (*loop)(LineSource&, LineKind&, DotRecord&);
        // The kind handed in stands for a line already read, and the loop decides from it whether
        // to read at all. It is set by hand here, with the source still at its first line.
        LineKind start;
        LineKind end;
        int lines_read;
    };
    const Case cases[] = {
        {"skip_notes/data", skip_notes, LineKind::data, LineKind::data, 0},
        {"skip_notes/blank", skip_notes, LineKind::blank, LineKind::blank, 0},
        {"skip_notes/comment", skip_notes, LineKind::comment, LineKind::blank, 3},
        {"skip_non_data/data", skip_non_data, LineKind::data, LineKind::data, 0},
        {"skip_non_data/end", skip_non_data, LineKind::end_of_input, LineKind::end_of_input, 0},
        {"skip_non_data/blank", skip_non_data, LineKind::blank, LineKind::data, 5},
        {"read_next_dot/data", read_next_dot, LineKind::data, LineKind::data, 5},
    };
    for (const Case& c : cases) {
        Reader reader(dots);
        LineKind kind = c.start;
        c.loop(reader.source, kind, reader.dot);
        EXPECT_EQ(kind, c.end) << c.name;
        EXPECT_EQ(reader.source.file.position(), offset_after_lines(dots, c.lines_read))
            << c.name;
    }

    // Past the last dot, at the end.
    Reader reader("2 2 2 2\n;c\nA=1");
    LineKind kind = LineKind::data;
    read_next_dot(reader.source, kind, reader.dot);
    EXPECT_EQ(kind, LineKind::data);
    // Passes the comment and the assignment, which has no newline, and reports the end through the
    // kind.
    read_next_dot(reader.source, kind, reader.dot);
    EXPECT_EQ(kind, LineKind::end_of_input);
}

TEST(LookAhead, PeekFindsTheNextDotAndLeavesThePosition) {
    Reader reader("1 1 1 1\n\n;c\nA = 1\n\n\n2 2 2 2\n;end\n\n");
    EXPECT_EQ(reader.read(), LineKind::data);
    const InputMark kept = reader.source.mark();
    const std::uint64_t here = reader.source.file.position();
    EXPECT_EQ(peek_for_data(reader.source), LineKind::data);
    EXPECT_EQ(reader.source.file.position(), here);
    EXPECT_EQ(reader.dot.x, 1);  // the caller's record is untouched
    EXPECT_EQ(reader.read(), LineKind::blank);

    // Repeats the kind just read; with data here the loop would stop at once and the record would
    // still hold the first dot.
    LineKind kind = LineKind::blank;
    skip_non_data(reader.source, kind, reader.dot);
    EXPECT_EQ(reader.dot.x, 2);
    EXPECT_EQ(peek_for_data(reader.source), LineKind::end_of_input);
    // The look-ahead ran to the end of the text, yet the next read is the line right after the
    // second dot.
    EXPECT_EQ(reader.read(), LineKind::comment);

    // A mark survives the look-aheads made after it.
    reader.source.go_to(kept);
    EXPECT_EQ(reader.read(), LineKind::blank);
}

TEST(LookAhead, MarksAreIndependent) {
    Reader reader("1 1 1 1\n2 2 2 2\n3 3 3 3\n4 4 4 4\n");
    reader.read();
    // A mark names the line that would be read next, here the one with the twos.
    const InputMark second = reader.source.mark();
    reader.read();
    const InputMark third = reader.source.mark();
    reader.read();
    reader.read();
    EXPECT_EQ(reader.read(), LineKind::end_of_input);
    // Going back also works once the end has been reported.
    reader.source.go_to(second);
    reader.read();
    EXPECT_EQ(reader.dot.x, 2);
    reader.source.go_to(third);
    reader.read();
    EXPECT_EQ(reader.dot.x, 3);
    // A mark is not used up by going to it, nor by going to a later one in between.
    reader.source.go_to(second);
    reader.read();
    EXPECT_EQ(reader.dot.x, 2);
}

}  // namespace
}  // namespace vorn
