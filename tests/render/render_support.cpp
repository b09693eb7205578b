/*
 * Renders text in POV-Ray and boils the result down to a Rendered that tests can judge. Dots go
 * through the converter first, and its output then takes the wrapper scene's path; a whole scene
 * text goes straight to POV-Ray. Both paths use the same test settings and end in finish, which
 * needs r.run filled in and the image still on disk, so it is called while the temporary folder is
 * in scope.
 */
#include "render/render_support.h"

#include "tools/preview/text.h"

#include <cstdlib>
#include <filesystem>

namespace vorn::render_testing {

namespace {

constexpr std::uint8_t kBackground[3] = {0, 0, 0};
// Shaded parts of the object are far brighter than this; noise is not.
constexpr int kBackgroundTolerance = 6;

// A failed run or an absent image leaves the image empty and both counts at 0. The complaints are
// taken from the log either way, so a test can still tell why.
void finish(Rendered& r, const std::string& image_path) {
    r.complaints = preview::scene_complaints(r.run.log);
    if (r.run.exit_status == 0 && std::filesystem::exists(image_path)) {
        r.image = preview::read_ppm(image_path);
        r.object_pixels = preview::count_unlike(r.image, kBackground, kBackgroundTolerance);
        for (int y = 0; y < r.image.height; ++y) {
            for (int x = 0; x < r.image.width; ++x) {
                if (x != 0 && y != 0 && x != r.image.width - 1 && y != r.image.height - 1) continue;
                const std::uint8_t* p = r.image.pixel(x, y);
                bool unlike = false;
                // One channel is enough, and the limit itself still counts as background: (6, 6,
                // 6) is not counted, (7, 0, 0) is.
                for (int c = 0; c < 3; ++c) unlike = unlike || std::abs(p[c] - kBackground[c]) > kBackgroundTolerance;
                r.edge_pixels += unlike ? 1 : 0;
            }
        }
    }
}

}  // namespace

preview::RenderSettings test_settings() {
    preview::RenderSettings settings;
    settings.width = 160;
    settings.height = 120;
    settings.antialias = false;
    settings.png = false;
    settings.threads = 2;
    return settings;
}

Rendered render_vorn_output(const std::string& output_text, bool uniform_textures) {
    testing::TempDir dir;
    Rendered r;
    preview::WrapperOptions options;
    options.uniform_textures = uniform_textures;
    preview::OutputRender render = preview::render_output(dir.path(), output_text, test_settings(), options);
    r.facts = render.facts;
    r.run = render.run;
    finish(r, render.image_path);
    return r;
}

Rendered render_scene(const std::string& scene_text,
                      const std::vector<std::pair<std::string, std::string>>& files) {
    testing::TempDir dir;
    testing::write_file(dir.file("scene.pov"), scene_text);
    for (const auto& [name, bytes] : files) testing::write_file(dir.file(name), bytes);
    Rendered r;
    r.run = preview::run_povray(dir.path(), preview::povray_arguments("scene.pov", "image.ppm", test_settings()));
    finish(r, dir.file("image.ppm"));
    return r;
}

Rendered convert_and_render(const std::string& dots, const std::vector<std::string>& words,
                            bool uniform_textures) {
    const testing::RunResult converted = testing::convert(dots, words);
    // EXPECT, since GoogleTest's ASSERT macros cannot be used in a function that returns a value;
    // after a failed conversion the render still goes ahead with whatever output there was.
    EXPECT_EQ(converted.status, 0) << converted.messages;
    return render_vorn_output(converted.output, uniform_textures);
}

std::string describe(const Rendered& r) {
    std::string text = preview::join("povray exit status ", preview::integer_text(r.run.exit_status), ", ",
                                     preview::integer_text(r.object_pixels), " object pixels, ",
                                     preview::integer_text(r.edge_pixels), " on the frame's edge");
    for (const std::string& line : r.complaints) text += preview::join("\n   ", line);
    if (r.run.exit_status != 0) text += preview::join("\n--- povray log ---\n", r.run.log);
    return text;
}

}  // namespace vorn::render_testing
