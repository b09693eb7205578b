// Blender imports vorn's .glb and renders it with Cycles; its silhouette
// must be POV-Ray's silhouette of the scene text of the same input, seen
// from the same camera, but for a few pixels along the edges.
#include <filesystem>

#include "clients/client_support.h"
#include "clients/inputs.h"
#include "tools/preview/text.h"

namespace vorn::client_testing {
namespace {

namespace fs = std::filesystem;
using preview::join;

constexpr int kWidth = 200;
constexpr int kHeight = 150;
constexpr int kReach = 2;  // pixels: how far the two edges may lie apart

struct Case {
    const char* name;
    std::string dots;
    std::vector<std::string> words;  // for both targets
    long long generated = 0;         // when not 0: that many dots from the generator, in 2 clusters
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

std::string example(const char* name) { return testing::read_file(join(VORN_SOURCE_DIR, "/examples/", name, ".vrn")); }

struct Pair {
    Silhouette povray;
    Silhouette blender;
    preview::BlenderRender render;
};

// Both renders of one input; `mirror` leaves the camera in POV-Ray's frame
// for Blender too, the mistake of ignoring the change of handedness.
Pair render_both(const Case& given, bool mirror = false) {
    Pair pair;
    Case c = given;
    if (c.generated > 0) {
        testing::TempDir made;
        make_dots(c.generated, 2, made.file("dots.vrn"));
        c.dots = testing::read_file(made.file("dots.vrn"));
    }
    const testing::RunResult text = testing::convert(c.dots, c.words);
    EXPECT_EQ(text.status, 0) << text.messages;
    const View view = view_of(preview::read_output_facts(text.output).extents, double(kWidth) / kHeight);
    pair.povray = povray_silhouette(text.output, view, kWidth, kHeight);

    testing::TempDir dir;
    testing::write_file(dir.file("in.vrn"), c.dots);
    std::vector<std::string> words{kGlbWord};
    words.insert(words.end(), c.words.begin(), c.words.end());
    run_vorn(dir.file("in.vrn"), dir.file("out.glb"), words);
    preview::BlenderSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.samples = 4;
    settings.mask = true;
    settings.threads = 2;
    settings.camera = glb_camera(view);
    if (mirror) settings.camera = preview::GlbCamera{view.eye, view.centre, view.angle};
    pair.render = preview::render_glb(dir.path(), dir.file("out.glb"), settings);
    EXPECT_EQ(pair.render.run.exit_status, 0) << pair.render.error << "\n" << pair.render.run.log;
    if (pair.render.run.exit_status == 0) pair.blender = silhouette_of(preview::read_ppm(pair.render.image_path));
    return pair;
}

class BlenderSilhouette : public ::testing::TestWithParam<Case> {};

TEST_P(BlenderSilhouette, MatchesPovRayAtTheEdges) {
    SKIP_UNLESS_READY(blender_missing());
    SKIP_UNLESS_READY(povray_missing());
    const Pair pair = render_both(GetParam());
    ASSERT_GT(pair.blender.width, 0);
    ASSERT_GT(pair.povray.area(), kWidth * kHeight / 50) << "the object is hardly in view";
    const SilhouetteDifference d = compare(pair.povray, pair.blender, kReach);
    std::cout << GetParam().name << ": POV-Ray " << pair.povray.area() << " pixels, Blender " << pair.blender.area()
              << ", " << d.differing << " differ (" << d.edge << " on the edge), " << d.far
              << " away from the edges; import " << pair.render.import_seconds << " s\n";
    EXPECT_EQ(d.far, 0);
    // Along the edges a pixel may fall either way, but not most of them.
    EXPECT_LT(d.differing, d.edge / 3);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, BlenderSilhouette,
    ::testing::Values(Case{"helix", example("helix"), {}}, Case{"ring", example("ring"), {}},
                      Case{"enclosed", kEnclosed, {}}, Case{"enclosed_per_cluster_grouped", kEnclosed, {"m", "g"}},
                      Case{"helix_spheres_only", example("helix"), {"so"}},
                      Case{"helix_cones_only", example("helix"), {"co"}},
                      // Short cones seen end on: open tubes would show their inside.
                      Case{"enclosed_cones_only_per_cluster", kEnclosed, {"co", "m"}},
                      Case{"ring_closed", example("ring"), {"c"}},
                      // Random radii along random walks, one sphere inside its neighbour.
                      Case{"generated_80", "", {}, 80}),
    [](const auto& info) { return std::string(info.param.name); });

// The comparison sees a wrong camera: the helix seen in a mirror.
TEST(BlenderSilhouetteCheck, NoticesAMirroredView) {
    SKIP_UNLESS_READY(blender_missing());
    SKIP_UNLESS_READY(povray_missing());
    const Pair pair = render_both(Case{"helix", example("helix"), {}}, true);
    ASSERT_GT(pair.blender.area(), 0);
    EXPECT_GT(compare(pair.povray, pair.blender, kReach).far, pair.povray.area() / 10);
}

// A file Blender cannot read is reported as such, not rendered as nothing.
TEST(BlenderImport, RefusesAFileThatIsNoGlb) {
    SKIP_UNLESS_READY(blender_missing());
    testing::TempDir dir;
    testing::write_file(dir.file("broken.glb"), "glTF not really");
    preview::BlenderSettings settings;
    settings.mask = true;
    settings.threads = 2;
    const preview::BlenderRender r = preview::render_glb(dir.path(), dir.file("broken.glb"), settings);
    EXPECT_NE(r.run.exit_status, 0) << r.run.log;
    EXPECT_FALSE(fs::exists(r.image_path));
}

}  // namespace
}  // namespace vorn::client_testing
