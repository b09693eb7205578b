// The single-object layout for PolyRay: one object whose members form one
// "+" sum, with an object per cluster when bounding is asked for.
#include <gtest/gtest.h>

#include "layouts/single_grouped_support.h"
#include "support/worked_example.h"

namespace vorn::testing::single_grouped {
namespace {

const std::string two_dots = "0 0 0 1\n2 0 0 1\n";

TEST(SinglePolyray, WorkedExampleIsOneSum) {
    EXPECT_EQ(scene_text(worked_example, {"p"}), worked_example_polyray);
}

TEST(SinglePolyray, WorkedExampleWithBoundingSumsTheClusterObjects) {
    EXPECT_EQ(scene_text(worked_example, {"p", "b"}), worked_example_polyray_bounded);
}

TEST(SinglePolyray, LastSphereJoinsOnlyWhenTheClosingLinkFollows) {
    EXPECT_EQ(scene_text(two_dots, {"vxa", "p"}),
              "object {\n"
              "   object { sphere < 0, 0, 0 >, 1  } +\n"
              "   object { cone < 0, 0, 0 >, 1, < 2, 0, 0 >, 1 } +\n"
              "   object { sphere < 2, 0, 0 >, 1  }\n"
              "}\n");
    EXPECT_EQ(scene_text(two_dots, {"vxa", "p", "c"}),
              "object {\n"
              "   object { sphere < 0, 0, 0 >, 1  } +\n"
              "   object { cone < 0, 0, 0 >, 1, < 2, 0, 0 >, 1 } +\n"
              "   object { sphere < 2, 0, 0 >, 1  } +\n"
              "   object { cone < 2, 0, 0 >, 1, < 0, 0, 0 >, 1 }\n"
              "}\n");
}

TEST(SinglePolyray, ClosingLinkWithBoundingStaysInsideTheLastClusterBox) {
    // The closing link reaches back to the first dot, so the last cluster's
    // box does too.
    EXPECT_EQ(scene_text(worked_example, {"vxa", "p", "b", "c"}),
              "object {\n"
              "   object {\n"
              "      object { sphere < 0, 0, 0 >, 1  } +\n"
              "      object { cone < 0, 0, 0 >, 1, < 2, 0, 0 >, 1 } +\n"
              "      object { sphere < 2, 0, 0 >, 1  }\n"
              "      // dummy_subtexture\n"
              "      bounding_box < -1, -1, -1 >, < 3, 1, 1 > \n"
              "      // x-range: -1 to 3, ctr 1, rad 2\n"
              "      // y-range: -1 to 1, ctr 0, rad 1\n"
              "      // z-range: -1 to 1, ctr 0, rad 1\n"
              "   } +\n"
              "\n"
              "   object {\n"
              "      object { cone < 2, 0, 0 >, 1, < 5, 0, 0 >, 1 } +\n"
              "      object { sphere < 5, 0, 0 >, 1  } +\n"
              "      object { cone < 5, 0, 0 >, 1, < 0, 0, 0 >, 1 }\n"
              "      bounding_box < -1, -1, -1 >, < 6, 1, 1 > \n"
              "      // x-range: -1 to 6, ctr 2.5, rad 3.5\n"
              "      // y-range: -1 to 1, ctr 0, rad 1\n"
              "      // z-range: -1 to 1, ctr 0, rad 1\n"
              "   }\n"
              "   bounding_box < -1, -1, -1 >, < 6, 1, 1 > \n"
              "   // x-range: -1 to 6, ctr 2.5, rad 3.5\n"
              "   // y-range: -1 to 1, ctr 0, rad 1\n"
              "   // z-range: -1 to 1, ctr 0, rad 1\n"
              "}\n");
}

TEST(SinglePolyray, NamedObjectEndsWithTheBareTextureName) {
    // The blank line after the last dot gives one empty line.
    EXPECT_EQ(scene_text(two_dots + "\n", {"vxa", "p", "n", "Thing", "tu", "Gold"}),
              "define Thing\n"
              "   object {\n"
              "      object { sphere < 0, 0, 0 >, 1  } +\n"
              "      object { cone < 0, 0, 0 >, 1, < 2, 0, 0 >, 1 } +\n"
              "      object { sphere < 2, 0, 0 >, 1  }\n"
              "\n"
              "      Gold\n"
              "   }\n");
}

TEST(SinglePolyray, EveryPrimitiveCarriesThePreTextureTransforms) {
    EXPECT_EQ(scene_text(two_dots, {"vxa", "p", "sc"}),
              "object {\n"
              "   object { sphere < 0, 0, 0 >, 1 translate < transx1, transy1, transz1 > scale < scalex1, scaley1, scalez1 > translate < transx2, transy2, transz2 >  } +\n"
              "   object { cone < 0, 0, 0 >, 1, < 2, 0, 0 >, 1 translate < transx1, transy1, transz1 > scale < scalex1, scaley1, scalez1 > translate < transx2, transy2, transz2 > } +\n"
              "   object { sphere < 2, 0, 0 >, 1 translate < transx1, transy1, transz1 > scale < scalex1, scaley1, scalez1 > translate < transx2, transy2, transz2 >  }\n"
              "}\n");
}

TEST(SinglePolyray, RowsOfBlankLinesAndNotesFormOneBreak) {
    EXPECT_EQ(scene_text("0 0 0 1\n2 0 0 1\n\n; note\n\nA = 1\n\n5 0 0 1\n\n\n", {"vxa", "p"}),
              "object {\n"
              "   object { sphere < 0, 0, 0 >, 1  } +\n"
              "   object { cone < 0, 0, 0 >, 1, < 2, 0, 0 >, 1 } +\n"
              "   object { sphere < 2, 0, 0 >, 1  } +\n"
              "\n"
              "   object { cone < 2, 0, 0 >, 1, < 5, 0, 0 >, 1 } +\n"
              "   object { sphere < 5, 0, 0 >, 1  }\n"
              "\n"
              "}\n");
}

// A look-ahead performs the assignments it passes, so whether it runs shows
// in the value of B = B + 1 (the survey pass has made it 1; the writer's own
// read adds one more). The joins are decided left to right and a look-ahead
// runs only when its answer is still needed.
TEST(SinglePolyray, LookAheadsRunOnlyWhenTheirAnswerIsNeeded) {
    const std::string in_cluster = "0 0 0 1\n1 0 0 1\nB = B + 1\nB, 0, 0, 1\n";
    const std::string after_break = "0 0 0 1\n1 0 0 1\n\nB = B + 1\nB, 0, 0, 1\n5 0 0 1\n";
    struct Case {
        const std::string& dots;
        std::vector<std::string> words;
        const char* sphere;
        const char* not_sphere;
    };
    const Case cases[] = {
        // Without bounding, option c settles the join before any look.
        {in_cluster, {"vxa", "p"}, "sphere < 3, 0, 0 >", "sphere < 2, 0, 0 >"},
        {in_cluster, {"vxa", "p", "c"}, "sphere < 2, 0, 0 >", "sphere < 3, 0, 0 >"},
        // With bounding the in-cluster look stops at the break; only option
        // c asks the look for any later dot, which passes the assignment.
        {after_break, {"vxa", "p", "b"}, "sphere < 2, 0, 0 >", "sphere < 3, 0, 0 >"},
        {after_break, {"vxa", "p", "b", "c"}, "sphere < 3, 0, 0 >", "sphere < 2, 0, 0 >"},
    };
    for (const Case& c : cases) {
        const std::string text = scene_text(c.dots, c.words);
        EXPECT_NE(text.find(c.sphere), std::string::npos) << text;
        EXPECT_EQ(text.find(c.not_sphere), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace vorn::testing::single_grouped
