#pragma once

#include <string>
#include <vector>

#include "gltf/glb_settings.h"
#include "gltf/json_text.h"

namespace vorn {

// A material of the file: the texture name it stands for (or the default
// name of its kind) and how it looks when opened.
struct GlbMaterial {
    std::string name;
    double colour[3] = {0, 0, 0};  // linear
    double metallic = 0.0;
    double roughness = 0.5;
};

// Spheres and cones each have a material: named by their texture, coloured
// as the name says where it is a common colour name (Red, Gold, ...), and
// otherwise, as when no texture is named, in a colour of their kind, so
// that spheres and cones can be told apart.
struct GlbMaterials {
    std::vector<GlbMaterial> list;
    int sphere = -1;  // index into list, -1 without spheres
    int cone = -1;
};

GlbMaterials make_glb_materials(const GlbSettings& settings);

void write_materials(JsonText& json, const GlbMaterials& materials);

}  // namespace vorn
