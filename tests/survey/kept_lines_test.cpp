// The lines the survey keeps stand for the file in a second pass: read
// through them, a walk that goes back to its marks, to the start and past
// the end gives what reading the file gives, line for line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/file_lines.h"
#include "input/kept_lines.h"
#include "input/line_store.h"
#include "survey/survey_part.h"

namespace vorn {
namespace {

// What a walk saw: each line's kind, its dot when it is one, and the mark
// before it.
struct Seen {
    LineKind kind;
    DotRecord dot;
    std::uint64_t mark;
    bool operator==(const Seen& o) const {
        return kind == o.kind && mark == o.mark &&
               (kind != LineKind::data || (dot.x == o.dot.x && dot.y == o.dot.y && dot.z == o.dot.z &&
                                           dot.r == o.dot.r && dot.offset == o.dot.offset));
    }
};

// Reads on, comes back to marks it took (as look-aheads do), goes back to
// the first line by its mark, rewinds once at the end, and reads past the
// end.
std::vector<Seen> walk(LineSource& source) {
    std::vector<Seen> seen;
    std::vector<InputMark> marks;
    bool rewound = false;
    int ends = 0;
    for (int step = 0; step < 400 && ends < 3; ++step) {
        const InputMark mark = source.mark();
        DotRecord dot;
        const LineKind kind = source.next(dot);
        seen.push_back(Seen{kind, dot, mark.offset});
        if (kind == LineKind::end_of_input) {
            ++ends;
            if (!rewound) {
                rewound = true;
                source.rewind();
            }
            continue;
        }
        marks.push_back(mark);
        if (marks.size() % 3 == 0) source.go_to(marks[marks.size() - 2]);
        if (marks.size() == 7) source.go_to(marks.front());
        if (marks.size() == 12) source.go_to(marks[marks.size() - 9]);
    }
    return seen;
}

TEST(KeptLines, ReadAsTheFileReads) {
    const std::string inputs[] = {
        "0 0 0 1\n1 0 0 1\n\n2 0 0 1\n",
        "; head\r\n0, 0, 0, 1\r\n\r\n \t \r\n1 2 3 4 ; note\r\n2 2 2 2\n3 3 3 3\n\n4 4 4 4",
        "R = 0.5\n0, 0, 0, R\nA = 7\n1, A, 0, R\n\n2, A, 0, R\nA = 7\n3, 0, 0, A / 7\n\n\n",
        "\n\n; only notes and breaks, then\n5 5 5 1\n6 6 6 1\r",
    };
    const std::string path = testing::TempDir() + "kept_lines.vrn";
    for (const std::string& dots : inputs) {
        FILE* out = std::fopen(path.c_str(), "wb");
        ASSERT_TRUE(out != nullptr);
        std::fwrite(dots.data(), 1, dots.size(), out);
        std::fclose(out);
        FileLines surveyed;
        ASSERT_TRUE(surveyed.file.open(path));
        LineStore store(std::size_t{1} << 20);
        SurveyPart part;
        survey_stretch(surveyed, SurveySeed{}, StretchRules{false, true, nullptr, &store}, part);
        ASSERT_TRUE(store.whole()) << dots;
        KeptLines kept(store, surveyed.file, surveyed.variables);
        surveyed.rewind();
        EXPECT_EQ(walk(kept), walk(surveyed)) << dots;
    }
}

TEST(KeptLines, LetGoOfAllOnceTheyPassTheirRoom) {
    std::string dots;
    for (int i = 0; i < 100; ++i) dots += std::to_string(i) + " 0 0 1\n";
    // Room for 40 lines of 100, and for all of them.
    const struct {
        std::size_t lines_of_room;
        bool whole;
    } cases[] = {{40, false}, {100, true}, {0, false}};
    for (const auto& c : cases) {
        FileLines lines;
        lines.file.open_memory(dots);
        LineStore store(c.lines_of_room * LineStore::bytes_per_line);
        SurveyPart part;
        survey_stretch(lines, SurveySeed{}, StretchRules{false, true, nullptr, &store}, part);
        EXPECT_EQ(part.dots, 100) << "the survey reads on without them";
        EXPECT_EQ(store.whole(), c.whole) << c.lines_of_room;
        EXPECT_EQ(store.count(), c.whole ? 100u : 0u) << "nothing is left of what was kept";
    }
}

}  // namespace
}  // namespace vorn
