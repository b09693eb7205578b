/*
 * Exercises line input at two levels: InputFile handing out raw lines, and the dot reader drawing
 * records from the InputFile held in a RunContext. Inputs are generated so that the expected
 * records or lines can be computed independently, then written to a temporary directory or fed
 * through a pipe. The tests read forward, look ahead, and jump by mark, byte position or rewind,
 * and each time the next record must be the one that belongs there. The remaining tests check that
 * unreadable or changed input is reported as a failure and not taken for an early end.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "base/run_failure.h"
#include "input/dot_reader.h"
#include "input/input_file.h"
#include "support/run_helpers.h"

namespace vorn {
namespace {

using testing::TempDir;
using testing::write_file;

const std::string read_failure = "\nVORN ERR: A problem occurred reading the input file.\n";

// Turns a thrown RunFailure into its text so that it can be compared exactly. An action that
// returns normally yields a marker string, which makes a missing failure show up as a mismatch;
// other exception types pass through.
std::string failure_of(const std::function<void()>& action) {
    try {
        action();
    } catch (const RunFailure& failure) {
        return failure.text;
    }
    return "<no failure>";
}

// Several MiB of dots whose line lengths keep changing, so that buffer
// refills fall at every place in a line, between "\r" and "\n" too. Dot i
// is (i, i mod 7, padding, 1), every tenth line a note, every 97th blank.
std::string many_dots(int count, const char* line_end) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text.append(std::to_string(i)).append(" ").append(std::to_string(i % 7));
        // For i = 24 and "\n" this gives "24 3", twelve blanks, "0.55 1". The blank and digit
        // counts cycle with lengths 13 and 11, so their combination repeats only after 143 dots.
        text.append(1 + i % 13, ' ').append("0.").append(i % 11, '5').append(" 1").append(line_end);
        if (i % 10 == 0) text.append(";").append(i % 29, 'x').append(line_end);
        if (i % 97 == 0) text.append(line_end);
    }
    return text;
}

// Reads every dot, peeking ahead at each one and coming back.
void expect_all_dots(RunContext& ctx, int count) {
    DotRecord dot;
    for (int i = 0; i < count; ++i) {
        LineKind kind = LineKind::blank;
        read_next_dot(ctx.input, kind, dot);
        ASSERT_EQ(kind, LineKind::data) << i;
        ASSERT_EQ(dot.x, i);
        ASSERT_EQ(dot.y, i % 7);
        ASSERT_EQ(dot.r, 1);
        // The look-ahead must leave the position alone, otherwise the next turn of the loop would
        // miss dot i + 1. After the last dot only notes and blank lines can follow, so it must
        // report the end.
        ASSERT_EQ(peek_for_data(ctx.input), i + 1 < count ? LineKind::data : LineKind::end_of_input) << i;
    }
    LineKind kind = LineKind::blank;
    read_next_dot(ctx.input, kind, dot);
    EXPECT_EQ(kind, LineKind::end_of_input);
}

TEST(InputFile, LargeFileWithLookAheadsAcrossBufferRefills) {
    TempDir dir;
    const int count = 200000;  // about 5 MiB
    for (const char* line_end : {"\n", "\r\n"}) {
        const std::string text = many_dots(count, line_end);
        // Guards the test itself: a smaller text might fit in the buffer and never cause a refill.
        ASSERT_GT(text.size(), std::size_t{4} << 20);
        write_file(dir.file("big.vrn"), text);
        Options opts;
        RunContext ctx{opts};
        ASSERT_TRUE(ctx.input.file.open(dir.file("big.vrn")));
        expect_all_dots(ctx, count);

        // A far jump back and forth through a mark, then a rewind.
        ctx.input.rewind();
        DotRecord dot;
        LineKind kind = LineKind::blank;
        read_next_dot(ctx.input, kind, dot);
        const InputMark first = ctx.input.mark();
        // Dot 0 was read before the mark, so count / 2 further reads end on dot 100000. Going back
        // to the mark must then give dot 1, and the saved byte position dot 100001.
        for (int i = 0; i < count / 2; ++i) read_next_dot(ctx.input, kind, dot);
        EXPECT_EQ(dot.x, count / 2);
        const std::uint64_t middle = ctx.input.file.position();
        ctx.input.go_to(first);
        read_next_dot(ctx.input, kind, dot);
        EXPECT_EQ(dot.x, 1);
        ctx.input.file.set_position(middle);
        read_next_dot(ctx.input, kind, dot);
        EXPECT_EQ(dot.x, count / 2 + 1);
        ctx.input.rewind();
        expect_all_dots(ctx, count);
    }
}

// A line without its ending; had_break is false only for a last line that ends in neither "\n" nor
// "\r".
struct Line {
    std::string text;
    bool had_break;
};

// The lines of `bytes` as the reader must give them.
std::vector<Line> expected_lines(const std::string& bytes) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t newline = bytes.find('\n', start);
        std::size_t end = newline == std::string::npos ? bytes.size() : newline;
        // Just one "\r" directly before the break or the end of the text is dropped, and others
        // stay in the line. A final "last\r" thus becomes "last" with had_break true. The end >
        // start test keeps an empty line from looking at the byte before it.
        const bool cr = end > start && bytes[end - 1] == '\r';
        lines.push_back({bytes.substr(start, end - start - (cr ? 1 : 0)), newline != std::string::npos || cr});
        start = newline == std::string::npos ? bytes.size() : newline + 1;
    }
    return lines;
}

TEST(InputFile, EveryLineComesBackExactlyAcrossRefills) {
    // A "\r\n" split at every power-of-two offset from 4 KiB to 8 MiB, so
    // whatever the buffer size, some refill falls between "\r" and "\n".
    std::string bytes;
    for (int k = 12; k <= 23; ++k) {
        const std::size_t split = std::size_t{1} << k;
        int i = 0;
        // One turn adds fewer than 40 bytes, so the size stays below split - 1 and the subtraction
        // for the '#' padding cannot wrap around.
        while (bytes.size() + 40 < split) {
            ++i;
            bytes.append(std::to_string(i)).append(" 1\t2 3", (i % 5) + 1).append(i % 3 ? "\n" : "\r\n");
            // A zero byte, a "\r" inside the line and a byte above 127 must all come back as
            // ordinary text.
            if (i % 7 == 0) bytes.append(1, '\0').append("\r\xff\n");
        }
        // The padding ends at split - 1, which puts "\r" at offset split - 1 and "\n" at split.
        // The second "\r\n" is an empty line straight after it.
        bytes.append(split - 1 - bytes.size(), '#').append("\r\n\r\n");
    }
    bytes.append("last\r");
    const std::vector<Line> lines = expected_lines(bytes);

    TempDir dir;
    write_file(dir.file("lines.vrn"), bytes);
    InputFile file;
    ASSERT_TRUE(file.open(dir.file("lines.vrn")));
    std::vector<std::uint64_t> starts;
    std::string_view text;
    bool had_break = false;
    for (const Line& line : lines) {
        // Taken before the read, so it is the line's own start and can be used to jump back later.
        starts.push_back(file.position());
        ASSERT_TRUE(file.next_line(text, had_break));
        ASSERT_EQ(text, line.text) << starts.size();
        ASSERT_EQ(had_break, line.had_break) << starts.size();
    }
    EXPECT_FALSE(file.next_line(text, had_break));

    // Back to lines far behind and close behind, in no particular order.
    for (std::size_t n = 0; n < lines.size(); n += 1 + (n * 7919) % 4001) {
        // Mixes a slowly advancing index, one moving back from the end and one trailing at a
        // third, so successive jumps differ in direction and distance. All three stay in range
        // because n is below the line count.
        for (const std::size_t index : {n, lines.size() - 1 - n / 2, n / 3}) {
            file.set_position(starts[index]);
            ASSERT_TRUE(file.next_line(text, had_break));
            ASSERT_EQ(text, lines[index].text) << index;
            ASSERT_EQ(had_break, lines[index].had_break) << index;
        }
    }
}

TEST(InputFile, LinesLongerThanTheBufferAreReadWhole) {
    TempDir dir;
    const std::string note = ";" + std::string(3 << 20, 'n');
    const std::string wide = "1" + std::string(5 << 20, ' ') + "2 3 4";
    write_file(dir.file("long.vrn"), note + "\n" + wide + "\r\n5 6 7 8");
    Options opts;
    RunContext ctx{opts};
    ASSERT_TRUE(ctx.input.file.open(dir.file("long.vrn")));
    DotRecord dot;
    EXPECT_EQ(read_dot_line(ctx.input, dot), LineKind::comment);
    const InputMark wide_line = ctx.input.mark();
    EXPECT_EQ(read_dot_line(ctx.input, dot), LineKind::data);
    EXPECT_EQ(dot.x, 1);
    EXPECT_EQ(dot.r, 4);
    ctx.input.go_to(wide_line);
    EXPECT_EQ(peek_for_data(ctx.input), LineKind::data);
    // Reads the wide line once more, since the look-ahead did not consume it; the read after this
    // one gets the unterminated last line.
    EXPECT_EQ(read_dot_line(ctx.input, dot), LineKind::data);
    EXPECT_EQ(read_dot_line(ctx.input, dot), LineKind::data);
    EXPECT_EQ(dot.x, 5);
    EXPECT_EQ(read_dot_line(ctx.input, dot), LineKind::end_of_input);
}

TEST(InputFile, InputThatCannotBePositionedReadsLikeAFile) {
    TempDir dir;
    const std::string fifo = dir.file("dots.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int count = 100000;
    const std::string text = many_dots(count, "\n");
    // Opening a pipe for writing blocks until a reader opens it, so the writer needs its own
    // thread.
    std::thread writer([&] {
        std::FILE* out = std::fopen(fifo.c_str(), "wb");
        if (out == nullptr) return;
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
    });
    Options opts;
    RunContext ctx{opts};
    const bool opened = ctx.input.file.open(fifo);
    // The text is far larger than a pipe holds, so the writer can finish only if open has already
    // taken in all of it. Joining comes before the assertion because leaving the test with a
    // joinable thread would terminate the program.
    writer.join();
    ASSERT_TRUE(opened);
    expect_all_dots(ctx, count);
    ctx.input.rewind();
    expect_all_dots(ctx, count);
}

TEST(InputFile, RewindAfterTheFileChangedIsAReadFailure) {
    TempDir dir;
    const std::string path = dir.file("dots.vrn");
    write_file(path, "1 1 1 1\n2 2 2 2\n");
    Options opts;
    RunContext ctx{opts};
    ASSERT_TRUE(ctx.input.file.open(path));
    DotRecord dot;
    EXPECT_EQ(read_dot_line(ctx.input, dot), LineKind::data);
    ctx.input.rewind();  // unchanged: fine
    EXPECT_EQ(read_dot_line(ctx.input, dot), LineKind::data);
    // The file grows from 16 to 24 bytes while it is open; its first two lines stay the same, yet
    // the rewind must still fail.
    write_file(path, "1 1 1 1\n2 2 2 2\n3 3 3 3\n");
    EXPECT_EQ(failure_of([&] { ctx.input.rewind(); }), read_failure);
}

TEST(InputFile, FailedReadIsNotTheEndOfInput) {
    // Linux: this file opens as a regular file and every read of it fails.
    Options opts;
    RunContext ctx{opts};
    if (!ctx.input.file.open("/proc/self/mem")) GTEST_SKIP() << "no /proc/self/mem";
    DotRecord dot;
    EXPECT_EQ(failure_of([&] { read_dot_line(ctx.input, dot); }), read_failure);
    // The earlier failure must not be remembered as an end of input: reading on fails again.
    EXPECT_EQ(failure_of([&] { read_to_end(ctx.input); }), read_failure);
}

TEST(InputFile, OpenRefusesWhatCannotBeRead) {
    TempDir dir;
    InputFile file;
    EXPECT_FALSE(file.open(dir.file("missing.vrn")));
    // A directory can be opened read-only on POSIX systems but not read, so it has to be refused
    // at open.
    EXPECT_FALSE(file.open(dir.path()));
    EXPECT_FALSE(file.is_open());
    const std::string locked = dir.file("locked.vrn");
    write_file(locked, "1 1 1 1\n");
    ::chmod(locked.c_str(), 0);
    // Root bypasses permission bits, so the refusal can be expected only for other users.
    if (::geteuid() != 0) {
        EXPECT_FALSE(file.open(locked));
    }
    ::chmod(locked.c_str(), 0600);
    // The same object must still open a readable file after its refused attempts.
    EXPECT_TRUE(file.open(locked));
    EXPECT_TRUE(file.is_open());
    file.close();
    EXPECT_FALSE(file.is_open());
}

}  // namespace
}  // namespace vorn
