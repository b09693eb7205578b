// A chain of spheres joined by tangent cones is the same solid as
// POV-Ray's own linear sphere sweep through the same spheres. A connector
// that meets a sphere at the wrong circle shows as a step or a bulge.

#include "render/render_support.h"
#include "tools/preview/text.h"

namespace vorn::render_testing {
namespace {

struct Ball {
    double x, y, z, r;
};

// Shrinking, growing and equal radii, a link along +x and one straight up;
// radii that change fast, where a wrong tangent circle shows most.
const std::vector<Ball> kChain = {
    {0.0, 0.0, 0.0, 0.8}, {1.6, 0.4, 0.3, 0.3}, {2.4, 0.4, 0.3, 0.3},
    {2.4, 2.0, 0.3, 0.7}, {1.0, 2.6, -0.8, 0.25}, {-0.2, 2.2, -0.2, 0.5},
};

std::string dots_text(const std::vector<Ball>& balls) {
    std::string text;
    for (const Ball& b : balls) {
        text += preview::join(preview::scene_number(b.x), " ", preview::scene_number(b.y), " ",
                              preview::scene_number(b.z), " ", preview::scene_number(b.r), "\n");
    }
    return text;
}

std::string vec(double x, double y, double z) {
    return preview::join("<", preview::scene_number(x), ", ", preview::scene_number(y), ", ",
                         preview::scene_number(z), ">");
}

std::string sphere_sweep(const std::vector<Ball>& balls) {
    std::string text = preview::join("sphere_sweep {\n   linear_spline ", preview::integer_text(static_cast<long long>(balls.size())), ",\n");
    for (const Ball& b : balls) text += preview::join("   ", vec(b.x, b.y, b.z), ", ", preview::scene_number(b.r), "\n");
    return text + "}\n";
}

// The mistake the tangent construction exists to avoid: cones from centre
// to centre with the spheres' own radii.
std::string centre_to_centre(const std::vector<Ball>& balls) {
    std::string text = "union {\n";
    for (std::size_t i = 0; i < balls.size(); ++i) {
        const Ball& b = balls[i];
        text += preview::join("   sphere { ", vec(b.x, b.y, b.z), ", ", preview::scene_number(b.r), " }\n");
        if (i + 1 == balls.size()) break;
        const Ball& n = balls[i + 1];
        text += preview::join("   cone { ", vec(b.x, b.y, b.z), ", ", preview::scene_number(b.r), ", ",
                              vec(n.x, n.y, n.z), ", ", preview::scene_number(n.r), " }\n");
    }
    return text + "}\n";
}

// The same solid gives the same pixels; allow a few along the silhouettes
// to fall either way.
constexpr int kChannelTolerance = 16;
constexpr std::int64_t kAllowedDifferentPixels = 160 * 120 / 800;

class SeamlessConnectors : public ::testing::TestWithParam<std::vector<std::string>> {
protected:
    // The sweep, seen from the camera and in the light the converter's
    // output gets.
    static Rendered render_own(const preview::OutputFacts& facts, const std::string& object) {
        return render_scene(preview::scene_preamble(facts, {}) + object);
    }
};

TEST_P(SeamlessConnectors, MatchTheSphereSweep) {
    SKIP_WITHOUT_POVRAY();
    const testing::RunResult converted = testing::convert(dots_text(kChain), GetParam());
    ASSERT_EQ(converted.status, 0) << converted.messages;
    const Rendered ours = render_vorn_output(converted.output);
    ASSERT_EQ(ours.run.exit_status, 0) << describe(ours);
    EXPECT_TRUE(ours.complaints.empty()) << describe(ours);
    const Rendered sweep = render_own(ours.facts, sphere_sweep(kChain));
    ASSERT_EQ(sweep.run.exit_status, 0) << describe(sweep);
    ASSERT_GT(sweep.object_pixels, 160 * 120 / 20) << describe(sweep);

    EXPECT_LE(preview::count_different(ours.image, sweep.image, kChannelTolerance), kAllowedDifferentPixels)
        << "object pixels " << ours.object_pixels << " against " << sweep.object_pixels;
}

INSTANTIATE_TEST_SUITE_P(ThreeForms, SeamlessConnectors,
                         ::testing::Values(std::vector<std::string>{}, std::vector<std::string>{"cv"},
                                           std::vector<std::string>{"qc"}),
                         [](const ::testing::TestParamInfo<std::vector<std::string>>& info) {
                             return info.param.empty() ? std::string("basic") : info.param.front();
                         });

// The comparison is fine enough to see connectors that miss the tangent
// circles, so that the three passes above mean something.
TEST(SeamlessComparison, SeesCentreToCentreCones) {
    SKIP_WITHOUT_POVRAY();
    const testing::RunResult converted = testing::convert(dots_text(kChain), {});
    ASSERT_EQ(converted.status, 0) << converted.messages;
    const preview::OutputFacts facts = preview::read_output_facts(converted.output);
    const Rendered sweep = render_scene(preview::scene_preamble(facts, {}) + sphere_sweep(kChain));
    const Rendered wrong = render_scene(preview::scene_preamble(facts, {}) + centre_to_centre(kChain));
    ASSERT_EQ(sweep.run.exit_status, 0) << describe(sweep);
    ASSERT_EQ(wrong.run.exit_status, 0) << describe(wrong);
    EXPECT_GT(preview::count_different(wrong.image, sweep.image, kChannelTolerance), 3 * kAllowedDifferentPixels);
}

}  // namespace
}  // namespace vorn::render_testing
