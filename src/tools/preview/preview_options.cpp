/*
 * Turns the command line words into a ParsedOptions value without printing or touching files. The
 * loop in parse_preview_options handles options as they come and collects the other words as
 * names; the checks after it need the full list, since the names' meaning depends on their number
 * and on --scene. The first problem found is put in error and ends the parsing, so the options are
 * only fit for use while error is empty.
 */
#include "tools/preview/preview_options.h"

#include <charconv>
#include <filesystem>

#include "tools/preview/text.h"

namespace vorn::preview {
namespace {

constexpr int max_side = 16384;

bool read_side(std::string_view text, int& value) {
    // The whole text must be digits: "600x2", "+600" and an empty text all fail. A number out of
    // range, such as 0, is still stored in value although the result is false.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value >= 1 && value <= max_side;
}

bool ends_in_png(std::string_view name) {
    if (name.size() < 4) return false;
    std::string end(name.substr(name.size() - 4));
    // Lowers ASCII letters only, independent of the locale, so "A.PNG" passes.
    for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return end == ".png";
}

}  // namespace

// The default size given here repeats the initial values in PreviewOptions; change both together.
std::string_view preview_usage() {
    return "usage: vorn-preview [--size WIDTHxHEIGHT] VORN.INC [image.png]\n"
           "       vorn-preview [--size WIDTHxHEIGHT] VORN.GLB [image.png]\n"
           "       vorn-preview --scene SCENE.pov VORN.INC\n"
           "Renders a POV-Ray output file of vorn with povray (camera and light placed\n"
           "from the file's extents, a plain texture for every texture name it uses),\n"
           "or a .glb file of vorn with Blender, and prints the path of the PNG image.\n"
           "The image defaults to the file's name with the extension .png.\n"
           "  --size WIDTHxHEIGHT  image size in pixels (default: 640x480)\n"
           "  --scene SCENE.pov    write the POV-Ray 3.7 scene instead of rendering it:\n"
           "                       a complete scene to start from, including VORN.INC\n"
           "  --help, --version    this text, or the version\n"
           "The manual: man vorn-preview.\n";
}

ParsedOptions parse_preview_options(const std::vector<std::string>& words) {
    ParsedOptions parsed;
    PreviewOptions& o = parsed.options;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // Moves the loop's own i forward, so that the value is not read again as an option or a
        // name. The next word is taken whatever it looks like, even with a leading dash.
        const auto value = [&](std::string_view option) -> const std::string* {
            if (i + 1 < words.size()) return &words[++i];
            parsed.error = join(option, " needs a value");
            return nullptr;
        };
        // Stops at once, so words after it are not checked; a mistake before it has already been
        // returned as an error.
        if (word == "-h" || word == "--help") {
            parsed.show_help = true;
            return parsed;
        }
        if (word == "--version") {
            parsed.show_version = true;
            return parsed;
        }
        if (word == "--size") {
            const std::string* size = value(word);
            if (size == nullptr) return parsed;
            // Splits at the first x: "800x600" gives 800 and 600, while "800x600x2" leaves "600x2"
            // for the height and is refused.
            const std::size_t x = size->find('x');
            if (x == std::string::npos || !read_side(std::string_view(*size).substr(0, x), o.width) ||
                !read_side(std::string_view(*size).substr(x + 1), o.height)) {
                parsed.error = join("--size takes WIDTHxHEIGHT in pixels, each 1 to ", integer_text(max_side),
                                    " (for example 800x600), not ", *size);
                return parsed;
            }
        } else if (word == "--scene") {
            const std::string* scene = value(word);
            if (scene == nullptr) return parsed;
            o.scene = *scene;
        } else if (word.size() > 1 && word[0] == '-') {
            // A single "-" does not come here: it is taken as a file name.
            parsed.error = join("unknown option ", word);
            return parsed;
        } else {
            names.push_back(word);
        }
    }
    if (names.empty()) {
        parsed.error = "no output file of vorn given";
        return parsed;
    }
    if (names.size() > 2) {
        parsed.error = join("one output file and one image name at most, not ",
                            integer_text(static_cast<long long>(names.size())), " names");
        return parsed;
    }
    o.input = names[0];
    // With --scene no image is written, so o.image stays empty and the test for .png is skipped.
    if (!o.scene.empty()) {
        if (names.size() == 2) parsed.error = "--scene writes the scene instead of an image: give no image name";
        return parsed;
    }
    // The extension is replaced and the folder kept: out/a.inc gives out/a.png.
    o.image = names.size() == 2 ? names[1] : std::filesystem::path(o.input).replace_extension(".png").string();
    // povray writes PNG data whatever the name says; a name that says
    // otherwise would mislead every program that opens the file.
    if (!ends_in_png(o.image)) {
        parsed.error = join("the image is written as PNG, so its name must end in .png: ", o.image);
    }
    return parsed;
}

}  // namespace vorn::preview
