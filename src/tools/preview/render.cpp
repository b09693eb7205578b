/*
 * Turns an output text into an image inside one folder. Facts read from the text shape a wrapper
 * scene, and both texts are written out before povray starts there. The result carries the facts,
 * wrapper, run outcome and image path back together.
 */
#include "tools/preview/render.h"

#include <fstream>

#include "tools/preview/text.h"

namespace vorn::preview {

namespace {

void write_text(const std::string& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    // Tested after close, since buffered bytes may be written only then; a failed open also leaves
    // the stream in a failed state and ends here.
    if (!out) throw PreviewError(join("cannot write ", path));
}

}  // namespace

std::vector<std::string> povray_arguments(const std::string& scene_name, const std::string& image_name,
                                          const RenderSettings& settings) {
    std::vector<std::string> words{join("+I", scene_name),
                                   join("+W", integer_text(settings.width)),
                                   join("+H", integer_text(settings.height)),
                                   "-D",
                                   settings.png ? "+FN" : "+FP",
                                   join("+O", image_name),
                                   settings.antialias ? "+A0.3" : "-A"};
    // Zero or less adds no word, so povray picks the count; 4 adds +WT4.
    if (settings.threads > 0) words.push_back(join("+WT", integer_text(settings.threads)));
    return words;
}

OutputRender render_output(const std::string& folder, std::string_view output_text, const RenderSettings& settings,
                           const WrapperOptions& options, const StatusWatcher& watcher) {
    OutputRender render;
    render.facts = read_output_facts(output_text);
    render.wrapper = build_wrapper(render.facts, options);
    // Copies inside the folder: povray's file access is restricted to the
    // folder it runs in, and no file name has to be quoted in scene text.
    write_text(join(folder, "/", options.include_name), output_text);
    write_text(join(folder, "/scene.pov"), render.wrapper);
    const std::string image_name = settings.png ? "image.png" : "image.ppm";
    render.image_path = join(folder, "/", image_name);
    // The names go without the folder because povray runs inside it, while image_path above
    // carries the folder for the caller.
    render.run = run_povray(folder, povray_arguments("scene.pov", image_name, settings), watcher);
    return render;
}

}  // namespace vorn::preview
