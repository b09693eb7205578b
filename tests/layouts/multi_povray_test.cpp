// Option m for POV-Ray: one union per cluster inside one outer union.
#include <gtest/gtest.h>

#include "layouts/vivid_multi_support.h"

namespace vorn::testing {
namespace {

// A pair, a chain of three and a pair.
const std::string pair_chain_pair =
    "0 0 0 1\n2 0 0 1\n\n"
    "10 0 0 1\n12 0 0 1\n14 0 0 1\n\n"
    "20 0 0 1\n22 0 0 1\n";

// Blank lines alone split the dots into clusters. With option m no cone joins one cluster's last
// dot to the next one's first, so no cone runs from x 2 to x 5 here, while the single-object
// layout writes one across such a break.
TEST(MultiPovray, TwoPairsGetAUnionEachAndNoLinkBetweenThem) {
    // The comparison is exact, down to the space after each "union {" and the two spaces after
    // "cone". A pair gives two spheres with their one link between them, and the texture line is
    // only a scene comment because no texture option is given.
    EXPECT_EQ(body_of("0 0 0 1\n2 0 0 1\n\n5 0 0 1\n7 0 0 1\n", {"m"}),
              "union { \n"
              "   union { \n"
              "      sphere { < 0, 0, 0 >, 1 }\n"
              "      cone  { < 0, 0, 0 >, 1, < 2, 0, 0 >, 1 }\n"
              "      sphere { < 2, 0, 0 >, 1 }\n"
              "      // texture { dummy_subtexture }\n"
              "   }\n"
              "   union { \n"
              "      sphere { < 5, 0, 0 >, 1 }\n"
              "      cone  { < 5, 0, 0 >, 1, < 7, 0, 0 >, 1 }\n"
              "      sphere { < 7, 0, 0 >, 1 }\n"
              "      // texture { dummy_subtexture }\n"
              "   }\n"
              "}\n");
}

// Comments, assignments and runs of blank lines neither split nor join
// clusters; the chain's members interleave.
TEST(MultiPovray, ChainOfFourInterleavesSpheresAndLinks) {
    // The input mixes both ways of writing a dot, with spaces and with commas. A is set between
    // two dots of the second cluster and used two dots later, so the last radius is 3 - 2 = 1 and
    // matches the others. The blank lines around "; between" make one break, and those after the
    // last dot must not open a third, empty union.
    const std::string dots =
        "; two clusters\n0 0 0 1\n2 0 0 1\n\n; between\n\n"
        "10 0 0 1\nA = 3\n12 0 0 1\n; inside\n14 0 0 1\n16, 0, 0, A - 2\n\n\n";
    // A cluster of n dots has n - 1 links, each written between the two spheres it joins: the four
    // dots from 10 to 16 give three cones, the last from 14 to 16. A wrong value for A would show
    // as a radius other than 1 in the last cone and the last sphere.
    EXPECT_EQ(body_of(dots, {"m"}),
              "union { \n"
              "   union { \n"
              "      sphere { < 0, 0, 0 >, 1 }\n"
              "      cone  { < 0, 0, 0 >, 1, < 2, 0, 0 >, 1 }\n"
              "      sphere { < 2, 0, 0 >, 1 }\n"
              "      // texture { dummy_subtexture }\n"
              "   }\n"
              "   union { \n"
              "      sphere { < 10, 0, 0 >, 1 }\n"
              "      cone  { < 10, 0, 0 >, 1, < 12, 0, 0 >, 1 }\n"
              "      sphere { < 12, 0, 0 >, 1 }\n"
              "      cone  { < 12, 0, 0 >, 1, < 14, 0, 0 >, 1 }\n"
              "      sphere { < 14, 0, 0 >, 1 }\n"
              "      cone  { < 14, 0, 0 >, 1, < 16, 0, 0 >, 1 }\n"
              "      sphere { < 16, 0, 0 >, 1 }\n"
              "      // texture { dummy_subtexture }\n"
              "   }\n"
              "}\n");
}

// The chain of four is read twice (spheres, then links); the pairs before
// and after it come out once each, and the pair's link carries the cone
// texture itself.
TEST(MultiPovray, GroupedChainIsReadTwiceBetweenPairs) {
    // The comment line inside the chain has to be passed over in both readings without ending the
    // cluster. The pair after the chain shows where the second reading stops: ending early or
    // running on would put chain dots into the last pair or drop dots from it.
    const std::string dots =
        "0 0 0 1\n2 0 0 1\n\n"
        "10 0 0 1\n12 0 0 1\n; inside the chain\n14 0 0 1\n16 0 0 1\n\n"
        "20 0 0 1\n22 0 0 1\n";
    // The three expected parts start one level in, since they are joined inside the outer union
    // below. Grouping gives a pair's two spheres a union with one shared texture. Its single link
    // needs no union, so the texture stands inside the cone, followed by two spaces before the
    // closing brace.
    const std::string pair_a =
        "   union { \n"
        "      union { \n"
        "         sphere { < 0, 0, 0 >, 1 }\n"
        "         sphere { < 2, 0, 0 >, 1 }\n"
        "         texture { Red }\n"
        "      }\n"
        "      cone { < 0, 0, 0 >, 1, < 2, 0, 0 >, 1 texture { Blue }  }\n"
        "      // texture { dummy_subtexture }\n"
        "   }\n";
    // With more than one link the cones get a union of their own, and the texture moves from the
    // single cone to the end of that union. Four dots give four spheres and three cones. Grouped
    // cones have one space after the word "cone", the interleaved ones two.
    const std::string chain =
        "   union { \n"
        "      union { \n"
        "         sphere { < 10, 0, 0 >, 1 }\n"
        "         sphere { < 12, 0, 0 >, 1 }\n"
        "         sphere { < 14, 0, 0 >, 1 }\n"
        "         sphere { < 16, 0, 0 >, 1 }\n"
        "         texture { Red }\n"
        "      }\n"
        "      union { \n"
        "         cone { < 10, 0, 0 >, 1, < 12, 0, 0 >, 1 }\n"
        "         cone { < 12, 0, 0 >, 1, < 14, 0, 0 >, 1 }\n"
        "         cone { < 14, 0, 0 >, 1, < 16, 0, 0 >, 1 }\n"
        "         texture { Blue }\n"
        "      }\n"
        "      // texture { dummy_subtexture }\n"
        "   }\n";
    // This is the first pair moved by 20 in x. Any state left over from the chain, such as a link
    // union that stays open or a link starting at 16, would make it differ from the first pair in
    // more than the coordinates.
    const std::string pair_b =
        "   union { \n"
        "      union { \n"
        "         sphere { < 20, 0, 0 >, 1 }\n"
        "         sphere { < 22, 0, 0 >, 1 }\n"
        "         texture { Red }\n"
        "      }\n"
        "      cone { < 20, 0, 0 >, 1, < 22, 0, 0 >, 1 texture { Blue }  }\n"
        "      // texture { dummy_subtexture }\n"
        "   }\n";
    // The values Red and Blue are separate words that follow their options ts and tc. The clusters
    // keep the order of the input, and the outer union closes right after the last one with no
    // texture line, because each group already carries its own.
    EXPECT_EQ(body_of(dots, {"m", "g", "ts", "Red", "tc", "Blue"}),
              "union { \n" + pair_a + chain + pair_b + "}\n");
}

// The verbose sphere form names its own texture: a chain's spheres union then
// has no texture line, while a pair's still has one.
TEST(MultiPovray, GroupedVerboseSpheresKeepThePairTextureLineOnly) {
    // Only the sphere texture is given here, no tc. So the pair's link is a plain cone and the
    // chain's link union ends without a texture line, which keeps the sphere texture out of the
    // links.
    const std::string body = body_of("0 0 0 1\n2 0 0 1\n\n10 0 0 1\n12 0 0 1\n14 0 0 1\n",
                                     {"m", "g", "sv", "ts", "Red"});
    // The verbose form writes each sphere at the origin and then moves it to its dot. A dot that
    // already lies at the origin gets no translate, which is why the first sphere is shorter than
    // the rest.
    EXPECT_EQ(body,
              "union { \n"
              "   union { \n"
              "      union { \n"
              "         sphere { <0,0,0>, 1 scale 1 texture { Red } }\n"
              "         sphere { <0,0,0>, 1 scale 1 texture { Red } translate < 2, 0, 0 > }\n"
              "         texture { Red }\n"
              "      }\n"
              "      cone { < 0, 0, 0 >, 1, < 2, 0, 0 >, 1 }\n"
              "      // texture { dummy_subtexture }\n"
              "   }\n"
              "   union { \n"
              "      union { \n"
              "         sphere { <0,0,0>, 1 scale 1 texture { Red } translate < 10, 0, 0 > }\n"
              "         sphere { <0,0,0>, 1 scale 1 texture { Red } translate < 12, 0, 0 > }\n"
              "         sphere { <0,0,0>, 1 scale 1 texture { Red } translate < 14, 0, 0 > }\n"
              "      }\n"
              "      union { \n"
              "         cone { < 10, 0, 0 >, 1, < 12, 0, 0 >, 1 }\n"
              "         cone { < 12, 0, 0 >, 1, < 14, 0, 0 >, 1 }\n"
              "      }\n"
              "      // texture { dummy_subtexture }\n"
              "   }\n"
              "}\n");
}

// A pair's lone link stands in the outer union without comment or bounds; a
// chain keeps its union, comment and bounds.
TEST(MultiPovray, ConesOnlyWithBoundsLeavesPairsOutOfClusterUnions) {
    // The chain's box runs from 10 - 1 = 9 to 14 + 1 = 15, so its centre is 12 and its half width,
    // printed as rad, is 3. The outer box must still take in the pairs, although they have no box
    // of their own: it runs from 0 - 1 = -1 to 22 + 1 = 23, with centre 11 and rad 12.
    EXPECT_EQ(body_of(pair_chain_pair, {"m", "co", "b"}),
              "union { \n"
              "   cone  { < 0, 0, 0 >, 1, < 2, 0, 0 >, 1 }\n"
              "   union { \n"
              "      cone  { < 10, 0, 0 >, 1, < 12, 0, 0 >, 1 }\n"
              "      cone  { < 12, 0, 0 >, 1, < 14, 0, 0 >, 1 }\n"
              "      // texture { dummy_subtexture }\n"
              "      bounded_by { box { < 9, -1, -1 >, < 15, 1, 1 > } }\n"
              "      // x-range: 9 to 15, ctr 12, rad 3\n"
              "      // y-range: -1 to 1, ctr 0, rad 1\n"
              "      // z-range: -1 to 1, ctr 0, rad 1\n"
              "   }\n"
              "   cone  { < 20, 0, 0 >, 1, < 22, 0, 0 >, 1 }\n"
              "   bounded_by { box { < -1, -1, -1 >, < 23, 1, 1 > } }\n"
              "   // x-range: -1 to 23, ctr 11, rad 12\n"
              "   // y-range: -1 to 1, ctr 0, rad 1\n"
              "   // z-range: -1 to 1, ctr 0, rad 1\n"
              "}\n");
}

// A pair still has two members when only spheres are written, so it keeps its union and comment
// here, unlike the lone link of a pair with option co.
TEST(MultiPovray, SpheresOnlyTakesTheSphereTextureOnTheOuterUnion) {
    // Without option g the texture is written once, as the last line of the outer union, and
    // reaches the spheres of all three clusters from there. The cluster unions hold only the
    // commented placeholder.
    EXPECT_EQ(body_of(pair_chain_pair, {"m", "so", "ts", "Red"}),
              "union { \n"
              "   union { \n"
              "      sphere { < 0, 0, 0 >, 1 }\n"
              "      sphere { < 2, 0, 0 >, 1 }\n"
              "      // texture { dummy_subtexture }\n"
              "   }\n"
              "   union { \n"
              "      sphere { < 10, 0, 0 >, 1 }\n"
              "      sphere { < 12, 0, 0 >, 1 }\n"
              "      sphere { < 14, 0, 0 >, 1 }\n"
              "      // texture { dummy_subtexture }\n"
              "   }\n"
              "   union { \n"
              "      sphere { < 20, 0, 0 >, 1 }\n"
              "      sphere { < 22, 0, 0 >, 1 }\n"
              "      // texture { dummy_subtexture }\n"
              "   }\n"
              "   texture { Red }\n"
              "}\n");
}

// Named and bounded: every cluster its bounds, the overall bounds after the
// texture line, everything one level in under the name.
TEST(MultiPovray, NamedAndBoundedWithGeneralTexture) {
    // Each cluster's box comes from its own dots: 5 - 1 = 4 to 7 + 1 = 8 for the second, with
    // centre 6 and rad 2. The overall box spans both and the gap between them, from -1 to 8, so
    // its centre is 3.5 and its rad 4.5.
    EXPECT_EQ(body_of("0 0 0 1\n2 0 0 1\n\n5 0 0 1\n7 0 0 1\n", {"m", "b", "n", "Thing", "tu", "Gold"}),
              "#declare Thing =\n"
              "   union { \n"
              "      union { \n"
              "         sphere { < 0, 0, 0 >, 1 }\n"
              "         cone  { < 0, 0, 0 >, 1, < 2, 0, 0 >, 1 }\n"
              "         sphere { < 2, 0, 0 >, 1 }\n"
              "         // texture { dummy_subtexture }\n"
              "         bounded_by { box { < -1, -1, -1 >, < 3, 1, 1 > } }\n"
              "         // x-range: -1 to 3, ctr 1, rad 2\n"
              "         // y-range: -1 to 1, ctr 0, rad 1\n"
              "         // z-range: -1 to 1, ctr 0, rad 1\n"
              "      }\n"
              "      union { \n"
              "         sphere { < 5, 0, 0 >, 1 }\n"
              "         cone  { < 5, 0, 0 >, 1, < 7, 0, 0 >, 1 }\n"
              "         sphere { < 7, 0, 0 >, 1 }\n"
              "         // texture { dummy_subtexture }\n"
              "         bounded_by { box { < 4, -1, -1 >, < 8, 1, 1 > } }\n"
              "         // x-range: 4 to 8, ctr 6, rad 2\n"
              "         // y-range: -1 to 1, ctr 0, rad 1\n"
              "         // z-range: -1 to 1, ctr 0, rad 1\n"
              "      }\n"
              "      texture { Gold }\n"
              "      bounded_by { box { < -1, -1, -1 >, < 8, 1, 1 > } }\n"
              "      // x-range: -1 to 8, ctr 3.5, rad 4.5\n"
              "      // y-range: -1 to 1, ctr 0, rad 1\n"
              "      // z-range: -1 to 1, ctr 0, rad 1\n"
              "   }\n");
}

}  // namespace
}  // namespace vorn::testing
