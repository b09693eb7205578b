#pragma once

#include <string>
#include <string_view>

namespace vorn::preview {

// True when `bytes` begin as a binary glTF file does.
bool is_glb(std::string_view bytes);

// Renders the .glb file `input` through Blender to the PNG `image` of
// `width` by `height` pixels, framed as the POV-Ray preview frames scene
// text, and prints the image's path. Returns the exit status for
// vorn-preview; says on standard error why nothing was rendered.
int preview_glb(const std::string& input, const std::string& image, int width = 640, int height = 480);

}  // namespace vorn::preview
