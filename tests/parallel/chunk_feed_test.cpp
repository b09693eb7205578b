// The writer pass's lines from chunks read ahead, against the reader of
// the file: the same kinds, dots and offsets, the same failure at the same
// line, however the layout goes back and forth.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <ostream>
#include <string>
#include <vector>

#include "chunk_fixture.h"
#include "input/dot_reader.h"
#include "input/file_lines.h"
#include "parallel/chunk_feed.h"
#include "parallel/input_chunks.h"
#include "parallel/work_crew.h"

namespace vorn {
namespace {

using testing::DotsFile;
using testing::same_bits;
using testing::shown;

struct Read {
    std::uint64_t at = 0;  // the mark before the read
    LineKind kind = LineKind::end_of_input;
    DotRecord dot;
    bool failed = false;
    RunFailure failure;
};

Read read_one(LineSource& source) {
    Read r;
    r.at = source.mark().offset;
    try {
        DotRecord dot;
        r.kind = read_dot_line(source, dot);
        if (r.kind == LineKind::data) r.dot = dot;
    } catch (const RunFailure& failure) {
        r.failed = true;
        r.failure = failure;
    }
    return r;
}

void expect_same_read(const Read& got, const Read& want) {
    EXPECT_EQ(got.at, want.at);
    ASSERT_EQ(got.failed, want.failed) << (got.failed ? got.failure.text : want.failure.text);
    if (want.failed) {
        testing::expect_same_failure(got.failure, want.failure);
        return;
    }
    EXPECT_EQ(got.kind, want.kind);
    if (want.kind != LineKind::data) return;
    EXPECT_TRUE(same_bits(got.dot.x, want.dot.x) && same_bits(got.dot.y, want.dot.y) &&
                same_bits(got.dot.z, want.dot.z) && same_bits(got.dot.r, want.dot.r));
    EXPECT_EQ(got.dot.offset, want.dot.offset);
}

// The reader of the whole file and the feed over its chunks, both from the
// values the survey leaves, as the writer pass has them.
class TwoReaders {
public:
    TwoReaders(const std::string& dots, const VariableTable& values, std::uint64_t chunk_bytes, int threads,
               std::size_t slots)
        : input_(dots), crew_(threads) {
        plain_.file.open(input_.path);
        plain_.variables = values;
        whole_.open(input_.path);
        chunks_ = cut_input(whole_, chunk_bytes, crew_);
        feed_ = std::make_unique<ChunkFeed>(whole_, chunks_, 6, values, crew_, slots, 0);
    }

    // Reads on both: what the reader gave.
    Read read() {
        const Read want = read_one(plain_);
        expect_same_read(read_one(*feed_), want);
        return want;
    }
    // Reads on both up to `lines` lines; false at a failure or the end.
    bool read_on(int lines) {
        for (int i = 0; i < lines; ++i) {
            const Read r = read();
            if (r.failed || r.kind == LineKind::end_of_input) return false;
        }
        return true;
    }
    std::uint64_t mark() {
        const std::uint64_t at = plain_.mark().offset;
        EXPECT_EQ(feed_->mark().offset, at);
        return at;
    }
    void go_to(std::uint64_t at) {
        plain_.go_to(InputMark{at});
        feed_->go_to(InputMark{at});
    }
    void rewind() {
        plain_.rewind();
        feed_->rewind();
    }

private:
    DotsFile input_;
    WorkCrew crew_;
    FileLines plain_;
    InputFile whole_;  // the file the feed's chunks are read from
    InputChunks chunks_;
    std::unique_ptr<ChunkFeed> feed_;
};

struct FeedCase {
    const char* name;
    std::string dots;
    VariableTable values{};
};

void PrintTo(const FeedCase& c, std::ostream* os) { *os << c.name; }

VariableTable with(char variable, double value) {
    VariableTable t{};
    t[static_cast<std::size_t>(variable - 'A')] = value;
    return t;
}

const std::string long_note = "; " + std::string(90, 'n') + "\n";

const std::vector<FeedCase>& feed_cases() {
    static const std::vector<FeedCase> cases = {
        {"clusters_notes_and_blanks",
         "; head\n\n0 0 0 1\n1, 2, 3, 0.5\n; in the cluster\n2 2 2 1\n\n\n  \t\n3 3 3 1\n\n4 4 4 2 ; a note\n5 5 5 1\n"},
        {"assignments_as_the_survey_leaves_them", "R = 0.25\n0, 0, 0, R\n1, R, 0, R\n\nR = 0.25\n2, 2 * R, 0, R\n",
         with('R', 0.25)},
        {"crlf_and_no_final_break", "0 0 0 1\r\n1 1 1 1\r\n\r\n; note\r\n2 2 2 1\r\n3 3 3 1"},
        {"byte_order_mark", "\xEF\xBB\xBF" "0 0 0 1\n1 1 1 1\n2 2 2 1\n"},
        {"lines_longer_than_chunks", "0 0 0 1\n" + long_note + "1 1 1 1" + std::string(70, ' ') + "\n" + long_note +
                                         "2 2 2 1\n"},
        {"bad_line_late", "0 0 0 1\n1 1 1 1\n\n2 2 2 1\n3 3 3 1\n; before it\n1 1 1\n4 4 4 1\n"},
        {"bad_expression_late", "0 0 0 1\n1 1 1 1\n2 2 2 1\n3, 1 / (2 - 2), 1, 1\n4 4 4 1\n"},
        {"radius_written_as_zero", "0 0 0 1\n1 1 1 1\n2 2 2 1\n3 3 3 0.0000004\n"},
    };
    return cases;
}

struct FeedSetup {
    std::uint64_t chunk_bytes;
    int threads;
    std::size_t slots;
};

// Chunks of a line or less, read ahead into as few slots as may be, by
// the owner alone or by a crew that races it; up to one chunk for all.
const FeedSetup setups[] = {{1, 1, 2}, {1, 4, 2}, {5, 4, 2}, {16, 4, 5}, {64, 2, 3}, {4096, 2, 2}};

std::string setup_text(const FeedSetup& s) {
    return "cut every " + std::to_string(s.chunk_bytes) + ", threads " + std::to_string(s.threads) + ", slots " +
           std::to_string(s.slots);
}

class ChunkFeedCase : public ::testing::TestWithParam<FeedCase> {};

// Straight through, then back to every line start from the last to the
// first, each time reading on a few lines, over chunk borders.
TEST_P(ChunkFeedCase, ReadsAndGoesBackAsTheReaderDoes) {
    const FeedCase& c = GetParam();
    for (const FeedSetup& s : setups) {
        SCOPED_TRACE(shown(c.dots) + " " + setup_text(s));
        TwoReaders readers(c.dots, c.values, s.chunk_bytes, s.threads, s.slots);
        std::vector<std::uint64_t> marks;
        do {
            marks.push_back(readers.mark());
        } while (readers.read_on(1));
        for (auto at = marks.rbegin(); at != marks.rend(); ++at) {
            readers.go_to(*at);
            readers.read_on(3);
        }
        readers.rewind();
        readers.read_on(1000);
    }
}

// Reads, marks, returns to any mark and rewinds at random; after a
// failure only a return or a rewind, as after a failure nothing else reads.
TEST_P(ChunkFeedCase, RandomWalkMatchesTheReader) {
    const FeedCase& c = GetParam();
    for (const FeedSetup& s : setups) {
        for (unsigned seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(shown(c.dots) + " " + setup_text(s) + ", seed " + std::to_string(seed));
            TwoReaders readers(c.dots, c.values, s.chunk_bytes, s.threads, s.slots);
            std::mt19937 random(seed);
            std::vector<std::uint64_t> marks{0};
            bool failed = false;
            for (int step = 0; step < 300 && !::testing::Test::HasFailure(); ++step) {
                const unsigned roll = failed ? 80 + random() % 20 : random() % 100;
                failed = false;
                if (roll < 70) {
                    failed = readers.read().failed;
                } else if (roll < 80) {
                    marks.push_back(readers.mark());
                } else if (roll < 95) {
                    readers.go_to(marks[random() % marks.size()]);
                } else {
                    readers.rewind();
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, ChunkFeedCase, ::testing::ValuesIn(feed_cases()),
                         [](const ::testing::TestParamInfo<FeedCase>& info) { return std::string(info.param.name); });

// A layout marks the line it is about to read: before a line that fails
// too, the mark is that line's start.
TEST(ChunkFeed, TheMarkBeforeAFailingLineIsItsStart) {
    const std::string dots = "0 0 0 1\n1 1 1 1\n1 1 1\n2 2 2 1\n";
    for (const std::uint64_t chunk_bytes : {1u, 4096u}) {
        SCOPED_TRACE(chunk_bytes);
        TwoReaders readers(dots, VariableTable{}, chunk_bytes, 2, 2);
        ASSERT_TRUE(readers.read_on(2));
        EXPECT_EQ(readers.mark(), 16u);
        EXPECT_TRUE(readers.read().failed);
    }
}

}  // namespace
}  // namespace vorn
