// Links whose two ends would be written as the same text: a ray tracer
// refuses such a cone (or, in the quadric form, draws an empty slab with a
// huge scale), though the two centres differ.

#include <string>
#include <vector>

#include "scene/written_alike.h"
#include "scene_fixture.h"

namespace vorn {
namespace {

using testing::convert;

class WrittenAlike : public SceneText {};

TEST_F(WrittenAlike, ComparesTheTextAtTheRunsPlaces) {
    struct Case {
        int places;
        double a, b;
        bool alike;
    };
    const Case cases[] = {
        {6, 1.0, 1.0, true},
        {6, 1.0, 1.0000004, true},    // both "1"
        {6, 1.0, 1.0000006, false},   // "1" and "1.000001"
        {0, 0.1, -0.1, true},         // "0" and "-0": the same number to a reader
        {0, 0.4, 0.6, false},         // "0" and "1"
        {0, 2.5, 1.5, true},          // half to even: both "2"
        {3, 1e300, 1.0000001e300, false},
        {9, 0.0000000004, 0.0, true},
    };
    for (const Case& c : cases) {
        opts.decimal_places = c.places;
        EXPECT_EQ(written_alike(ctx.scene, c.a, c.b), c.alike) << c.places << " places: " << c.a << " " << c.b;
    }
}

struct FlatCase {
    const char* name;
    std::string dots;
    std::vector<std::string> words;
};

class FlatLink : public ::testing::TestWithParam<FlatCase> {};

// Refused with the degenerate-link message before anything of the link is
// written; the same dots at six places convert.
TEST_P(FlatLink, IsRefusedAtFewPlacesOnly) {
    const FlatCase& c = GetParam();
    const auto flat = convert(c.dots, c.words);
    EXPECT_EQ(flat.status, 1);
    EXPECT_EQ(flat.messages.rfind("\nVORN ERR:\n   Degenerate cone coordinates encountered in in.vrn -\n", 0), 0u)
        << flat.messages;
    EXPECT_NE(flat.errors.find("vorn: in.vrn:2: this dot and the dot it is joined to (line 1) are so close"),
              std::string::npos)
        << flat.errors;
    std::vector<std::string> more_places(c.words.begin(), c.words.end() - 1);
    const auto fine = convert(c.dots, more_places);
    EXPECT_EQ(fine.status, 0) << fine.messages;
}

const std::string equal_radii = "0 0 0 1\n0.1 0 0 1\n";
const std::string unequal_radii = "0 0 0 1\n0.2 0.1 0 1.05\n";

INSTANTIATE_TEST_SUITE_P(
    Forms, FlatLink,
    ::testing::Values(FlatCase{"basic_centres", equal_radii, {"0"}},
                      FlatCase{"basic_tangent_ends", unequal_radii, {"0"}},
                      FlatCase{"verbose_length", equal_radii, {"cv", "0"}},
                      FlatCase{"verbose_tangent_ends", unequal_radii, {"cv", "0"}},
                      FlatCase{"quadric_length", equal_radii, {"qc", "0"}},
                      FlatCase{"quadric_line_length", unequal_radii, {"qc", "0"}},
                      FlatCase{"polyray_basic", equal_radii, {"p", "0"}},
                      FlatCase{"vivid_basic", unequal_radii, {"v", "0"}},
                      FlatCase{"vivid_verbose", equal_radii, {"v", "cv", "0"}}),
    [](const ::testing::TestParamInfo<FlatCase>& info) { return std::string(info.param.name); });

// Radii a little more apart than the places show: the tangent cone's clip
// planes would be written alike, so the link is the equal-radius line.
TEST(QuadricLine, TakesTheRadiiWhenTheClipPlanesAreWrittenAlike) {
    const auto line = convert("0 0 0 1\n5 1 2 1.0000001\n", {"qc", "vxa", "tc", "Blue"});
    ASSERT_EQ(line.status, 0) << line.messages;
    EXPECT_NE(line.output.find("   object { Connector_1 clipped_by { plane { < 1, 0, 0 >, 1 } plane { < -1, 0, 0 >, 0 "
                               "} } scale < 5.477226, 1, 1 > rotate < 0, 0, 10.519735 > rotate < 0, -21.801409, 0 > "
                               "texture { Blue }  }\n"),
              std::string::npos)
        << line.output;
    EXPECT_EQ(line.output.find("Connector_2 clipped_by"), std::string::npos);
    // At nine places the planes are apart: the tangent cone as before.
    const auto cone = convert("0 0 0 1\n5 1 2 1.0000001\n", {"qc", "vxa", "9"});
    EXPECT_NE(cone.output.find("object { Connector_2 clipped_by { plane { < 1, 0, 0 >, 1.0000001 }"), std::string::npos)
        << cone.output;
}

}  // namespace
}  // namespace vorn
