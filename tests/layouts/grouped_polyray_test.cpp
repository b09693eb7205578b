// The type-grouped layouts for PolyRay: the spheres object, the links
// object, and both as two members of one outer sum (g).
#include <gtest/gtest.h>

#include "layouts/single_grouped_support.h"

namespace vorn::testing::single_grouped {
namespace {

// Compares the exact scene text written for PolyRay when the spheres and the links of two clusters
// are kept in separate objects. Each test hands the same dots and a list of option words to
// scene_text and checks the whole string, so a changed space, indent or empty line fails it. As
// the output shows, the dots lie on the x axis at 0, 2, 5 and 7 with radius 1, and the cluster
// break falls between 2 and 5. The tests go from one kind alone to both kinds nested in one outer
// object, and they share no changing state.
TEST(GroupedPolyray, SpheresOnlyAreOneSumEndedByTheTexture) {
    // Without the bounds word the break leaves no trace: the sphere at 2 is followed by the one at
    // 5 in the same sum. The + joins two operands, so it comes after the first three spheres but
    // not after the fourth, which has nothing to its right. The texture is no operand; it follows
    // the sum and so covers the four spheres at once.
    EXPECT_EQ(scene_text(two_clusters, {"vxa", "p", "so", "ts", "Red"}),
              "object {\n"
              "   object { sphere < 0, 0, 0 >, 1  } +\n"
              "   object { sphere < 2, 0, 0 >, 1  } +\n"
              "   object { sphere < 5, 0, 0 >, 1  } +\n"
              "   object { sphere < 7, 0, 0 >, 1  }\n"
              "\n"
              "Red\n"
              "}\n");
}

// With b there are sums at two levels: spheres inside a cluster object, and cluster objects inside
// the outer one. The sphere at 2 gets no + although more dots follow, because its cluster ends
// there. A box is the dot centres widened by the radius: 0 - 1 = -1 to 2 + 1 = 3, so ctr is (-1 +
// 3) / 2 = 1 and rad is 2. The outer box joins -1 to 3 and 4 to 8 into -1 to 8. The texture goes
// between the last cluster and the outer bounds.
TEST(GroupedPolyray, BoundedSpheresSumTheirClusterObjects) {
    // The comment that ends the first cluster does not hide the break.
    EXPECT_EQ(scene_text(two_clusters, {"vxa", "p", "so", "b", "tu", "Gold"}),
              "object {\n"
              "   object {\n"
              "      object { sphere < 0, 0, 0 >, 1  } +\n"
              "      object { sphere < 2, 0, 0 >, 1  }\n"
              "      // dummy_subtexture\n"
              "      bounding_box < -1, -1, -1 >, < 3, 1, 1 > \n"
              "      // x-range: -1 to 3, ctr 1, rad 2\n"
              "      // y-range: -1 to 1, ctr 0, rad 1\n"
              "      // z-range: -1 to 1, ctr 0, rad 1\n"
              "   } +\n"
              "\n"
              "   object {\n"
              "      object { sphere < 5, 0, 0 >, 1  } +\n"
              "      object { sphere < 7, 0, 0 >, 1  }\n"
              "      // dummy_subtexture\n"
              "      bounding_box < 4, -1, -1 >, < 8, 1, 1 > \n"
              "      // x-range: 4 to 8, ctr 6, rad 2\n"
              "      // y-range: -1 to 1, ctr 0, rad 1\n"
              "      // z-range: -1 to 1, ctr 0, rad 1\n"
              "   }\n"
              "\n"
              "   Gold\n"
              "\n"
              "   bounding_box < -1, -1, -1 >, < 8, 1, 1 > \n"
              "   // x-range: -1 to 8, ctr 3.5, rad 4.5\n"
              "   // y-range: -1 to 1, ctr 0, rad 1\n"
              "   // z-range: -1 to 1, ctr 0, rad 1\n"
              "}\n");
}

// Four dots give three links, each starting where the one before it ended. The break does not cut
// the chain: the cone from 2 to 5 crosses it in both layouts below.
TEST(GroupedPolyray, ConesOnlyJoinEveryLinkButTheLast) {
    // With no texture word the closing brace follows the last cone directly, without an empty
    // line. These cones also have one space before their brace, where the textured ones in the
    // closing-link test have two.
    EXPECT_EQ(scene_text(two_clusters, {"vxa", "p", "co"}),
              "object {\n"
              "   object { cone < 0, 0, 0 >, 1, < 2, 0, 0 >, 1 } +\n"
              "   object { cone < 2, 0, 0 >, 1, < 5, 0, 0 >, 1 } +\n"
              "   object { cone < 5, 0, 0 >, 1, < 7, 0, 0 >, 1 }\n"
              "}\n");
    // The link from 2 to 5 belongs to the cluster it leads into, so the first object holds a
    // single cone and needs no + inside, while the second holds two. That link also widens the
    // second box: it starts at 2 - 1 = 1, not at 4 as for the spheres, which gives ctr (1 + 8) / 2
    // = 4.5 and rad 3.5.
    EXPECT_EQ(scene_text(two_clusters, {"vxa", "p", "co", "b"}),
              "object {\n"
              "   object {\n"
              "      object { cone < 0, 0, 0 >, 1, < 2, 0, 0 >, 1 }\n"
              "      // texture { dummy_subtexture }\n"
              "      bounding_box < -1, -1, -1 >, < 3, 1, 1 > \n"
              "      // x-range: -1 to 3, ctr 1, rad 2\n"
              "      // y-range: -1 to 1, ctr 0, rad 1\n"
              "      // z-range: -1 to 1, ctr 0, rad 1\n"
              "   } +\n"
              "\n"
              "   object {\n"
              "      object { cone < 2, 0, 0 >, 1, < 5, 0, 0 >, 1 } +\n"
              "      object { cone < 5, 0, 0 >, 1, < 7, 0, 0 >, 1 }\n"
              "      // dummy_subtexture\n"
              "      bounding_box < 1, -1, -1 >, < 8, 1, 1 > \n"
              "      // x-range: 1 to 8, ctr 4.5, rad 3.5\n"
              "      // y-range: -1 to 1, ctr 0, rad 1\n"
              "      // z-range: -1 to 1, ctr 0, rad 1\n"
              "   }\n"
              "\n"
              "   bounding_box < -1, -1, -1 >, < 8, 1, 1 > \n"
              "   // x-range: -1 to 8, ctr 3.5, rad 4.5\n"
              "   // y-range: -1 to 1, ctr 0, rad 1\n"
              "   // z-range: -1 to 1, ctr 0, rad 1\n"
              "}\n");
}

// The closing link joins the first dot to the last and is written after the chain. As one more
// operand it takes over the end of the sum, so the item before it, which ends the sum when c is
// absent, now needs a +.
TEST(GroupedPolyray, ConesOnlyClosingLinkEndsTheSum) {
    // The cone from 5 to 7 gains a + here, and the cone from 0 to 7 goes without. The texture
    // stands after both, so it colours the closing link together with the chain.
    EXPECT_EQ(scene_text(two_clusters, {"vxa", "p", "co", "c", "tc", "Blue"}),
              "object {\n"
              "   object { cone < 0, 0, 0 >, 1, < 2, 0, 0 >, 1  } +\n"
              "   object { cone < 2, 0, 0 >, 1, < 5, 0, 0 >, 1  } +\n"
              "   object { cone < 5, 0, 0 >, 1, < 7, 0, 0 >, 1  } +\n"
              "   object { cone < 0, 0, 0 >, 1, < 7, 0, 0 >, 1  }\n"
              "\n"
              "Blue\n"
              "}\n");
    // The last cluster object joins the closing link that follows it.
    EXPECT_EQ(scene_text(two_clusters, {"vxa", "p", "co", "b", "c"}),
              "object {\n"
              "   object {\n"
              "      object { cone < 0, 0, 0 >, 1, < 2, 0, 0 >, 1 }\n"
              "      // texture { dummy_subtexture }\n"
              "      bounding_box < -1, -1, -1 >, < 3, 1, 1 > \n"
              "      // x-range: -1 to 3, ctr 1, rad 2\n"
              "      // y-range: -1 to 1, ctr 0, rad 1\n"
              "      // z-range: -1 to 1, ctr 0, rad 1\n"
              "   } +\n"
              "\n"
              "   object {\n"
              "      object { cone < 2, 0, 0 >, 1, < 5, 0, 0 >, 1 } +\n"
              "      object { cone < 5, 0, 0 >, 1, < 7, 0, 0 >, 1 }\n"
              "      // dummy_subtexture\n"
              "      bounding_box < 1, -1, -1 >, < 8, 1, 1 > \n"
              "      // x-range: 1 to 8, ctr 4.5, rad 3.5\n"
              "      // y-range: -1 to 1, ctr 0, rad 1\n"
              "      // z-range: -1 to 1, ctr 0, rad 1\n"
              "   } +\n"
              "      object { cone < 0, 0, 0 >, 1, < 7, 0, 0 >, 1 }\n"
              "\n"
              "   bounding_box < -1, -1, -1 >, < 8, 1, 1 > \n"
              "   // x-range: -1 to 8, ctr 3.5, rad 4.5\n"
              "   // y-range: -1 to 1, ctr 0, rad 1\n"
              "   // z-range: -1 to 1, ctr 0, rad 1\n"
              "}\n");
}

// Each member object ends its own sum without a +. The + that joins the two kinds stands after the
// brace of the spheres object, and the links object, being last, has none.
TEST(GroupedPolyray, GroupedLayoutSumsTheSpheresAndTheLinksObjects) {
    // The general texture is written once on the outer object, after both members, so it covers
    // spheres and cones alike. No empty line parts the two members, unlike two bounded cluster
    // objects.
    EXPECT_EQ(scene_text(two_clusters, {"vxa", "p", "g", "tu", "Gold"}),
              "object {\n"
              "   object {\n"
              "      object { sphere < 0, 0, 0 >, 1  } +\n"
              "      object { sphere < 2, 0, 0 >, 1  } +\n"
              "      object { sphere < 5, 0, 0 >, 1  } +\n"
              "      object { sphere < 7, 0, 0 >, 1  }\n"
              "   } +\n"
              "   object {\n"
              "      object { cone < 0, 0, 0 >, 1, < 2, 0, 0 >, 1 } +\n"
              "      object { cone < 2, 0, 0 >, 1, < 5, 0, 0 >, 1 } +\n"
              "      object { cone < 5, 0, 0 >, 1, < 7, 0, 0 >, 1 }\n"
              "   }\n"
              "\n"
              "   Gold\n"
              "}\n");
}

// The cone texture follows the closing link, outside the sum.
TEST(GroupedPolyray, GroupedConeTextureComesAfterTheClosingLink) {
    // Blue stands inside the links object, which keeps it off the spheres; they get no texture
    // because no ts word is given. Unlike in the links-only layout, no empty line goes before it.
    EXPECT_EQ(scene_text(two_clusters, {"vxa", "p", "g", "c", "tc", "Blue"}),
              "object {\n"
              "   object {\n"
              "      object { sphere < 0, 0, 0 >, 1  } +\n"
              "      object { sphere < 2, 0, 0 >, 1  } +\n"
              "      object { sphere < 5, 0, 0 >, 1  } +\n"
              "      object { sphere < 7, 0, 0 >, 1  }\n"
              "   } +\n"
              "   object {\n"
              "      object { cone < 0, 0, 0 >, 1, < 2, 0, 0 >, 1 } +\n"
              "      object { cone < 2, 0, 0 >, 1, < 5, 0, 0 >, 1 } +\n"
              "      object { cone < 5, 0, 0 >, 1, < 7, 0, 0 >, 1 } +\n"
              "      object { cone < 0, 0, 0 >, 1, < 7, 0, 0 >, 1 }\n"
              "      Blue\n"
              "   }\n"
              "}\n");
    // The name turns the first line into a define and shifts the rest in by one level. Each half
    // writes its cluster objects, then its texture, an empty line and its overall bounds; the
    // links half puts the closing link before the texture. So the last links cluster takes a +,
    // while the last spheres cluster does not, since Red is no operand. Both halves end with the
    // same box, -1 to 8, although their second cluster boxes start at 4 and at 1.
    EXPECT_EQ(scene_text(two_clusters, {"vxa", "p", "g", "b", "c", "n", "Thing", "ts", "Red", "tc", "Blue"}),
              "define Thing\n"
              "   object {\n"
              "      object {\n"
              "         object {\n"
              "            object { sphere < 0, 0, 0 >, 1  } +\n"
              "            object { sphere < 2, 0, 0 >, 1  }\n"
              "            // dummy_subtexture\n"
              "            bounding_box < -1, -1, -1 >, < 3, 1, 1 > \n"
              "            // x-range: -1 to 3, ctr 1, rad 2\n"
              "            // y-range: -1 to 1, ctr 0, rad 1\n"
              "            // z-range: -1 to 1, ctr 0, rad 1\n"
              "         } +\n"
              "\n"
              "         object {\n"
              "            object { sphere < 5, 0, 0 >, 1  } +\n"
              "            object { sphere < 7, 0, 0 >, 1  }\n"
              "            // dummy_subtexture\n"
              "            bounding_box < 4, -1, -1 >, < 8, 1, 1 > \n"
              "            // x-range: 4 to 8, ctr 6, rad 2\n"
              "            // y-range: -1 to 1, ctr 0, rad 1\n"
              "            // z-range: -1 to 1, ctr 0, rad 1\n"
              "         }\n"
              "            Red\n"
              "\n"
              "         bounding_box < -1, -1, -1 >, < 8, 1, 1 > \n"
              "         // x-range: -1 to 8, ctr 3.5, rad 4.5\n"
              "         // y-range: -1 to 1, ctr 0, rad 1\n"
              "         // z-range: -1 to 1, ctr 0, rad 1\n"
              "      } +\n"
              "      object {\n"
              "         object {\n"
              "            object { cone < 0, 0, 0 >, 1, < 2, 0, 0 >, 1 }\n"
              "            // texture { dummy_subtexture }\n"
              "            bounding_box < -1, -1, -1 >, < 3, 1, 1 > \n"
              "            // x-range: -1 to 3, ctr 1, rad 2\n"
              "            // y-range: -1 to 1, ctr 0, rad 1\n"
              "            // z-range: -1 to 1, ctr 0, rad 1\n"
              "         } +\n"
              "\n"
              "         object {\n"
              "            object { cone < 2, 0, 0 >, 1, < 5, 0, 0 >, 1 } +\n"
              "            object { cone < 5, 0, 0 >, 1, < 7, 0, 0 >, 1 }\n"
              "            // dummy_subtexture\n"
              "            bounding_box < 1, -1, -1 >, < 8, 1, 1 > \n"
              "            // x-range: 1 to 8, ctr 4.5, rad 3.5\n"
              "            // y-range: -1 to 1, ctr 0, rad 1\n"
              "            // z-range: -1 to 1, ctr 0, rad 1\n"
              "         } +\n"
              "            object { cone < 0, 0, 0 >, 1, < 7, 0, 0 >, 1 }\n"
              "            Blue\n"
              "\n"
              "         bounding_box < -1, -1, -1 >, < 8, 1, 1 > \n"
              "         // x-range: -1 to 8, ctr 3.5, rad 4.5\n"
              "         // y-range: -1 to 1, ctr 0, rad 1\n"
              "         // z-range: -1 to 1, ctr 0, rad 1\n"
              "      }\n"
              "   }\n");
}

}  // namespace
}  // namespace vorn::testing::single_grouped
