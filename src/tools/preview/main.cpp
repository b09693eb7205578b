// vorn-preview: renders a POV-Ray or .glb output file of vorn to a PNG image.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "tools/preview/glb_preview.h"
#include "tools/preview/render.h"
#include "tools/preview/text.h"

namespace fs = std::filesystem;
using namespace vorn::preview;

namespace {

constexpr const char* kUsage =
    "usage: vorn-preview VORN.INC [image.png]\n"
    "       vorn-preview VORN.GLB [image.png]\n"
    "Renders a POV-Ray output file of vorn with povray (camera and light placed\n"
    "from the file's extents, a plain texture for every texture name it uses),\n"
    "or a .glb file of vorn with Blender, and prints the path of the PNG image.\n"
    "The image defaults to the file's name with the extension .png.\n";

constexpr const char* kInstallPovray =
    "vorn-preview: povray is not installed (no program \"povray\" on the PATH).\n"
    "Install POV-Ray 3.7 and run this again; on Debian: apt-get install povray\n";

int fail(const std::string& text) {
    std::cerr << "vorn-preview: " << text << "\n";
    return 1;
}

// A fresh folder of our own for the wrapper scene and povray's files.
class WorkFolder {
public:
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
        }
        throw PreviewError(join("cannot create a temporary folder in ", base.string()));
    }
    ~WorkFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

int preview(const std::string& input, const std::string& image) {
    std::ifstream in(input, std::ios::binary);
    if (!in) return fail(join("cannot read ", input));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (is_glb(text)) return preview_glb(input, image);

    const OutputFacts facts = read_output_facts(text);
    if (!is_povray(facts)) {
        return fail(join(input, " holds ", facts.raytracer,
                         " scene text, and there is no renderer for it here: only POV-Ray output "
                         "(vorn without the options v and p) and .glb files (option glb) can be previewed."));
    }
    if (!povray_installed()) {
        std::cerr << kInstallPovray;
        return 1;
    }

    WorkFolder folder;
    RenderSettings settings;
    settings.width = 640;
    settings.height = 480;
    settings.antialias = true;
    settings.png = true;
    WrapperOptions options;
    options.background = {0.012, 0.014, 0.02};
    const OutputRender render = render_output(folder.path(), text, settings, options);
    if (!render.run.started) {
        std::cerr << kInstallPovray;
        return 1;
    }
    const std::vector<std::string> complaints = scene_complaints(render.run.log);
    std::error_code ec;
    if (render.run.exit_status != 0 || !fs::is_regular_file(render.image_path, ec)) {
        std::cerr << "vorn-preview: povray could not render " << input << ":\n";
        for (const std::string& line : complaints) std::cerr << "   " << line << "\n";
        return 1;
    }
    for (const std::string& line : complaints) std::cerr << "vorn-preview: povray says: " << line << "\n";
    fs::copy_file(render.image_path, image, fs::copy_options::overwrite_existing, ec);
    if (ec) return fail(join("cannot write ", image, ": ", ec.message()));
    std::cout << image << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args.size() > 2 || args[0] == "-h" || args[0] == "--help") {
        std::cerr << kUsage;
        return args.empty() || args.size() > 2 ? 1 : 0;
    }
    const std::string image = args.size() == 2 ? args[1] : fs::path(args[0]).replace_extension(".png").string();
    try {
        return preview(args[0], image);
    } catch (const PreviewError& e) {
        return fail(join(args[0], ": ", e.what()));
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}
