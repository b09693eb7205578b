/*
 * Writes one JSON object that describes the scene, as a single pass of ordered calls on the
 * caller's JsonText. Names, textures and counts come from the header, the options mainly from the
 * settings, and dimensions, centring and normalisation factors from one measurement of the
 * header's extents. Nothing is gathered first, so the order of the calls is the order of the
 * members in the output, and each opening bracket must be closed by a later call here.
 */
#include "gltf/scene_extras.h"

#include "geometry/extent_measures.h"

namespace vorn {

namespace {

class Extras {
public:
    Extras(JsonText& json, const GlbSettings& s, const GlbHeader& h) : json_(json), settings_(s), header_(h) {}

    void write() {
        json_.raw("{");
        // Shared by the members of the outer object. Nested objects use their own `f`, so that
        // their first member starts afresh and the outer state is left as it was.
        bool first = true;
        json_.key("total_coordinates", first);
        json_.number(header_.dot_count);
        json_.key("source_file", first);
        json_.string(header_.source_file);
        json_.key("destination_file", first);
        json_.string(header_.destination_file);
        json_.key("item_name", first);
        json_.string(header_.item_name);
        json_.key("textures", first);
        {
            bool f = true;
            json_.raw("{");
            json_.key("general", f);
            json_.string(header_.general_texture);
            json_.key("spheres", f);
            json_.string(header_.sphere_texture);
            json_.key("cones", f);
            json_.string(header_.cone_texture);
            json_.raw("}");
        }
        const Point3& mn = header_.min;
        const Point3& mx = header_.max;
        const ExtentMeasures measures = measure_extents(mn, mx);
        json_.key("extents", first);
        json_.raw("{\"min\":[");
        json_.numbers(mn.x, mn.y, mn.z);
        json_.raw("],\"max\":[");
        json_.numbers(mx.x, mx.y, mx.z);
        json_.raw("]}");
        json_.key("extents_in_file", first);
        json_.raw("{\"min\":[");
        // Turning z around swaps its ends: an input z from 2 to 5 becomes -5 to -2, so the minimum
        // here comes from mx.z and the maximum from mn.z. Subtracting from 0.0 gives plain 0 for a
        // zero z, where a unary minus would give -0.
        json_.numbers(mn.x, mn.y, 0.0 - mx.z);
        json_.raw("],\"max\":[");
        json_.numbers(mx.x, mx.y, 0.0 - mn.z);
        json_.raw("]}");
        json_.key("dimensions", first);
        json_.raw("[");
        json_.numbers(measures.dimensions.x, measures.dimensions.y, measures.dimensions.z);
        json_.raw("]");
        json_.key("centre_translation", first);
        json_.raw("[");
        json_.numbers(measures.centring.x, measures.centring.y, measures.centring.z);
        json_.raw("]");
        json_.key("normalization", first);
        {
            bool f = true;
            json_.raw("{");
            field("all", measures.normalise_all, f);
            field("x", measures.normalise.x, f);
            field("y", measures.normalise.y, f);
            field("z", measures.normalise.z, f);
            json_.raw("}");
        }
        json_.key("options", first);
        {
            bool f = true;
            json_.raw("{");
            flag("group_by_type", settings_.group_by_kind, f);
            // Each of these two flags is derived from the other kind being switched off, not from
            // its own setting.
            flag("spheres_only", !settings_.cones, f);
            flag("cones_only", !settings_.spheres, f);
            flag("multi_unions", settings_.per_cluster, f);
            // The counts depend on the header's flag, while the option above is taken from the
            // settings. Readers must expect both counts to be absent.
            if (header_.multi_unions) {
                json_.key("unions_found", f);
                json_.number(header_.union_count);
                json_.key("singles_found", f);
                json_.number(header_.single_count);
            }
            flag("connect_ends", settings_.connect_ends, f);
            json_.key("segments", f);
            json_.number(settings_.segments);
            // Left out when no spheres are drawn. The instancing flag below is written regardless,
            // and is false without spheres even if the layout is set to instanced.
            if (settings_.spheres) {
                json_.key("sphere_segments", f);
                json_.number(settings_.sphere_segments);
                json_.key("sphere_layout", f);
                json_.string(layout_name(settings_.sphere_layout));
            }
            flag("sphere_instancing", settings_.spheres && settings_.sphere_layout == SphereLayout::instanced, f);
            flag("quantised", settings_.quantised, f);
            flag("camera", settings_.camera, f);
            json_.raw("}");
        }
        json_.raw("}");
    }


private:
    void field(std::string_view name, double value, bool& first) {
        json_.key(name, first);
        json_.number(value);
    }
    void flag(std::string_view name, bool value, bool& first) {
        json_.key(name, first);
        // JSON literals, so written raw and not as quoted strings.
        json_.raw(value ? "true" : "false");
    }

    // These names end up in the output. A new layout needs its own case, or an empty string is
    // written for it.
    static std::string_view layout_name(SphereLayout layout) {
        switch (layout) {
            case SphereLayout::merged: return "merged";
            case SphereLayout::nodes: return "nodes";
            case SphereLayout::instanced: return "instanced";
        }
        return "";
    }

    JsonText& json_;
    const GlbSettings& settings_;
    const GlbHeader& header_;
};

}  // namespace

// The writer holds references to all three arguments and lives only for this call.
void write_scene_extras(JsonText& json, const GlbSettings& settings, const GlbHeader& header) {
    Extras(json, settings, header).write();
}

}  // namespace vorn
