#pragma once

// What the tests that open vorn's .glb output in real clients share: the
// conversions, the clients themselves, and silhouettes to compare.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/run_helpers.h"
#include "tools/preview/blender_runner.h"
#include "tools/preview/ppm_image.h"
#include "tools/preview/preview_scene.h"

namespace vorn::client_testing {

// The option word that selects the .glb target.
extern const char* const kGlbWord;

// The folder of the viewer page, the validator driver and their npm packages.
std::string web_folder();

// Why the named client cannot be used here, or "" when it can.
std::string node_tools_missing();  // node and the npm packages of web_folder()
std::string blender_missing();
std::string povray_missing();

#define SKIP_UNLESS_READY(why)                     \
    do {                                           \
        const std::string reason_ = (why);         \
        if (!reason_.empty()) GTEST_SKIP() << reason_; \
    } while (0)

// Runs the vorn program on `input` with `words`, writing `output`; the
// words "i", "o" and "qt" are added. Expects a completed run.
void run_vorn(const std::string& input, const std::string& output, const std::vector<std::string>& words);

// Writes a dots file of `dots` dots in `clusters` clusters made by the
// benchmark generator.
void make_dots(long long dots, long long clusters, const std::string& path);

// The raw text after "key": in a one-line JSON report (the first such key,
// at any depth; "" when there is none), and that text as a number (-1).
std::string json_field(const std::string& json, const std::string& key);
long long json_number(const std::string& json, const std::string& key);

// The last line of a tool's log that begins with {"ok": or the whole log.
std::string json_report(const std::string& log);

// Runs the program and arguments `words` in `folder`, stopped after
// `seconds`; its standard output and error together in `log`.
struct ToolRun {
    int status = -1;  // 124 when it was stopped
    std::string log;
    double seconds = 0.0;
};
ToolRun run_tool(const std::string& folder, const std::vector<std::string>& words, int seconds);

// A camera for both renderers: POV-Ray's (left-handed, y up) numbers.
struct View {
    std::array<double, 3> eye{};
    std::array<double, 3> centre{};
    double angle = 40.0;  // degrees across the width
};

// From the front, a little from the right and above, the whole box in view.
View view_of(const preview::Box& box, double aspect);

// The same camera in the .glb file's coordinates.
preview::GlbCamera glb_camera(const View& view);

// One byte a pixel, rows from the top: 1 where the object is.
struct Silhouette {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> on;
    std::int64_t area() const;
    bool at(int x, int y) const { return on[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] != 0; }
};

Silhouette silhouette_of(const preview::Image& image);

// POV-Ray's silhouette of a POV-Ray output file of vorn, flat white on black.
Silhouette povray_silhouette(const std::string& scene_text, const View& view, int width, int height);

struct SilhouetteDifference {
    std::int64_t differing = 0;  // pixels set in one silhouette only
    std::int64_t far = 0;        // of these, farther than `reach` from an edge of the other
    std::int64_t edge = 0;       // pixels on the edge of the first silhouette
};

// Compares two silhouettes of equal size. A pixel that differs is near an
// edge when, within `reach` pixels of it, the other silhouette holds both
// object and background.
SilhouetteDifference compare(const Silhouette& a, const Silhouette& b, int reach);

}  // namespace vorn::client_testing
