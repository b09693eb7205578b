#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_helpers.h"
#include "tools/preview/ppm_image.h"
#include "tools/preview/render.h"

namespace vorn::render_testing {

#define SKIP_WITHOUT_POVRAY()                                                          \
    do {                                                                               \
        if (!::vorn::preview::povray_installed()) GTEST_SKIP() << "povray is not installed"; \
    } while (0)

// The test images: small, no antialiasing (so that equal scenes give equal
// pixels), two threads each since CTest runs many renders at once.
preview::RenderSettings test_settings();

struct Rendered {
    preview::OutputFacts facts;
    preview::PovrayRun run;
    std::vector<std::string> complaints;  // scene_complaints of the log
    preview::Image image;                 // empty when nothing was rendered
    std::int64_t object_pixels = 0;       // pixels that are not background
    std::int64_t edge_pixels = 0;         // of these, on the frame's outermost rows and columns
};

// Renders a VORN output file through the wrapper scene.
Rendered render_vorn_output(const std::string& output_text, bool uniform_textures = false);

// Renders a scene of its own (a whole POV-Ray 3.7 scene text), with these
// files (name, bytes) beside it for it to include.
Rendered render_scene(const std::string& scene_text,
                      const std::vector<std::pair<std::string, std::string>>& files = {});

// Converts `dots` with `words`, expecting a completed run, and renders it.
Rendered convert_and_render(const std::string& dots, const std::vector<std::string>& words,
                            bool uniform_textures = false);

// A readable account of a render for failure messages.
std::string describe(const Rendered& r);

}  // namespace vorn::render_testing
