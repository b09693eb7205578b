// The lines the survey keeps stand for the file in a second pass: read
// through them, a walk that goes back to its marks, to the start and past
// the end gives what reading the file gives, line for line, whether the
// file was kept as one stretch or as several.

#include <gtest/gtest.h>

#include <memory>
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

// The line starts of `dots` after every `every`-th line: where stretches
// may start.
std::vector<std::uint64_t> cuts_of(const std::string& dots, int every) {
    std::vector<std::uint64_t> cuts{0};
    int lines = 0;
    for (std::size_t i = 0; i < dots.size(); ++i) {
        if (dots[i] == '\n' && ++lines % every == 0 && i + 1 < dots.size()) cuts.push_back(i + 1);
    }
    return cuts;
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
        FileLines again;
        ASSERT_TRUE(again.file.open(path));
        // One stretch, the whole file, and stretches of one, two and three
        // lines, each read from the values the ones before leave.
        for (const int every : {1000, 1, 2, 3}) {
            std::vector<std::unique_ptr<LineStore>> stores;
            std::vector<const LineStore*> kept_stores;
            const std::vector<std::uint64_t> cuts = cuts_of(dots, every);
            SurveySeed seed;
            for (std::size_t i = 0; i < cuts.size(); ++i) {
                FileLines stretch;
                ASSERT_TRUE(stretch.file.open_stretch(again.file, cuts[i], i + 1 < cuts.size() ? cuts[i + 1] : dots.size()));
                stores.push_back(std::make_unique<LineStore>(std::size_t{1} << 20));
                SurveyPart part;
                survey_stretch(stretch, seed, StretchRules{false, i == 0, nullptr, stores.back().get()}, part);
                seed = seed_after(seed, part);
                ASSERT_TRUE(stores.back()->whole()) << dots;
                kept_stores.push_back(stores.back().get());
            }
            KeptLines kept(kept_stores, again.file, seed.values);
            again.variables = seed.values;
            again.rewind();
            EXPECT_EQ(walk(kept), walk(again)) << every << " lines a stretch of\n" << dots;
        }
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
