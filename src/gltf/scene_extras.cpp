#include "gltf/scene_extras.h"

#include "geometry/extent_measures.h"

namespace vorn {

namespace {

class Extras {
public:
    Extras(JsonText& json, const GlbSettings& s, const GlbHeader& h) : j_(json), s_(s), h_(h) {}

    void write() {
        j_.raw("{");
        bool first = true;
        j_.key("total_coordinates", first);
        j_.number(h_.dot_count);
        j_.key("source_file", first);
        j_.string(h_.source_file);
        j_.key("destination_file", first);
        j_.string(h_.destination_file);
        j_.key("item_name", first);
        j_.string(h_.item_name);
        j_.key("textures", first);
        {
            bool f = true;
            j_.raw("{");
            j_.key("general", f);
            j_.string(h_.general_texture);
            j_.key("spheres", f);
            j_.string(h_.sphere_texture);
            j_.key("cones", f);
            j_.string(h_.cone_texture);
            j_.raw("}");
        }
        const Point3& mn = h_.min;
        const Point3& mx = h_.max;
        const ExtentMeasures measures = measure_extents(mn, mx);
        j_.key("extents", first);
        j_.raw("{\"min\":[");
        j_.numbers(mn.x, mn.y, mn.z);
        j_.raw("],\"max\":[");
        j_.numbers(mx.x, mx.y, mx.z);
        j_.raw("]}");
        j_.key("extents_in_file", first);
        j_.raw("{\"min\":[");
        j_.numbers(mn.x, mn.y, 0.0 - mx.z);
        j_.raw("],\"max\":[");
        j_.numbers(mx.x, mx.y, 0.0 - mn.z);
        j_.raw("]}");
        j_.key("dimensions", first);
        j_.raw("[");
        j_.numbers(measures.dimensions.x, measures.dimensions.y, measures.dimensions.z);
        j_.raw("]");
        j_.key("centre_translation", first);
        j_.raw("[");
        j_.numbers(measures.centring.x, measures.centring.y, measures.centring.z);
        j_.raw("]");
        j_.key("normalization", first);
        {
            bool f = true;
            j_.raw("{");
            field("all", measures.normalise_all, f);
            field("x", measures.normalise.x, f);
            field("y", measures.normalise.y, f);
            field("z", measures.normalise.z, f);
            j_.raw("}");
        }
        j_.key("options", first);
        {
            bool f = true;
            j_.raw("{");
            flag("group_by_type", s_.group_by_kind, f);
            flag("spheres_only", !s_.cones, f);
            flag("cones_only", !s_.spheres, f);
            flag("multi_unions", s_.per_cluster, f);
            if (h_.multi_unions) {
                j_.key("unions_found", f);
                j_.number(h_.union_count);
                j_.key("singles_found", f);
                j_.number(h_.single_count);
            }
            flag("connect_ends", s_.connect_ends, f);
            j_.key("segments", f);
            j_.number(s_.segments);
            if (s_.spheres) {
                j_.key("sphere_segments", f);
                j_.number(s_.sphere_segments);
                j_.key("sphere_layout", f);
                j_.string(layout_name(s_.sphere_layout));
            }
            flag("sphere_instancing", s_.spheres && s_.sphere_layout == SphereLayout::instanced, f);
            flag("quantised", s_.quantised, f);
            flag("camera", s_.camera, f);
            j_.raw("}");
        }
        j_.raw("}");
    }


private:
    void field(std::string_view name, double value, bool& first) {
        j_.key(name, first);
        j_.number(value);
    }
    void flag(std::string_view name, bool value, bool& first) {
        j_.key(name, first);
        j_.raw(value ? "true" : "false");
    }

    static std::string_view layout_name(SphereLayout layout) {
        switch (layout) {
            case SphereLayout::merged: return "merged";
            case SphereLayout::nodes: return "nodes";
            case SphereLayout::instanced: return "instanced";
        }
        return "";
    }

    JsonText& j_;
    const GlbSettings& s_;
    const GlbHeader& h_;
};

}  // namespace

void write_scene_extras(JsonText& json, const GlbSettings& settings, const GlbHeader& header) {
    Extras(json, settings, header).write();
}

}  // namespace vorn
