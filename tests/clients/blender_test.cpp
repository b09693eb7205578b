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
    std::vector<std::string> words;      // for both targets
    long long generated = 0;             // when not 0: that many dots from the generator, in 2 clusters
    std::vector<std::string> glb_words;  // for the .glb only: its layout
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
    words.insert(words.end(), c.glb_words.begin(), c.glb_words.end());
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
    ::testing::Values(Case{"helix", example("helix"), {}, 0, {}}, Case{"ring", example("ring"), {}, 0, {}},
                      Case{"enclosed", kEnclosed, {}, 0, {}}, Case{"enclosed_per_cluster_grouped", kEnclosed, {"m", "g"}, 0, {}},
                      Case{"helix_spheres_only", example("helix"), {"so"}, 0, {}},
                      Case{"helix_cones_only", example("helix"), {"co"}, 0, {}},
                      // Short cones seen end on: open tubes would show their inside.
                      Case{"enclosed_cones_only_per_cluster", kEnclosed, {"co", "m"}, 0, {}},
                      Case{"ring_closed", example("ring"), {"c"}, 0, {}},
                      // Random radii along random walks, one sphere inside its neighbour.
                      Case{"generated_80", "", {}, 80, {}},
                      // The other layouts Blender reads: spheres in the parts' meshes, floats.
                      Case{"helix_merged", example("helix"), {}, 0, {"gm"}},
                      Case{"enclosed_merged_per_cluster_grouped", kEnclosed, {"m", "g"}, 0, {"gm"}},
                      Case{"ring_closed_merged_coarse_spheres", example("ring"), {"c"}, 0, {"gm", "gss", "12"}},
                      Case{"generated_80_merged", "", {}, 80, {"gm"}},
                      Case{"helix_floats", example("helix"), {}, 0, {"gf"}},
                      Case{"enclosed_cones_only_floats", kEnclosed, {"co", "m"}, 0, {"gf"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The comparison sees a wrong camera: the helix seen in a mirror.
TEST(BlenderSilhouetteCheck, NoticesAMirroredView) {
    SKIP_UNLESS_READY(blender_missing());
    SKIP_UNLESS_READY(povray_missing());
    const Pair pair = render_both(Case{"helix", example("helix"), {}, 0, {}}, true);
    ASSERT_GT(pair.blender.area(), 0);
    EXPECT_GT(compare(pair.povray, pair.blender, kReach).far, pair.povray.area() / 10);
}

// The header's facts reach Blender: the importer keeps the scene's extras
// as the scene's custom properties.
TEST(BlenderImport, SceneCustomPropertiesHoldTheHeader) {
    SKIP_UNLESS_READY(blender_missing());
    testing::TempDir dir;
    testing::write_file(dir.file("in.vrn"), kEnclosed);
    run_vorn(dir.file("in.vrn"), dir.file("out.glb"), {kGlbWord, "m", "n", "Thing", "ts", "Red"});
    testing::write_file(dir.file("extras.py"),
                        "import sys\n"
                        "import numpy\n"
                        "numpy.bool = bool\n"
                        "import bpy\n"
                        "bpy.ops.wm.read_factory_settings(use_empty=True)\n"
                        "bpy.ops.import_scene.gltf(filepath=sys.argv[-1])\n"
                        "s = bpy.context.scene\n"
                        "print('vorn-extras', s['total_coordinates'], s['item_name'], s['textures']['spheres'],\n"
                        "      [round(v, 6) for v in s['extents']['min']],\n"
                        "      [round(v, 6) for v in s['extents_in_file']['max']], s['options']['unions_found'])\n"
                        "print('vorn-objects', ' '.join(sorted(o.name for o in s.objects if o.name.startswith('Dot')))[:40])\n");
    const ToolRun run = run_tool(dir.path(),
                                 {"blender", "-b", "--factory-startup", "--python", dir.file("extras.py"), "--",
                                  dir.file("out.glb")},
                                 300);
    ASSERT_EQ(run.status, 0) << run.log;
    // Nine dots in two clusters; the extents reach down to z -1.9 in the
    // input's frame, up to 1.9 in the file's.
    EXPECT_NE(run.log.find("vorn-extras 9 Thing Red [-1.95, -1.0, -1.9] [4.6, 4.5, 1.9] 2"), std::string::npos)
        << run.log;
    EXPECT_NE(run.log.find("vorn-objects Dot 1 Dot 2 Dot 3 Dot 4 Dot 5"), std::string::npos) << run.log;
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
