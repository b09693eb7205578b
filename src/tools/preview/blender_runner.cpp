/*
 * Runs Blender in the background on a GLB file and collects what the script reports. render_glb
 * writes the script into the folder, passes it the paths, sizes and optional camera as words, then
 * searches the captured log for lines of the form "key: value". Whether the run succeeded is not
 * judged here: the caller receives the run itself along with any reported error, time and camera.
 */
#include "tools/preview/blender_runner.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "tools/preview/blender_script.h"
#include "tools/preview/preview_scene.h"
#include "tools/preview/text.h"

namespace vorn::preview {

namespace {

// The name is fixed, so another render in the same folder overwrites the script.
constexpr const char* kScriptName = "vorn_blender_render.py";

// The value after "key: " on the first line that starts with it.
std::optional<std::string> reported(const std::string& log, std::string_view key) {
    std::size_t at = 0;
    while (at < log.size()) {
        std::size_t end = log.find('\n', at);
        if (end == std::string::npos) end = log.size();
        std::string_view line(log.data() + at, end - at);
        // Requiring ": " right after the key stops a longer key with the same beginning from
        // matching. For vorn-camera, the line "vorn-camera: 1 2" yields "1 2".
        if (line.starts_with(key) && line.substr(key.size()).starts_with(": ")) {
            return std::string(line.substr(key.size() + 2));
        }
        at = end + 1;
    }
    return std::nullopt;
}

}  // namespace

bool program_installed(const std::string& program) {
    const char* path = std::getenv("PATH");
    // An unset PATH falls back to the usual system folders, whereas an empty one is searched as
    // the current folder.
    std::string_view rest = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        std::size_t colon = rest.find(':');
        std::string_view dir = rest.substr(0, colon);
        // An empty entry means the current folder, by Unix convention: "/a::/b" tries /a, then
        // ".", then /b.
        const std::string candidate = join(dir.empty() ? std::string_view(".") : dir, "/", program);
        std::error_code ec;
        // Directories can carry the execute bit too, hence the test for a regular file. The error
        // code form makes an unreadable entry count as not found instead of throwing.
        if (std::filesystem::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0) return true;
        if (colon == std::string_view::npos) return false;
        rest.remove_prefix(colon + 1);
    }
}

bool blender_installed() { return program_installed("blender"); }

BlenderRender render_glb(const std::string& folder, const std::string& glb_path, const BlenderSettings& settings) {
    const std::string script_path = join(folder, "/", kScriptName);
    {
        std::ofstream out(script_path, std::ios::binary | std::ios::trunc);
        const std::string_view script = blender_script();
        out.write(script.data(), static_cast<std::streamsize>(script.size()));
        if (!out) throw PreviewError(join("cannot write ", script_path));
    }
    BlenderRender render;
    render.image_path = join(folder, "/", settings.mask ? "blender.ppm" : "blender.png");
    std::vector<std::string> words;
    if (settings.threads > 0) words.insert(words.end(), {"--threads", integer_text(settings.threads)});
    // Blender handles its options in order, so the thread count and exit code come before
    // --python. It leaves everything after "--" to the script, which takes those words by
    // position.
    words.insert(words.end(), {"-b", "--factory-startup", "--python-exit-code", "3", "--python", script_path, "--",
                               std::filesystem::absolute(glb_path).string(), render.image_path,
                               integer_text(settings.width), integer_text(settings.height),
                               integer_text(settings.samples), settings.mask ? "mask" : "picture"});
    // The camera goes last because it may be absent; its order of eye, centre, angle is also the
    // order read back below.
    if (settings.camera) {
        const GlbCamera& c = *settings.camera;
        for (double v : c.eye) words.push_back(scene_number(v));
        for (double v : c.centre) words.push_back(scene_number(v));
        words.push_back(scene_number(c.angle));
    }
    render.run = run_program(folder, "blender", words, "blender.log");

    if (auto error = reported(render.run.log, "vorn-render-error")) render.error = *error;
    if (auto seconds = reported(render.run.log, "vorn-import-seconds")) render.import_seconds = std::atof(seconds->c_str());
    if (auto camera = reported(render.run.log, "vorn-camera")) {
        std::istringstream in(*camera);
        GlbCamera c;
        // The camera is kept only if all seven numbers parse, so a cut-off line leaves
        // render.camera untouched.
        if (in >> c.eye[0] >> c.eye[1] >> c.eye[2] >> c.centre[0] >> c.centre[1] >> c.centre[2] >> c.angle) {
            render.camera = c;
        }
    }
    return render;
}

}  // namespace vorn::preview
