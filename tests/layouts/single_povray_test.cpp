// The single-object layout for POV-Ray: one union holding every sphere and
// link of the file, with a union per cluster when bounding is asked for.
#include <gtest/gtest.h>

#include "layouts/single_grouped_support.h"
#include "support/worked_example.h"

namespace vorn::testing::single_grouped {
namespace {

// With no option words the target is POV-Ray and there are no cluster unions. The expected text is
// kept in worked_example.h, next to the dots it belongs to.
TEST(SinglePovray, WorkedExampleRunsTheChainAcrossTheBreak) {
    EXPECT_EQ(scene_text(worked_example, {}), worked_example_povray);
}

// Only b is added to the run above. It changes the structure as well as adding boxes, because each
// cluster then needs a union to hold its own bounds.
TEST(SinglePovray, WorkedExampleWithBoundingGivesEachClusterAUnion) {
    EXPECT_EQ(scene_text(worked_example, {"b"}), worked_example_povray_bounded);
}

// Option c adds a cone from the last dot back to the first, here from x 5 to x 0. Both runs use
// the same dots, so only the place of that cone and the bounds differ.
TEST(SinglePovray, ClosingLinkEndsTheUnionOrFollowsTheLastCluster) {
    // Without bounding there is a single union, and the closing link is simply its last member.
    // The empty line marks the break between the clusters. The link from 2 to 5 comes after it, so
    // a link across a break is written with the cluster it leads into. That is also why the second
    // box in the bounded run starts at 2 - 1 = 1 and not at 5 - 1 = 4.
    EXPECT_EQ(scene_text(worked_example, {"vxa", "c"}),
              "union {\n"
              "   sphere { < 0, 0, 0 >, 1 }\n"
              "   cone  { < 0, 0, 0 >, 1, < 2, 0, 0 >, 1 }\n"
              "   sphere { < 2, 0, 0 >, 1 }\n"
              "\n"
              "   cone  { < 2, 0, 0 >, 1, < 5, 0, 0 >, 1 }\n"
              "   sphere { < 5, 0, 0 >, 1 }\n"
              "   cone  { < 5, 0, 0 >, 1, < 0, 0, 0 >, 1 }\n"
              "}\n");
    // With bounding the closing link spans clusters: it stands in the outer
    // union, after the last cluster's union, inside the overall bounds.
    EXPECT_EQ(scene_text(worked_example, {"vxa", "c", "b"}),
              "union {\n"
              "   union {\n"
              "      sphere { < 0, 0, 0 >, 1 }\n"
              "      cone  { < 0, 0, 0 >, 1, < 2, 0, 0 >, 1 }\n"
              "      sphere { < 2, 0, 0 >, 1 }\n"
              "      // texture { dummy_subtexture }\n"
              "      bounded_by { box { < -1, -1, -1 >, < 3, 1, 1 > } }\n"
              "      // x-range: -1 to 3, ctr 1, rad 2\n"
              "      // y-range: -1 to 1, ctr 0, rad 1\n"
              "      // z-range: -1 to 1, ctr 0, rad 1\n"
              "   }\n"
              "   union {\n"
              "      cone  { < 2, 0, 0 >, 1, < 5, 0, 0 >, 1 }\n"
              "      sphere { < 5, 0, 0 >, 1 }\n"
              "      bounded_by { box { < 1, -1, -1 >, < 6, 1, 1 > } }\n"
              "      // x-range: 1 to 6, ctr 3.5, rad 2.5\n"
              "      // y-range: -1 to 1, ctr 0, rad 1\n"
              "      // z-range: -1 to 1, ctr 0, rad 1\n"
              "   }\n"
              "   cone  { < 5, 0, 0 >, 1, < 0, 0, 0 >, 1 }\n"
              "   bounded_by { box { < -1, -1, -1 >, < 6, 1, 1 > } }\n"
              "   // x-range: -1 to 6, ctr 2.5, rad 3.5\n"
              "   // y-range: -1 to 1, ctr 0, rad 1\n"
              "   // z-range: -1 to 1, ctr 0, rad 1\n"
              "}\n");
}

// The transforms apply to the union as a whole, so one line after the last member is enough,
// whereas the PolyRay layout repeats them in each primitive. The order matters in POV-Ray: a
// transform placed after a texture would move and scale the texture too.
TEST(SinglePovray, NamedObjectCarriesTransformsOnceThenTexture) {
    EXPECT_EQ(scene_text(worked_example, {"vxa", "n", "Thing", "tu", "Gold", "sc"}),
              "#declare Thing =\n"
              "   union {\n"
              "      sphere { < 0, 0, 0 >, 1 }\n"
              "      cone  { < 0, 0, 0 >, 1, < 2, 0, 0 >, 1 }\n"
              "      sphere { < 2, 0, 0 >, 1 }\n"
              "\n"
              "      cone  { < 2, 0, 0 >, 1, < 5, 0, 0 >, 1 }\n"
              "      sphere { < 5, 0, 0 >, 1 }\n"
              "      translate < transx1, transy1, transz1 > scale < scalex1, scaley1, scalez1 > translate < transx2, transy2, transz2 > \n"
              "      texture { Gold }\n"
              "   }\n");
}

// With a single cluster an inner union would have the same members and the same box as the outer
// one, so the bounds are written once, directly in the outer union.
TEST(SinglePovray, OneBoundedClusterTakesTheOuterUnionsPlace) {
    // The box runs from 0 - 1 = -1 to 4 + 1 = 5, which gives centre 2 and rad 3. The input ends
    // with a blank line, which must not count as the start of a second cluster, or the inner union
    // would come back.
    const std::string one_cluster = "0 0 0 1\n2 0 0 1\n4 0 0 1\n\n";
    // The blank line after the last dot writes nothing with bounding.
    EXPECT_EQ(scene_text(one_cluster, {"vxa", "b"}),
              "union {\n"
              "   sphere { < 0, 0, 0 >, 1 }\n"
              "   cone  { < 0, 0, 0 >, 1, < 2, 0, 0 >, 1 }\n"
              "   sphere { < 2, 0, 0 >, 1 }\n"
              "   cone  { < 2, 0, 0 >, 1, < 4, 0, 0 >, 1 }\n"
              "   sphere { < 4, 0, 0 >, 1 }\n"
              "   bounded_by { box { < -1, -1, -1 >, < 5, 1, 1 > } }\n"
              "   // x-range: -1 to 5, ctr 2, rad 3\n"
              "   // y-range: -1 to 1, ctr 0, rad 1\n"
              "   // z-range: -1 to 1, ctr 0, rad 1\n"
              "}\n");
    // The closing link from 4 to 0 joins two dots of the same cluster, so it stays among the
    // members and leaves the box at -1 to 5. The bounds come before the transforms because POV-Ray
    // applies a transform to what precedes it in the object: the box then moves and scales
    // together with the shapes.
    EXPECT_EQ(scene_text(one_cluster, {"vxa", "b", "n", "Thing", "c", "tu", "Gold", "sc"}),
              "#declare Thing =\n"
              "   union {\n"
              "      sphere { < 0, 0, 0 >, 1 }\n"
              "      cone  { < 0, 0, 0 >, 1, < 2, 0, 0 >, 1 }\n"
              "      sphere { < 2, 0, 0 >, 1 }\n"
              "      cone  { < 2, 0, 0 >, 1, < 4, 0, 0 >, 1 }\n"
              "      sphere { < 4, 0, 0 >, 1 }\n"
              "      cone  { < 4, 0, 0 >, 1, < 0, 0, 0 >, 1 }\n"
              "      bounded_by { box { < -1, -1, -1 >, < 5, 1, 1 > } }\n"
              "      // x-range: -1 to 5, ctr 2, rad 3\n"
              "      // y-range: -1 to 1, ctr 0, rad 1\n"
              "      // z-range: -1 to 1, ctr 0, rad 1\n"
              "      translate < transx1, transy1, transz1 > scale < scalex1, scaley1, scalez1 > translate < transx2, transy2, transz2 > \n"
              "      texture { Gold }\n"
              "   }\n");
}

// Blank lines, comments and assignments between two dots make one break;
// blank lines after the last dot give one empty line without bounding and
// nothing with it.
TEST(SinglePovray, RowsOfBlankLinesAndNotesFormOneBreak) {
    // The gap holds three blank lines with a comment and an assignment between them. Counting each
    // blank line as a break would write several empty lines, or empty unions when bounding is on.
    const std::string gaps = "0 0 0 1\n2 0 0 1\n\n; note\n\nA = 1\n\n5 0 0 1\n\n\n";
    // One empty line stands for the whole gap, and the link from 2 to 5 still crosses it. The two
    // blank lines at the end of the input give the single empty line before the closing brace.
    EXPECT_EQ(scene_text(gaps, {"vxa"}),
              "union {\n"
              "   sphere { < 0, 0, 0 >, 1 }\n"
              "   cone  { < 0, 0, 0 >, 1, < 2, 0, 0 >, 1 }\n"
              "   sphere { < 2, 0, 0 >, 1 }\n"
              "\n"
              "   cone  { < 2, 0, 0 >, 1, < 5, 0, 0 >, 1 }\n"
              "   sphere { < 5, 0, 0 >, 1 }\n"
              "\n"
              "}\n");
    // With bounding the cluster unions show the break, so no empty line is written, neither
    // between the clusters nor at the end. The second cluster has one dot but two members, since
    // it also holds the link from 2. Its box therefore runs from 2 - 1 = 1 to 5 + 1 = 6, with
    // centre 3.5 and rad 2.5, and overlaps the first box, which ends at 3.
    EXPECT_EQ(scene_text(gaps, {"vxa", "b"}),
              "union {\n"
              "   union {\n"
              "      sphere { < 0, 0, 0 >, 1 }\n"
              "      cone  { < 0, 0, 0 >, 1, < 2, 0, 0 >, 1 }\n"
              "      sphere { < 2, 0, 0 >, 1 }\n"
              "      // texture { dummy_subtexture }\n"
              "      bounded_by { box { < -1, -1, -1 >, < 3, 1, 1 > } }\n"
              "      // x-range: -1 to 3, ctr 1, rad 2\n"
              "      // y-range: -1 to 1, ctr 0, rad 1\n"
              "      // z-range: -1 to 1, ctr 0, rad 1\n"
              "   }\n"
              "   union {\n"
              "      cone  { < 2, 0, 0 >, 1, < 5, 0, 0 >, 1 }\n"
              "      sphere { < 5, 0, 0 >, 1 }\n"
              "      bounded_by { box { < 1, -1, -1 >, < 6, 1, 1 > } }\n"
              "      // x-range: 1 to 6, ctr 3.5, rad 2.5\n"
              "      // y-range: -1 to 1, ctr 0, rad 1\n"
              "      // z-range: -1 to 1, ctr 0, rad 1\n"
              "   }\n"
              "   bounded_by { box { < -1, -1, -1 >, < 6, 1, 1 > } }\n"
              "   // x-range: -1 to 6, ctr 2.5, rad 3.5\n"
              "   // y-range: -1 to 1, ctr 0, rad 1\n"
              "   // z-range: -1 to 1, ctr 0, rad 1\n"
              "}\n");
}

}  // namespace
}  // namespace vorn::testing::single_grouped
