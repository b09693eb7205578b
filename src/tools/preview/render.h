#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/preview/povray_runner.h"
#include "tools/preview/preview_scene.h"

namespace vorn::preview {

struct RenderSettings {
    int width = 160;
    int height = 120;
    bool antialias = false;
    bool png = false;  // PNG for people, PPM for reading back
    int threads = 0;   // 0: as many as povray likes
};

// The povray words for rendering `scene_name` to `image_name` without a
// display window.
std::vector<std::string> povray_arguments(const std::string& scene_name, const std::string& image_name,
                                          const RenderSettings& settings);

struct OutputRender {
    OutputFacts facts;
    std::string wrapper;     // the scene text that was rendered
    PovrayRun run;
    std::string image_path;  // where povray was asked to write the image
};

// Writes `output_text` (a VORN output file) and its wrapper scene into
// `folder` and renders them there. Throws PreviewError when the file cannot
// be previewed (not VORN output, Vivid or PolyRay, missing values).
OutputRender render_output(const std::string& folder, std::string_view output_text, const RenderSettings& settings,
                           const WrapperOptions& options = {}, const StatusWatcher& watcher = {});

}  // namespace vorn::preview
