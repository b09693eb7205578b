#pragma once

#include <array>
#include <optional>
#include <string>

#include "tools/preview/povray_runner.h"

namespace vorn::preview {

// True when an executable of this name is on the PATH.
bool program_installed(const std::string& program);

bool blender_installed();

// A camera in the .glb file's own coordinates (glTF: right-handed, y up).
struct GlbCamera {
    std::array<double, 3> eye{};
    std::array<double, 3> centre{};  // looked at, and in the middle of the image
    double angle = 40.0;             // degrees across the image's width
};

struct BlenderSettings {
    int width = 160;
    int height = 120;
    int samples = 4;     // Cycles samples per pixel
    bool mask = false;   // true: a black and white PPM of the silhouette; false: a shaded PNG
    int threads = 0;     // 0: as many as Blender likes
    std::optional<GlbCamera> camera;  // none: framed from the object's bounding box
};

struct BlenderRender {
    ProgramRun run;
    std::string image_path;           // where the image was asked for
    std::optional<GlbCamera> camera;  // the camera the script reports it used
    double import_seconds = -1.0;     // how long the import took, as the script measured it
    std::string error;                // the script's own complaint, if any
};

// Writes the render script into `folder` and has Blender import
// `glb_path` and render it with Cycles on the CPU there.
BlenderRender render_glb(const std::string& folder, const std::string& glb_path, const BlenderSettings& settings);

}  // namespace vorn::preview
