// The type-grouped layouts for POV-Ray: spheres only (so), links only (co)
// and both kinds in unions of their own inside one outer union (g).
#include <gtest/gtest.h>

#include "layouts/single_grouped_support.h"

namespace vorn::testing::single_grouped {
namespace {

// Compares the scene text written for POV-Ray when spheres and links are gathered by kind. A union
// lists its members without a joining sign, so what is pinned down here is the nesting, the empty
// lines, and the order of bounds, transforms and textures. All tests but the last pass the shared
// two-cluster dots through scene_text and compare the full result. The last one brings its own
// dots, makes the run fail, and checks status, messages and the partial output separately.
TEST(GroupedPovray, SpheresOnlyWriteNoBreaksAndTheTextureOnTheUnion) {
    // The sphere at 5 follows the one at 2 directly, so a break without bounding adds neither a
    // union nor an empty line. One texture on the union serves the four spheres, which therefore
    // carry none themselves.
    EXPECT_EQ(scene_text(two_clusters, {"vxa", "so", "ts", "Red"}),
              "union {\n"
              "   sphere { < 0, 0, 0 >, 1 }\n"
              "   sphere { < 2, 0, 0 >, 1 }\n"
              "   sphere { < 5, 0, 0 >, 1 }\n"
              "   sphere { < 7, 0, 0 >, 1 }\n"
              "\n"
              "   texture { Red }\n"
              "}\n");
}

// The last cluster union is followed by an empty line just like the first, so one stands before
// the overall bounds; the links-only layout has none there. The second box runs from 5 - 1 = 4 to
// 7 + 1 = 8, hence ctr 6 and rad 2. The overall box takes the lowest and highest edge, -1 and 8,
// hence ctr 3.5 and rad 4.5.
TEST(GroupedPovray, BoundedSpheresCloseEveryClusterUnionWithAnEmptyLine) {
    // The comment that ends the first cluster does not hide the break.
    const std::string expected =
              "union {\n"
              "   union {\n"
              "      sphere { < 0, 0, 0 >, 1 }\n"
              "      sphere { < 2, 0, 0 >, 1 }\n"
              "      // texture { dummy_subtexture }\n"
              "      bounded_by { box { < -1, -1, -1 >, < 3, 1, 1 > } }\n"
              "      // x-range: -1 to 3, ctr 1, rad 2\n"
              "      // y-range: -1 to 1, ctr 0, rad 1\n"
              "      // z-range: -1 to 1, ctr 0, rad 1\n"
              "   }\n"
              "\n"
              "   union {\n"
              "      sphere { < 5, 0, 0 >, 1 }\n"
              "      sphere { < 7, 0, 0 >, 1 }\n"
              "      // texture { dummy_subtexture }\n"
              "      bounded_by { box { < 4, -1, -1 >, < 8, 1, 1 > } }\n"
              "      // x-range: 4 to 8, ctr 6, rad 2\n"
              "      // y-range: -1 to 1, ctr 0, rad 1\n"
              "      // z-range: -1 to 1, ctr 0, rad 1\n"
              "   }\n"
              "\n"
              "   bounded_by { box { < -1, -1, -1 >, < 8, 1, 1 > } }\n"
              "   // x-range: -1 to 8, ctr 3.5, rad 4.5\n"
              "   // y-range: -1 to 1, ctr 0, rad 1\n"
              "   // z-range: -1 to 1, ctr 0, rad 1\n"
              "}\n";
    // The same string serves for both checks, so blank lines at the end of the input must not
    // change the scene in any way: no second closing brace, no empty union and no wider box.
    EXPECT_EQ(scene_text(two_clusters, {"vxa", "so", "b"}), expected);
    // Blank lines after the last dot: the last cluster is closed once.
    EXPECT_EQ(scene_text(two_clusters + "\n\n", {"vxa", "so", "b"}), expected);
}

// Here the texture sits in each sphere, so the union has none at its end. Writing it in both
// places would break the comparison.
TEST(GroupedPovray, SpheresInTheVerboseFormCarryTheirOwnTexture) {
    // The order inside a sphere matters, because a POV-Ray transform also acts on a texture
    // written before it. The radius is applied as a scale before the texture, which leaves the
    // pattern unscaled, and the translate comes after it, which moves the pattern along with the
    // sphere. The first sphere lies at the origin and has no translate.
    EXPECT_EQ(scene_text(two_clusters, {"vxa", "so", "sv", "ts", "Red"}),
              "union {\n"
              "   sphere { <0,0,0>, 1 scale 1 texture { Red } }\n"
              "   sphere { <0,0,0>, 1 scale 1 texture { Red } translate < 2, 0, 0 > }\n"
              "   sphere { <0,0,0>, 1 scale 1 texture { Red } translate < 5, 0, 0 > }\n"
              "   sphere { <0,0,0>, 1 scale 1 texture { Red } translate < 7, 0, 0 > }\n"
              "}\n");
}

// The cone from 2 to 5 crosses the break in both layouts. Only its place changes: a plain member
// of the one union, or the first member of the second cluster union.
TEST(GroupedPovray, ConesOnlyChainThroughEveryBreak) {
    // No empty line comes before the texture here, while the spheres-only layout has one. The
    // textured cones also have two spaces before their brace, and the full comparison holds on to
    // both details.
    EXPECT_EQ(scene_text(two_clusters, {"vxa", "co", "tc", "Blue"}),
              "union {\n"
              "   cone  { < 0, 0, 0 >, 1, < 2, 0, 0 >, 1  }\n"
              "   cone  { < 2, 0, 0 >, 1, < 5, 0, 0 >, 1  }\n"
              "   cone  { < 5, 0, 0 >, 1, < 7, 0, 0 >, 1  }\n"
              "   texture { Blue }\n"
              "}\n");
    // With bounding the link across the break opens the new cluster, and an
    // empty line parts the bounds from the texture.
    EXPECT_EQ(scene_text(two_clusters, {"vxa", "co", "b", "tc", "Blue"}),
              "union {\n"
              "   union {\n"
              "      cone  { < 0, 0, 0 >, 1, < 2, 0, 0 >, 1  }\n"
              "      // texture { dummy_subtexture }\n"
              "      bounded_by { box { < -1, -1, -1 >, < 3, 1, 1 > } }\n"
              "      // x-range: -1 to 3, ctr 1, rad 2\n"
              "      // y-range: -1 to 1, ctr 0, rad 1\n"
              "      // z-range: -1 to 1, ctr 0, rad 1\n"
              "   }\n"
              "\n"
              "   union {\n"
              "      cone  { < 2, 0, 0 >, 1, < 5, 0, 0 >, 1  }\n"
              "      cone  { < 5, 0, 0 >, 1, < 7, 0, 0 >, 1  }\n"
              "      // texture { dummy_subtexture }\n"
              "      bounded_by { box { < 1, -1, -1 >, < 8, 1, 1 > } }\n"
              "      // x-range: 1 to 8, ctr 4.5, rad 3.5\n"
              "      // y-range: -1 to 1, ctr 0, rad 1\n"
              "      // z-range: -1 to 1, ctr 0, rad 1\n"
              "   }\n"
              "   bounded_by { box { < -1, -1, -1 >, < 8, 1, 1 > } }\n"
              "   // x-range: -1 to 8, ctr 3.5, rad 4.5\n"
              "   // y-range: -1 to 1, ctr 0, rad 1\n"
              "   // z-range: -1 to 1, ctr 0, rad 1\n"
              "\n"
              "   texture { Blue }\n"
              "}\n");
}

// The closing link is written once, after the whole chain, and not once per cluster: it runs from
// 0 to 7, past the break.
TEST(GroupedPovray, ConesOnlyClosingLinkRunsFromTheFirstDotToTheLast) {
    // The chain itself is the same as without c. The extra cone is simply one more member, since a
    // union needs no change to the item before it.
    EXPECT_EQ(scene_text(two_clusters, {"vxa", "co", "c"}),
              "union {\n"
              "   cone  { < 0, 0, 0 >, 1, < 2, 0, 0 >, 1 }\n"
              "   cone  { < 2, 0, 0 >, 1, < 5, 0, 0 >, 1 }\n"
              "   cone  { < 5, 0, 0 >, 1, < 7, 0, 0 >, 1 }\n"
              "   cone  { < 0, 0, 0 >, 1, < 7, 0, 0 >, 1 }\n"
              "}\n");
    // The closing link belongs to no cluster, so it stands in the outer union, after the last
    // cluster union and before the overall bounds. The cluster boxes stay as they are without it,
    // -1 to 3 and 1 to 8. The overall box needs no widening either, as a cone from 0 to 7 with
    // radius 1 lies within -1 to 8.
    EXPECT_EQ(scene_text(two_clusters, {"vxa", "co", "b", "c"}),
              "union {\n"
              "   union {\n"
              "      cone  { < 0, 0, 0 >, 1, < 2, 0, 0 >, 1 }\n"
              "      // texture { dummy_subtexture }\n"
              "      bounded_by { box { < -1, -1, -1 >, < 3, 1, 1 > } }\n"
              "      // x-range: -1 to 3, ctr 1, rad 2\n"
              "      // y-range: -1 to 1, ctr 0, rad 1\n"
              "      // z-range: -1 to 1, ctr 0, rad 1\n"
              "   }\n"
              "\n"
              "   union {\n"
              "      cone  { < 2, 0, 0 >, 1, < 5, 0, 0 >, 1 }\n"
              "      cone  { < 5, 0, 0 >, 1, < 7, 0, 0 >, 1 }\n"
              "      // texture { dummy_subtexture }\n"
              "      bounded_by { box { < 1, -1, -1 >, < 8, 1, 1 > } }\n"
              "      // x-range: 1 to 8, ctr 4.5, rad 3.5\n"
              "      // y-range: -1 to 1, ctr 0, rad 1\n"
              "      // z-range: -1 to 1, ctr 0, rad 1\n"
              "   }\n"
              "   cone  { < 0, 0, 0 >, 1, < 7, 0, 0 >, 1 }\n"
              "   bounded_by { box { < -1, -1, -1 >, < 8, 1, 1 > } }\n"
              "   // x-range: -1 to 8, ctr 3.5, rad 4.5\n"
              "   // y-range: -1 to 1, ctr 0, rad 1\n"
              "   // z-range: -1 to 1, ctr 0, rad 1\n"
              "}\n");
}

// The spheres are all written before the first cone, although both come from the same dots, so the
// dots are gone through once for each half. What the first half gathers per cluster must not leak
// into the second.
TEST(GroupedPovray, GroupedLayoutReadsTheFileTwice) {
    // Four spheres and three cones each get a union of their own, and the general texture stands
    // once on the outer union, where it covers both. The cones here are written with one space
    // after the word, where the links-only layout has two.
    EXPECT_EQ(scene_text(two_clusters, {"vxa", "g", "tu", "Gold"}),
              "union {\n"
              "   union {\n"
              "      sphere { < 0, 0, 0 >, 1 }\n"
              "      sphere { < 2, 0, 0 >, 1 }\n"
              "      sphere { < 5, 0, 0 >, 1 }\n"
              "      sphere { < 7, 0, 0 >, 1 }\n"
              "   }\n"
              "   union {\n"
              "      cone { < 0, 0, 0 >, 1, < 2, 0, 0 >, 1 }\n"
              "      cone { < 2, 0, 0 >, 1, < 5, 0, 0 >, 1 }\n"
              "      cone { < 5, 0, 0 >, 1, < 7, 0, 0 >, 1 }\n"
              "   }\n"
              "\n"
              "   texture { Gold }\n"
              "}\n");
    // The second read starts the cluster boxes from the first dot again,
    // while both halves write the same overall bounds.
    EXPECT_EQ(scene_text(two_clusters, {"vxa", "g", "b"}),
              "union {\n"
              "   union {\n"
              "      union {\n"
              "         sphere { < 0, 0, 0 >, 1 }\n"
              "         sphere { < 2, 0, 0 >, 1 }\n"
              "         // texture { dummy_subtexture }\n"
              "         bounded_by { box { < -1, -1, -1 >, < 3, 1, 1 > } }\n"
              "         // x-range: -1 to 3, ctr 1, rad 2\n"
              "         // y-range: -1 to 1, ctr 0, rad 1\n"
              "         // z-range: -1 to 1, ctr 0, rad 1\n"
              "      }\n"
              "\n"
              "      union {\n"
              "         sphere { < 5, 0, 0 >, 1 }\n"
              "         sphere { < 7, 0, 0 >, 1 }\n"
              "         // texture { dummy_subtexture }\n"
              "         bounded_by { box { < 4, -1, -1 >, < 8, 1, 1 > } }\n"
              "         // x-range: 4 to 8, ctr 6, rad 2\n"
              "         // y-range: -1 to 1, ctr 0, rad 1\n"
              "         // z-range: -1 to 1, ctr 0, rad 1\n"
              "      }\n"
              "\n"
              "      bounded_by { box { < -1, -1, -1 >, < 8, 1, 1 > } }\n"
              "      // x-range: -1 to 8, ctr 3.5, rad 4.5\n"
              "      // y-range: -1 to 1, ctr 0, rad 1\n"
              "      // z-range: -1 to 1, ctr 0, rad 1\n"
              "   }\n"
              "   union {\n"
              "      union {\n"
              "         cone { < 0, 0, 0 >, 1, < 2, 0, 0 >, 1 }\n"
              "         // texture { dummy_subtexture }\n"
              "         bounded_by { box { < -1, -1, -1 >, < 3, 1, 1 > } }\n"
              "         // x-range: -1 to 3, ctr 1, rad 2\n"
              "         // y-range: -1 to 1, ctr 0, rad 1\n"
              "         // z-range: -1 to 1, ctr 0, rad 1\n"
              "      }\n"
              "\n"
              "      union {\n"
              "         cone { < 2, 0, 0 >, 1, < 5, 0, 0 >, 1 }\n"
              "         cone { < 5, 0, 0 >, 1, < 7, 0, 0 >, 1 }\n"
              "         // texture { dummy_subtexture }\n"
              "         bounded_by { box { < 1, -1, -1 >, < 8, 1, 1 > } }\n"
              "         // x-range: 1 to 8, ctr 4.5, rad 3.5\n"
              "         // y-range: -1 to 1, ctr 0, rad 1\n"
              "         // z-range: -1 to 1, ctr 0, rad 1\n"
              "      }\n"
              "      bounded_by { box { < -1, -1, -1 >, < 8, 1, 1 > } }\n"
              "      // x-range: -1 to 8, ctr 3.5, rad 4.5\n"
              "      // y-range: -1 to 1, ctr 0, rad 1\n"
              "      // z-range: -1 to 1, ctr 0, rad 1\n"
              "   }\n"
              "}\n");
}

// The transforms are repeated in both halves and left off the outer union, so each kind is moved
// once. In POV-Ray a transform does not act on a texture that comes after it, so this order keeps
// the texture fixed while the shapes are scaled and shifted.
TEST(GroupedPovray, EachHalfWritesItsTransformsBeforeItsTexture) {
    // The transform line holds names instead of numbers, and it is the same in both halves. The
    // name word puts a #declare line on top and indents the rest by one level.
    EXPECT_EQ(scene_text(two_clusters, {"vxa", "g", "sc", "n", "Thing", "ts", "Red", "tc", "Blue"}),
              "#declare Thing =\n"
              "   union {\n"
              "      union {\n"
              "         sphere { < 0, 0, 0 >, 1 }\n"
              "         sphere { < 2, 0, 0 >, 1 }\n"
              "         sphere { < 5, 0, 0 >, 1 }\n"
              "         sphere { < 7, 0, 0 >, 1 }\n"
              "         translate < transx1, transy1, transz1 > scale < scalex1, scaley1, scalez1 > translate < transx2, transy2, transz2 > \n"
              "         texture { Red }\n"
              "      }\n"
              "      union {\n"
              "         cone { < 0, 0, 0 >, 1, < 2, 0, 0 >, 1 }\n"
              "         cone { < 2, 0, 0 >, 1, < 5, 0, 0 >, 1 }\n"
              "         cone { < 5, 0, 0 >, 1, < 7, 0, 0 >, 1 }\n"
              "         translate < transx1, transy1, transz1 > scale < scalex1, scaley1, scalez1 > translate < transx2, transy2, transz2 > \n"
              "         texture { Blue }\n"
              "      }\n"
              "   }\n");
}

// A bounded cluster gets its comment and bounds at the first blank line of
// its break, before the break is read on. Here a line of the break stops the
// run (B was counted up once more by the rewind); the writer has put out
// everything before it.
TEST(GroupedPovray, BoundedClusterIsClosedBeforeItsBreakIsReadOn) {
    // The value of B carries over from the first read to the second. In the first, B is 1 and A =
    // 1 / (1 - 2) works out as -1; in the second, B is 2 and the divisor is 0. So the run gets as
    // far as writing and stops between the blank line and the third dot.
    const std::string dots = "B = B + 1\n0 0 0 1\n1 0 0 1\n\nA = 1 / (B - 2)\n2 0 0 1\n";
    // The four scenes share these lines because their first cluster is the same: dots at 0 and 1
    // with radius 1 span -1 to 2, so ctr is 0.5 and rad 1.5. The dot at 2 plays no part in this
    // box.
    const std::string ranges =
        "      // x-range: -1 to 2, ctr 0.5, rad 1.5\n"
        "      // y-range: -1 to 1, ctr 0, rad 1\n"
        "      // z-range: -1 to 1, ctr 0, rad 1\n";
    // Pairs the option words of one run with the text it must have written by the time it stops.
    struct Case {
        std::vector<std::string> words;
        std::string scene;
    };
    // Both output languages are tried with spheres only and with links only. Each scene ends right
    // after the range comments, with the cluster and the outer union or object still open, because
    // their closing braces would come after the point where the run stops.
    const Case cases[] = {
        {{"vxa", "so", "b"},
         "union {\n   union {\n      sphere { < 0, 0, 0 >, 1 }\n      sphere { < 1, 0, 0 >, 1 }\n"
         "      // texture { dummy_subtexture }\n"
         "      bounded_by { box { < -1, -1, -1 >, < 2, 1, 1 > } }\n" + ranges},
        {{"vxa", "co", "b"},
         "union {\n   union {\n      cone  { < 0, 0, 0 >, 1, < 1, 0, 0 >, 1 }\n"
         "      // texture { dummy_subtexture }\n"
         "      bounded_by { box { < -1, -1, -1 >, < 2, 1, 1 > } }\n" + ranges},
        {{"vxa", "p", "so", "b"},
         "object {\n   object {\n      object { sphere < 0, 0, 0 >, 1  } +\n      object { sphere < 1, 0, 0 >, 1  }\n"
         "      // dummy_subtexture\n"
         "      bounding_box < -1, -1, -1 >, < 2, 1, 1 > \n" + ranges},
        {{"vxa", "p", "co", "b"},
         "object {\n   object {\n      object { cone < 0, 0, 0 >, 1, < 1, 0, 0 >, 1 }\n"
         "      // texture { dummy_subtexture }\n"
         "      bounding_box < -1, -1, -1 >, < 2, 1, 1 > \n" + ranges},
    };
    // Each case converts the same dots afresh, so B starts over and the failure comes at the same
    // place.
    for (const Case& c : cases) {
        // Status, messages and output are needed side by side here, since a failed run must still
        // hand over what it wrote.
        const RunResult result = convert_in_memory(dots, c.words);
        EXPECT_EQ(result.status, 1);
        // Only this part of the message is required, so the words around it may change. The full
        // messages are printed if it is not found.
        EXPECT_NE(result.messages.find("divide by zero"), std::string::npos) << result.messages;
        // The result is optional: it is empty when the output has no marker to start from.
        const std::optional<std::string> body = text_after_data_marker(result.output);
        // This must be an ASSERT, because reading an empty optional on the next line would be
        // undefined. It leaves the whole test, so the remaining cases are not run after it fails.
        ASSERT_TRUE(body) << result.output;
        // Full equality works in both directions: bounds still missing at the stop fail it, and so
        // does anything written past them, such as a closing brace.
        EXPECT_EQ(*body, c.scene);
    }
}

}  // namespace
}  // namespace vorn::testing::single_grouped
