/*
 * Turns the texture names of the settings into a short list of materials and writes that list as
 * JSON. make_glb_materials puts the spheres' entry before the cones' and keeps the position of
 * each as an index, so write_materials has to write the list in its own order for those indices to
 * hold.
 */
#include "gltf/glb_materials.h"

#include "base/colour_names.h"

namespace vorn {

namespace {

// The preview's colours for sphere and cone textures, linear as its scene
// reads them: the same object looks alike in both.
constexpr double sphere_colour[3] = {0.9, 0.45, 0.3};
constexpr double cone_colour[3] = {0.95, 0.78, 0.3};

GlbMaterial material_for(const std::string& name, const char* fallback_name, const double* fallback) {
    GlbMaterial m;
    m.name = name.empty() ? fallback_name : name;
    // An unknown name also gives null and so takes the fallback colour, but it stays the
    // material's name.
    const NamedColour* named = name.empty() ? nullptr : find_named_colour(name);
    if (named != nullptr) {
        const Rgb linear = linear_from_srgb(named->srgb);
        m.colour[0] = linear.red;
        m.colour[1] = linear.green;
        m.colour[2] = linear.blue;
        if (named->metal) {
            m.metallic = 1.0;
            m.roughness = 0.35;
        }
    } else {
        for (int k = 0; k < 3; ++k) m.colour[k] = fallback[k];
    }
    return m;
}

}  // namespace

GlbMaterials make_glb_materials(const GlbSettings& s) {
    GlbMaterials out;
    if (s.spheres) {
        out.list.push_back(material_for(s.sphere_material, "Spheres", sphere_colour));
        out.sphere = 0;
    }
    if (s.cones) {
        // Two empty names are not shared, since each kind then has its own default name and
        // colour.
        if (s.spheres && !s.cone_material.empty() && s.cone_material == s.sphere_material) {
            out.cone = out.sphere;
        } else {
            out.list.push_back(material_for(s.cone_material, "Cones", cone_colour));
            // The entry just added: 1 after a sphere material, 0 without spheres.
            out.cone = static_cast<int>(out.list.size()) - 1;
        }
    }
    return out;
}

void write_materials(JsonText& j, const GlbMaterials& materials) {
    j.raw("[");
    for (std::size_t i = 0; i < materials.list.size(); ++i) {
        const GlbMaterial& m = materials.list[i];
        if (i != 0) j.raw(",");
        j.raw("{\"name\":");
        j.string(m.name);
        j.raw(",\"pbrMetallicRoughness\":{\"baseColorFactor\":[");
        j.numbers(m.colour[0], m.colour[1], m.colour[2]);
        j.raw(",1],\"metallicFactor\":");
        j.number(m.metallic);
        j.raw(",\"roughnessFactor\":");
        j.number(m.roughness);
        j.raw("}}");
    }
    j.raw("]");
}

}  // namespace vorn
