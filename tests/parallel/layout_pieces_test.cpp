// The layouts whose pieces begin where a cluster does (bounded ones carry
// the cluster's extents; m writes a cluster at a time) and Vivid's bounded
// ones, which join their overall extents: walked by the crew, they give
// what the walk in one thread gives, byte for byte, failures included.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chunk_fixture.h"

namespace vorn {
namespace {

using testing::Conversion;
using testing::convert_with;

using Words = std::vector<std::string>;

// Clusters of two to six dots (pairs and chains for m) behind every kind of
// break: one blank line, a row of them, a note between two, a note before
// one; an assignment read all through. The file's extremes stand in the
// first clusters, the middle and the last ones, so that the pieces'
// extents must all join for the overall bounds.
std::string clusters(int count, bool break_at_end) {
    std::string dots = "R = 0.5\n";
    for (int i = 0; i < count; ++i) {
        const int size = 2 + i % 5;
        for (int k = 0; k < size; ++k) {
            const std::string x = std::to_string(1 + i * 10 + k);
            if (i == 1 && k == 0) dots += "5, 90, 1, 2\n";
            if (i == count / 2 && k == 1) dots += "7, -40, 70, 1\n";
            if (i == count - 2 && k == 0) dots += "-60, 2, -9, 3\n";
            dots += x + ", " + std::to_string(1 + k % 3) + ", -" + std::to_string(i % 4) + ", R\n";
            if (k == 2) dots += "; within\n";
        }
        if (i == count - 1 && !break_at_end) break;
        switch (i % 4) {
            case 0: dots += "\n"; break;
            case 1: dots += "\n\n\n"; break;
            case 2: dots += "\n; between\n\n"; break;
            default: dots += "; before the break\n\n"; break;
        }
    }
    return dots;
}

struct PiecesCase {
    const char* name;
    std::string dots;
};

void PrintTo(const PiecesCase& c, std::ostream* os) { *os << c.name; }

const std::vector<PiecesCase>& cases() {
    static const std::vector<PiecesCase> all = {
        {"ends_in_a_dot", clusters(40, false)},
        {"ends_in_a_break", clusters(40, true)},
        // A cluster's bounds too large to write, halfway: the output up to
        // that cluster, and the failure.
        {"bounds_fail_midway", clusters(20, true) + "1e308 0 0 5e307\n1.1e308 0 0 5e307\n\n" + clusters(20, false)},
    };
    return all;
}

// Every such layout, by target.
const std::vector<Words> layouts = {
    {"b"}, {"so", "b"}, {"co", "b"}, {"g", "b"}, {"c", "b"}, {"co", "c", "b"}, {"g", "c", "b"},
    {"m"}, {"m", "b"}, {"m", "g"}, {"m", "so"}, {"m", "co"}, {"m", "g", "b"}, {"n", "Thing", "m", "b"},
};
const std::vector<std::string> targets = {"", "v", "p"};

class LayoutPieces : public ::testing::TestWithParam<PiecesCase> {};

TEST_P(LayoutPieces, GiveWhatTheWalkInOneThreadGives) {
    const PiecesCase& c = GetParam();
    for (const std::string& target : targets) {
        for (Words words : layouts) {
            if (!target.empty()) words.insert(words.begin(), target);
            const Conversion want = convert_with(c.dots, words, 0, 0);
            for (const std::uint64_t chunk_bytes : {1, 7, 64}) {
                for (const int threads : {5, 8}) {
                    SCOPED_TRACE(::testing::PrintToString(words) + " cut every " + std::to_string(chunk_bytes) +
                                 ", threads " + std::to_string(threads));
                    const Conversion got = convert_with(c.dots, words, threads, chunk_bytes);
                    EXPECT_TRUE(got.in_pieces);
                    testing::expect_same_conversion(got, want);
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, LayoutPieces, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<PiecesCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace vorn
