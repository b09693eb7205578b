// Option m for PolyRay: one object per cluster, joined into the outer
// object's sum, each cluster object a sum of its own.
#include <gtest/gtest.h>

#include "layouts/vivid_multi_support.h"

namespace vorn::testing {
namespace {

const std::string pair_chain_pair =
    "0 0 0 1\n2 0 0 1\n\n"
    "10 0 0 1\n12 0 0 1\n14 0 0 1\n\n"
    "20 0 0 1\n22 0 0 1\n";

// The first cluster object closes with "} + ", the last with "}" alone; in
// each, every member but the last is followed by " +".
TEST(MultiPolyray, TwoChainsFormTwoSums) {
    const std::string dots = "0 0 0 1\n2 0 0 1\n4 0 0 1\n\n; next\n10 0 0 1\n12 0 0 1\n14 0 0 1\n\n";
    EXPECT_EQ(body_of(dots, {"p", "m"}),
              "object {\n"
              "   object {\n"
              "      object { sphere < 0, 0, 0 >, 1  } +\n"
              "      object { cone < 0, 0, 0 >, 1, < 2, 0, 0 >, 1 } +\n"
              "      object { sphere < 2, 0, 0 >, 1  } +\n"
              "      object { cone < 2, 0, 0 >, 1, < 4, 0, 0 >, 1 } +\n"
              "      object { sphere < 4, 0, 0 >, 1  }\n"
              "      // dummy_subtexture\n"
              "   } + \n"
              "   object {\n"
              "      object { sphere < 10, 0, 0 >, 1  } +\n"
              "      object { cone < 10, 0, 0 >, 1, < 12, 0, 0 >, 1 } +\n"
              "      object { sphere < 12, 0, 0 >, 1  } +\n"
              "      object { cone < 12, 0, 0 >, 1, < 14, 0, 0 >, 1 } +\n"
              "      object { sphere < 14, 0, 0 >, 1  }\n"
              "      // dummy_subtexture\n"
              "   }\n"
              "}\n");
}

// A pair's lone link is a member of the outer sum; a chain's links are one
// sum inside their cluster object, and both sums end without a "+".
TEST(MultiPolyray, ConesOnlyWithBoundsJoinsLoneLinksIntoTheOuterSum) {
    EXPECT_EQ(body_of(pair_chain_pair, {"p", "m", "co", "b"}),
              "object {\n"
              "   object { cone < 0, 0, 0 >, 1, < 2, 0, 0 >, 1 } +\n"
              "   object {\n"
              "      object { cone < 10, 0, 0 >, 1, < 12, 0, 0 >, 1 } +\n"
              "      object { cone < 12, 0, 0 >, 1, < 14, 0, 0 >, 1 }\n"
              "      // dummy_subtexture\n"
              "      bounding_box < 9, -1, -1 >, < 15, 1, 1 > \n"
              "      // x-range: 9 to 15, ctr 12, rad 3\n"
              "      // y-range: -1 to 1, ctr 0, rad 1\n"
              "      // z-range: -1 to 1, ctr 0, rad 1\n"
              "   } + \n"
              "   object { cone < 20, 0, 0 >, 1, < 22, 0, 0 >, 1 }\n"
              "   bounding_box < -1, -1, -1 >, < 23, 1, 1 > \n"
              "   // x-range: -1 to 23, ctr 11, rad 12\n"
              "   // y-range: -1 to 1, ctr 0, rad 1\n"
              "   // z-range: -1 to 1, ctr 0, rad 1\n"
              "}\n");
}

// A pair under g: the spheres sub-object, a " +" line of its own, then the
// link carrying the cone texture. A chain under g: spheres sub-object
// "} + ", then the links sub-object.
TEST(MultiPolyray, GroupedPairsAndChainWithTextures) {
    const std::string pair_a =
        "      object {\n"
        "         object {\n"
        "            object { sphere < 0, 0, 0 >, 1  } +\n"
        "            object { sphere < 2, 0, 0 >, 1  }\n"
        "            Red\n"
        "         }\n"
        " +\n"
        "         object { cone < 0, 0, 0 >, 1, < 2, 0, 0 >, 1 Blue  }\n"
        "         // dummy_subtexture\n"
        "      } + \n";
    const std::string chain =
        "      object {\n"
        "         object {\n"
        "            object { sphere < 10, 0, 0 >, 1  } +\n"
        "            object { sphere < 12, 0, 0 >, 1  } +\n"
        "            object { sphere < 14, 0, 0 >, 1  }\n"
        "            Red\n"
        "         } + \n"
        "         object {\n"
        "            object { cone < 10, 0, 0 >, 1, < 12, 0, 0 >, 1 } +\n"
        "            object { cone < 12, 0, 0 >, 1, < 14, 0, 0 >, 1 }\n"
        "            Blue\n"
        "         }\n"
        "         // dummy_subtexture\n"
        "      } + \n";
    const std::string pair_b =
        "      object {\n"
        "         object {\n"
        "            object { sphere < 20, 0, 0 >, 1  } +\n"
        "            object { sphere < 22, 0, 0 >, 1  }\n"
        "            Red\n"
        "         }\n"
        " +\n"
        "         object { cone < 20, 0, 0 >, 1, < 22, 0, 0 >, 1 Blue  }\n"
        "         // dummy_subtexture\n"
        "      }\n";
    EXPECT_EQ(body_of(pair_chain_pair, {"p", "m", "g", "ts", "Red", "tc", "Blue", "n", "Thing"}),
              "define Thing\n   object {\n" + pair_a + chain + pair_b + "   }\n");
}

TEST(MultiPolyray, SpheresOnlyWithGeneralTexture) {
    EXPECT_EQ(body_of("0 0 0 1\n2 0 0 1\n\n10 0 0 1\n12 0 0 1\n14 0 0 1\n", {"p", "m", "so", "tu", "Gold"}),
              "object {\n"
              "   object {\n"
              "      object { sphere < 0, 0, 0 >, 1  } +\n"
              "      object { sphere < 2, 0, 0 >, 1  }\n"
              "      // dummy_subtexture\n"
              "   } + \n"
              "   object {\n"
              "      object { sphere < 10, 0, 0 >, 1  } +\n"
              "      object { sphere < 12, 0, 0 >, 1  } +\n"
              "      object { sphere < 14, 0, 0 >, 1  }\n"
              "      // dummy_subtexture\n"
              "   }\n"
              "   Gold\n"
              "}\n");
}

// Look-aheads perform the assignments they pass over, so their number shows.
// With co each link of a chain looks ahead once within its cluster; the one
// after the chain's last link passes the counter, as does the chain loop, and
// the cluster's closing look-ahead starts past it: N is 3 when the next
// cluster is read (the survey pass counted once).
TEST(MultiPolyray, EachConesOnlyLinkLooksAheadOnce) {
    const std::string dots = "10 0 0 1\n12 0 0 1\n14 0 0 1\nN = N + 1\n\nN * 10, 0, 0, 1\n32 0 0 1\n";
    EXPECT_EQ(body_of(dots, {"p", "m", "co"}),
              "object {\n"
              "   object {\n"
              "      object { cone < 10, 0, 0 >, 1, < 12, 0, 0 >, 1 } +\n"
              "      object { cone < 12, 0, 0 >, 1, < 14, 0, 0 >, 1 }\n"
              "      // dummy_subtexture\n"
              "   } + \n"
              "   object { cone < 30, 0, 0 >, 1, < 32, 0, 0 >, 1 }\n"
              "}\n");
}

}  // namespace
}  // namespace vorn::testing
