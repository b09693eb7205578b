// The Vivid layouts: flat lists of primitives, one #define macro when named,
// whose last line alone carries no continuation mark.
#include <gtest/gtest.h>

#include "layouts/vivid_multi_support.h"

namespace vorn::testing {
namespace {

std::string sphere(int x) { return "sphere { center " + std::to_string(x) + " 0 0  radius 1 }"; }
std::string cone(int from, int to) {
    return "cone   { base " + std::to_string(from) + " 0 0  base_radius 1 apex " + std::to_string(to) +
           " 0 0  apex_radius 1 } ";
}
// Lines inside the macro, with and without the continuation mark.
std::string more(const std::string& primitive) { return "   " + primitive + " \\\n"; }
std::string last(const std::string& primitive) { return "   " + primitive + "\n"; }

const std::string three_dots = "0 0 0 1\n2 0 0 1\n\n4 0 0 1\n";

TEST(VividSingle, NamedWithTextureEndsTheMacroOnTheLastSphere) {
    EXPECT_EQ(body_of("0 0 0 1\n2 0 0 1\n", {"v", "n", "Thing", "tu", "Gold"}),
              "#define Thing \\ \n"
              "   Gold \\\n" +
                  more(sphere(0)) + more(cone(0, 2)) + last(sphere(2)));
}

// Blank lines, comments and assignments after the last dot do not hide it;
// blank lines between clusters write nothing.
TEST(VividSingle, TrailingNonDataLinesDoNotHideTheLastLine) {
    EXPECT_EQ(body_of(three_dots + "\n; done\nA = 1\n\n", {"v", "n", "Thing"}),
              "#define Thing \\ \n" + more(sphere(0)) + more(cone(0, 2)) + more(sphere(2)) + more(cone(2, 4)) +
                  last(sphere(4)));
}

TEST(VividSingle, ClosingLinkIsTheLastLine) {
    EXPECT_EQ(body_of(three_dots + "\n", {"v", "n", "Thing", "c"}),
              "#define Thing \\ \n" + more(sphere(0)) + more(cone(0, 2)) + more(sphere(2)) + more(cone(2, 4)) +
                  more(sphere(4)) + last(cone(4, 0)));
}

TEST(VividSingle, UnnamedHasNoMarksAndEndsWithTheRangeComments) {
    EXPECT_EQ(body_of(three_dots, {"v", "tu", "Gold", "c", "b"}),
              "Gold\n" + sphere(0) + "\n" + cone(0, 2) + "\n" + sphere(2) + "\n" + cone(2, 4) + "\n" + sphere(4) +
                  "\n" + cone(4, 0) +
                  "\n"
                  "// x-range: -1 to 5, ctr 2, rad 3\n"
                  "// z-range: -1 to 1, ctr 0, rad 1\n"
                  "// y-range: -1 to 1, ctr 0, rad 1\n");
}

TEST(VividCones, TheOnlyLinkOfTwoDotsIsTheLastLine) {
    EXPECT_EQ(body_of("0 0 0 1\n2 0 0 1\n\n", {"v", "n", "Thing", "co"}), "#define Thing \\ \n" + last(cone(0, 2)));
}

TEST(VividCones, ClosingLinkRunsBackToTheFirstDotAsTheLastLine) {
    EXPECT_EQ(body_of(three_dots, {"v", "n", "Thing", "co", "c", "b"}),
              "#define Thing \\ \n" + more(cone(0, 2)) + more(cone(2, 4)) + last(cone(4, 0)) +
                  "   // x-range: -1 to 5, ctr 2, rad 3\n"
                  "   // z-range: -1 to 1, ctr 0, rad 1\n"
                  "   // y-range: -1 to 1, ctr 0, rad 1\n");
}

TEST(VividSpheres, SpheresOnlyEndsOnTheLastSphereThenTheRanges) {
    EXPECT_EQ(body_of(three_dots + "\n\n", {"v", "n", "Thing", "so", "ts", "Red", "b"}),
              "#define Thing \\ \n"
              "   Red \\\n" +
                  more(sphere(0)) + more(sphere(2)) + last(sphere(4)) +
                  "   // x-range: -1 to 5, ctr 2, rad 3\n"
                  "   // z-range: -1 to 1, ctr 0, rad 1\n"
                  "   // y-range: -1 to 1, ctr 0, rad 1\n");
}

// Under g no sphere is the last line, and the range comments come once, after
// the links: inside the macro they would end it early.
TEST(VividGrouped, SpheresThenLinksWithRangesOnlyAtTheEnd) {
    EXPECT_EQ(body_of(three_dots, {"v", "n", "Thing", "g", "ts", "Red", "tc", "Blue", "b"}),
              "#define Thing \\ \n"
              "   Red \\\n" +
                  more(sphere(0)) + more(sphere(2)) + more(sphere(4)) + "   Blue \\\n" + more(cone(0, 2)) +
                  last(cone(2, 4)) +
                  "   // x-range: -1 to 5, ctr 2, rad 3\n"
                  "   // z-range: -1 to 1, ctr 0, rad 1\n"
                  "   // y-range: -1 to 1, ctr 0, rad 1\n");
}

const std::string pair_chain_pair =
    "0 0 0 1\n2 0 0 1\n\n"
    "10 0 0 1\n12 0 0 1\n14 0 0 1\n\n"
    "20 0 0 1\n22 0 0 1\n";

TEST(VividMulti, ClustersInterleaveAndTheLastSphereEndsTheMacro) {
    EXPECT_EQ(body_of(pair_chain_pair, {"v", "m", "n", "Thing", "tu", "Gold"}),
              "#define Thing \\ \n"
              "   Gold \\ \n" +
                  more(sphere(0)) + more(cone(0, 2)) + more(sphere(2)) + more(sphere(10)) + more(cone(10, 12)) +
                  more(sphere(12)) + more(cone(12, 14)) + more(sphere(14)) + more(sphere(20)) + more(cone(20, 22)) +
                  last(sphere(22)));
}

TEST(VividMulti, UnnamedWritesNoDefineAndNoMarks) {
    EXPECT_EQ(body_of("0 0 0 1\n2 0 0 1\n\n10 0 0 1\n12 0 0 1\n14 0 0 1\n", {"v", "m", "so"}),
              sphere(0) + "\n" + sphere(2) + "\n" + sphere(10) + "\n" + sphere(12) + "\n" + sphere(14) + "\n");
}

// A pair under g: its sphere texture line (two levels in), its spheres, its
// link, which ends the macro when the pair is the last cluster.
TEST(VividMulti, GroupedPairsAndChainListEachKindAfterItsTexture) {
    const std::string blue = "   Blue ";
    EXPECT_EQ(body_of(pair_chain_pair, {"v", "m", "g", "n", "Thing", "ts", "Red", "tc", "Blue", "b"}),
              "#define Thing \\ \n"
              "      Red \\ \n" +
                  more(sphere(0)) + more(sphere(2)) + blue + cone(0, 2) + " \\\n" +  // pair
                  "   Red \\ \n" + more(sphere(10)) + more(sphere(12)) + more(sphere(14)) +  // chain
                  "   Blue \\ \n" + blue + cone(10, 12) + " \\\n" + blue + cone(12, 14) + " \\\n" +
                  "      Red \\ \n" + more(sphere(20)) + more(sphere(22)) + blue + cone(20, 22) + "\n" +  // pair
                  "   // x-range: -1 to 23, ctr 11, rad 12\n"
                  "   // z-range: -1 to 1, ctr 0, rad 1\n"
                  "   // y-range: -1 to 1, ctr 0, rad 1\n");
}

// A grouped chain as the last cluster: read twice, and its last link (not
// its last sphere) ends the macro, even with notes after it.
TEST(VividMulti, GroupedChainLastEndsOnItsLastLink) {
    const std::string dots = "0 0 0 1\n2 0 0 1\n\n10 0 0 1\n12 0 0 1\n; in\n14 0 0 1\n16 0 0 1\n\n; end\n\n";
    EXPECT_EQ(body_of(dots, {"v", "m", "g", "n", "Thing"}),
              "#define Thing \\ \n" + more(sphere(0)) + more(sphere(2)) + more(cone(0, 2)) + more(sphere(10)) +
                  more(sphere(12)) + more(sphere(14)) + more(sphere(16)) + more(cone(10, 12)) + more(cone(12, 14)) +
                  last(cone(14, 16)));
}

TEST(VividMulti, ConesOnlyEndsOnTheLastLinkOfAChain) {
    EXPECT_EQ(body_of("0 0 0 1\n2 0 0 1\n\n10 0 0 1\n12 0 0 1\n14 0 0 1\n\n", {"v", "m", "co", "n", "Thing", "tc", "Blue"}),
              "#define Thing \\ \n"
              "   Blue \\ \n" +
                  more(cone(0, 2)) + more(cone(10, 12)) + last(cone(12, 14)));
}

TEST(VividMulti, ConesOnlyEndsOnALonePairLink) {
    EXPECT_EQ(body_of(pair_chain_pair, {"v", "m", "co", "n", "Thing"}),
              "#define Thing \\ \n" + more(cone(0, 2)) + more(cone(10, 12)) + more(cone(12, 14)) + last(cone(20, 22)));
}

}  // namespace
}  // namespace vorn::testing
