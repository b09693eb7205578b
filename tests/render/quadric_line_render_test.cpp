// Radii that differ by less than the places show: in the quadric form the
// tangent cone's clip planes would be written alike (an empty slab scaled
// by tens of millions); written as the equal-radius line, POV-Ray draws the
// same tube as for equal radii.

#include "render/render_support.h"

namespace vorn::render_testing {
namespace {

TEST(QuadricLineRender, DrawsTheTubeOfEqualRadii) {
    SKIP_WITHOUT_POVRAY();
    const Rendered nearly = convert_and_render("0 0 0 1\n5 1 2 1.0000001\n", {"qc"});
    const Rendered equal = convert_and_render("0 0 0 1\n5 1 2 1\n", {"qc"});
    ASSERT_GT(nearly.object_pixels, 0) << describe(nearly);
    EXPECT_TRUE(nearly.complaints.empty()) << describe(nearly);
    ASSERT_GT(equal.object_pixels, 0) << describe(equal);
    // The header's extents differ in the last place only: the same frame.
    EXPECT_NEAR(static_cast<double>(nearly.object_pixels), static_cast<double>(equal.object_pixels),
                0.01 * static_cast<double>(equal.object_pixels))
        << describe(nearly) << describe(equal);
}

}  // namespace
}  // namespace vorn::render_testing
