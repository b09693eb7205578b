#pragma once

#include <string_view>

namespace vorn::preview {

// The Python script that Blender runs to import a .glb file and render it
// (blender_render.py, built into the program so that it needs no data files).
std::string_view blender_script();

}  // namespace vorn::preview
