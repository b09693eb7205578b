/*
 * Renders a .glb file to a PNG by running Blender in a temporary folder and copying the finished
 * image to the name the user asked for. Control runs straight down: look for Blender, make the
 * folder, render, check the exit status and the image, copy. A failed check explains itself on
 * standard error and gives status 1, while a folder that cannot be made raises PreviewError for
 * the caller.
 */
#include "tools/preview/glb_preview.h"

#include <filesystem>
#include <iostream>
#include <random>

#include "tools/preview/blender_runner.h"
#include "tools/preview/preview_scene.h"
#include "tools/preview/text.h"

namespace vorn::preview {

namespace fs = std::filesystem;

namespace {

constexpr const char* kInstallBlender =
    "vorn-preview: blender is not installed (no program \"blender\" on the PATH).\n"
    "Install Blender 3.4 or later and run this again; on Debian: apt-get install blender python3-numpy\n";

// The last lines of Blender's log: where its own complaint stands.
std::string log_tail(const std::string& log, int lines) {
    // Trailing line breaks are passed over first so that they do not count as lines: for
    // "a\nb\nc\n" and two lines, the search stops at the break after "a" and the result is
    // "b\nc\n".
    std::size_t at = log.size();
    while (at > 0 && (log[at - 1] == '\n' || log[at - 1] == '\r')) --at;
    for (int n = 0; n < lines && at > 0; ++n) {
        at = log.rfind('\n', at - 1);
        if (at == std::string::npos) {
            at = 0;
            break;
        }
    }
    return log.substr(at == 0 ? 0 : at + 1);
}

}  // namespace

bool is_glb(std::string_view bytes) { return bytes.starts_with("glTF"); }

int preview_glb(const std::string& input, const std::string& image, int width, int height) {
    if (!blender_installed()) {
        std::cerr << kInstallBlender;
        return 1;
    }
    std::random_device seed;
    fs::path folder;
    std::error_code made;
    // A name already taken leads to another random one, up to 100 tries; a different error ends
    // the loop at once.
    for (int attempt = 0; attempt < 100 && folder.empty(); ++attempt) {
        fs::path p = fs::temp_directory_path() / join("vorn-preview-", integer_text(seed()));
        made.clear();
        if (fs::create_directory(p, made)) folder = p;
        if (made && made != std::errc::file_exists) break;
    }
    if (folder.empty()) {
        throw PreviewError(join("cannot create a temporary folder in ", fs::temp_directory_path().string(), ": ",
                                made.message()));
    }
    // Removes the folder on every way out, exceptions included, so the image has to be copied
    // before the function returns.
    struct Cleanup {
        fs::path path;
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    } cleanup{folder};

    BlenderSettings settings;
    settings.width = width;
    settings.height = height;
    settings.samples = 64;
    const BlenderRender render = render_glb(folder.string(), input, settings);
    std::error_code ec;
    if (!render.run.started) {
        std::cerr << kInstallBlender;
        return 1;
    }
    // A zero exit status alone is not enough: the image must be there too.
    if (render.run.exit_status != 0 || !fs::is_regular_file(render.image_path, ec)) {
        std::cerr << "vorn-preview: blender could not render " << input << ":\n";
        const std::string why = render.error.empty() ? log_tail(render.run.log, 6) : render.error;
        std::size_t at = 0;
        while (at < why.size()) {
            std::size_t end = why.find('\n', at);
            if (end == std::string::npos) end = why.size();
            std::cerr << "   " << why.substr(at, end - at) << "\n";
            at = end + 1;
        }
        return 1;
    }
    fs::copy_file(render.image_path, image, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        std::cerr << "vorn-preview: cannot write " << image << ": " << ec.message() << "\n";
        return 1;
    }
    std::cout << image << "\n";
    return 0;
}

}  // namespace vorn::preview
