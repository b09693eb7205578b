// vorn-preview: renders a POV-Ray or .glb output file of vorn to a PNG
// image, or writes the POV-Ray 3.7 scene it would render.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tools/preview/glb_preview.h"
#include "tools/preview/preview_options.h"
#include "tools/preview/render.h"
#include "tools/preview/render_progress.h"
#include "tools/preview/text.h"

namespace fs = std::filesystem;
using namespace vorn::preview;

namespace {

constexpr const char* kInstallPovray =
    "vorn-preview: povray is not installed (no program \"povray\" on the PATH).\n"
    "Install POV-Ray 3.7 and run this again; on Debian: apt-get install povray\n";

// Returns the exit status 1, so that a caller can report and leave in one statement.
int fail(const std::string& text) {
    std::cerr << "vorn-preview: " << text << "\n";
    return 1;
}

// A fresh folder of our own for the wrapper scene and povray's files.
class WorkFolder {
public:
    // Tries up to 100 random names and sets path_ only once the folder exists. When it throws, the
    // destructor does not run, so nothing is removed that was not made here.
    WorkFolder() {
        std::random_device seed;
        const fs::path base = fs::temp_directory_path();
        for (int attempt = 0; attempt < 100; ++attempt) {
            fs::path p = base / join("vorn-preview-", integer_text(seed()));
            std::error_code ec;
            if (fs::create_directory(p, ec)) {
                path_ = p.string();
                return;
            }
            // Kept in errno because ec ends with each turn of the loop, while the message is put
            // together after it.
            errno = ec.value();
            if (ec != std::errc::file_exists) break;
        }
        throw PreviewError(join("cannot create a temporary folder in ", base.string(), ": ", std::strerror(errno)));
    }
    ~WorkFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // A copy would remove the same folder a second time, possibly while the other object still
    // uses it.
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Shared by write_scene and render, so that a written scene has the same background as a rendered
// one.
WrapperOptions wrapper_options() {
    WrapperOptions options;
    options.background = {0.012, 0.014, 0.02};
    return options;
}

// The scene text names the output file as seen from the scene's folder.
std::string scene_text_name(const fs::path& name, const std::string& input) {
    // The name goes between quotes in the scene, where a quote would end it and a backslash would
    // start an escape; both are refused rather than rewritten.
    const std::string text = name.generic_string();
    if (text.find_first_of("\"\\") != std::string::npos) {
        throw PreviewError(join("cannot name ", input, " in scene text (it holds a quote or a backslash)"));
    }
    return text;
}

// Gives the input's path relative to the scene's folder: for /data/out/dots.inc and
// /data/scenes/view.pov it is "../out/dots.inc". Where no relative path can be formed, the
// absolute one is used.
std::string include_name_for(const std::string& input, const std::string& scene) {
    std::error_code ec;
    const fs::path from = fs::absolute(scene, ec).parent_path();
    fs::path name = fs::absolute(input, ec).lexically_relative(from);
    if (name.empty()) name = fs::absolute(input, ec);
    return scene_text_name(name, input);
}

int write_scene(const std::string& input, const OutputFacts& facts, const std::string& scene) {
    std::error_code ec;
    // Opening the scene for writing empties it, which would destroy the input if both were one
    // file. The comparison is of the files themselves, so a link or another spelling of the path
    // is caught too.
    if (fs::equivalent(input, scene, ec) && !ec) return fail(join(scene, " is the input file"));
    WrapperOptions options = wrapper_options();
    options.include_name = include_name_for(input, scene);
    // An absolute include name already works from any folder, so the second name is needed only
    // beside a relative one.
    if (!fs::path(options.include_name).is_absolute()) {
        std::error_code ec;
        options.include_elsewhere = scene_text_name(fs::absolute(input, ec).lexically_normal(), input);
    }
    const std::string text = build_wrapper(facts, options);
    // Cleared so that the message below cannot report an error left over from an earlier call.
    errno = 0;
    std::ofstream out(scene, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffer, so a disk that fills up at the last moment still shows in the
    // check that follows.
    out.close();
    if (!out) return fail(join("cannot write ", scene, errno != 0 ? join(": ", std::strerror(errno)) : ""));
    std::cout << scene << "\n";
    return 0;
}

// povray names the copies it reads in the work folder; the user knows
// them as the file given and as the preview's own scene.
std::string in_users_terms(std::string line, const std::string& input, const std::string& include_name) {
    const auto swap = [&](const std::string& from, const std::string& to) {
        // The search goes on behind the inserted text. An input that is itself named as the
        // include name is replaced by an equal string, and searching again from the same place
        // would never end.
        for (std::size_t at = line.find(from); at != std::string::npos; at = line.find(from, at + to.size())) {
            line.replace(at, from.size(), to);
        }
    };
    swap("'" + include_name + "'", "'" + input + "'");
    swap("'scene.pov'", "the preview's scene");
    return line;
}

// Renders in a WorkFolder that lasts until the return, so the finished image is copied out while
// the folder still exists. povray's complaints are collected before success is judged, because
// both outcomes print them.
int render(const std::string& input, const std::string& text, const PreviewOptions& request) {
    if (!povray_installed()) {
        std::cerr << kInstallPovray;
        return 1;
    }
    WorkFolder folder;
    RenderSettings settings;
    settings.width = request.width;
    settings.height = request.height;
    settings.antialias = true;
    settings.png = true;
    // Progress goes to standard error, leaving standard output with nothing but the image's path.
    RenderProgress progress(2);
    const OutputRender rendered = render_output(folder.path(), text, settings, wrapper_options(),
                                                [&](std::string_view status) { progress.show(status); });
    // Takes the progress line off the terminal before messages are written to the same stream.
    progress.finish();
    if (!rendered.run.started) {
        std::cerr << kInstallPovray;
        return 1;
    }
    std::vector<std::string> complaints = scene_complaints(rendered.run.log);
    const std::string include_name = wrapper_options().include_name;
    for (std::string& line : complaints) line = in_users_terms(line, input, include_name);
    std::error_code ec;
    if (rendered.run.exit_status != 0 || !fs::is_regular_file(rendered.image_path, ec)) {
        std::cerr << "vorn-preview: povray could not render " << input << ":\n";
        for (const std::string& line : complaints) std::cerr << "   " << line << "\n";
        return 1;
    }
    // A render that succeeded can still have drawn warnings; they are passed on without changing
    // the exit status.
    for (const std::string& line : complaints) std::cerr << "vorn-preview: povray says: " << line << "\n";
    fs::copy_file(rendered.image_path, request.image, fs::copy_options::overwrite_existing, ec);
    if (ec) return fail(join("cannot write ", request.image, ": ", ec.message()));
    std::cout << request.image << "\n";
    return 0;
}

int preview(const PreviewOptions& request) {
    std::error_code ec;
    // Opening a directory as a stream can succeed on Linux and fail only on reading, so it is
    // ruled out first with a clear message.
    if (fs::is_directory(request.input, ec)) return fail(join("cannot read ", request.input, ": ", std::strerror(EISDIR)));
    errno = 0;
    std::ifstream in(request.input, std::ios::binary);
    if (!in) return fail(join("cannot read ", request.input, errno != 0 ? join(": ", std::strerror(errno)) : ""));
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return fail(join("cannot read ", request.input));
    if (is_glb(text)) {
        if (!request.scene.empty()) {
            return fail(join(request.input, " is a .glb file: --scene writes POV-Ray scenes, for scene text only"));
        }
        return preview_glb(request.input, request.image, request.width, request.height);
    }

    // Has to come after the .glb branch, since it throws PreviewError for anything that is not
    // VORN output.
    const OutputFacts facts = read_output_facts(text);
    // Vivid and PolyRay files are read without an exception, so they are turned away here, by
    // name, before a scene is built.
    if (!is_povray(facts)) {
        return fail(join(request.input, " holds ", facts.raytracer,
                         " scene text, and there is no renderer for it here: only POV-Ray output "
                         "(vorn without the options v and p) and .glb files (option glb) can be previewed."));
    }
    if (!request.scene.empty()) return write_scene(request.input, facts, request.scene);
    return render(request.input, text, request);
}

}  // namespace

// Help and version are answered before the empty command line and parse errors are looked at. Both
// flush standard output before testing it, so that a failed write gives status 1.
int main(int argc, char** argv) {
    const ParsedOptions parsed = parse_preview_options(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.show_help) {
        std::cout << preview_usage();
        std::cout.flush();
        return std::cout ? 0 : 1;
    }
    if (parsed.show_version) {
        std::cout << "vorn-preview 3.0\n";
        std::cout.flush();
        return std::cout ? 0 : 1;
    }
    if (argc <= 1) {
        std::cerr << preview_usage();
        return 1;
    }
    if (!parsed.error.empty()) {
        std::cerr << "vorn-preview: " << parsed.error << "\n(vorn-preview --help shows how to use it)\n";
        return 1;
    }
    // PreviewError derives from std::runtime_error, so its handler must stand first; after the
    // general one it would never be reached and the input's name would be missing from the
    // message.
    try {
        return preview(parsed.options);
    } catch (const PreviewError& e) {
        return fail(join(parsed.options.input, ": ", e.what()));
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}
