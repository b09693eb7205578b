#pragma once

#include "gltf/glb_settings.h"
#include "gltf/json_text.h"

namespace vorn {

// The object of the scene's extras (which Blender keeps as the scene's
// custom properties): what the scene text's header tells (source, counts,
// extents, centring translation, normalisation factors, the options),
// measured as the header measures it, in the input's numbers, and the
// extents again in the file's own frame, where z is turned around.
void write_scene_extras(JsonText& json, const GlbSettings& settings, const GlbHeader& header);

}  // namespace vorn
