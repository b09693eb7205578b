/*
 * Writes one JSON object describing the asset: its names and textures, its measurements and the
 * options it was made with. The caller's text receives it piece by piece in a fixed order, with
 * keys, strings and numbers going through JsonText and the brackets written raw. Sizes, centring
 * and scales are worked out here from the header's minimum and maximum, while the options come
 * from the settings, the header and the caller's instancing flag.
 */
#include "gltf/asset_extras.h"

#include <cmath>

namespace vorn {

namespace {

class Extras {
public:
    Extras(JsonText& json, const GlbSettings& s, const GlbHeader& h, bool instanced)
        : j_(json), s_(s), h_(h), instanced_(instanced) {}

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
            // Each nested object goes with a first-key flag of its own, leaving the outer object's
            // flag to the outer keys.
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
        // The formulas are those of measure_extents and have to stay in step with it for both to
        // tell the same numbers. A box from (0, 0, 0) to (4, 2, 0) has half sizes 2, 1 and 0,
        // which gives dimensions 4, 2, 0, an overall scale of 0.5 and per-axis scales of 0.5, 1
        // and 1.
        const Point3 centre{(mx.x + mn.x) * 0.5, (mx.y + mn.y) * 0.5, (mx.z + mn.z) * 0.5};
        const Point3 half{std::fabs(mx.x - mn.x) * 0.5, std::fabs(mx.y - mn.y) * 0.5,
                          std::fabs(mx.z - mn.z) * 0.5};
        double largest = half.x;
        if (half.y > largest) largest = half.y;
        if (half.z > largest) largest = half.z;
        // A flat axis has half size 0 and gets scale 1, which avoids a division by zero.
        const auto normaliser = [](double v) { return v != 0.0 ? 1.0 / v : 1.0; };
        j_.key("extents", first);
        j_.raw("{\"min\":[");
        triple(mn.x, mn.y, mn.z);
        j_.raw("],\"max\":[");
        triple(mx.x, mx.y, mx.z);
        j_.raw("]}");
        j_.key("dimensions", first);
        j_.raw("[");
        triple(half.x * 2, half.y * 2, half.z * 2);
        j_.raw("]");
        j_.key("centre_translation", first);
        j_.raw("[");
        // The translation is the negated centre: adding it to the coordinates brings the middle of
        // the box to the origin.
        triple(-1 * centre.x, -1 * centre.y, -1 * centre.z);
        j_.raw("]");
        j_.key("normalization", first);
        {
            bool f = true;
            j_.raw("{");
            field("all", normaliser(largest), f);
            field("x", normaliser(half.x), f);
            field("y", normaliser(half.y), f);
            field("z", normaliser(half.z), f);
            j_.raw("}");
        }
        j_.key("options", first);
        {
            bool f = true;
            j_.raw("{");
            flag("group_by_type", s_.group_by_kind, f);
            // Each "only" flag is told by the other kind being switched off, so both are false
            // when spheres and cones are written together.
            flag("spheres_only", !s_.cones, f);
            flag("cones_only", !s_.spheres, f);
            flag("multi_unions", s_.per_cluster, f);
            // The counts hang on the header's multi_unions, whereas the flag just written comes
            // from the settings' per_cluster. Without it the two keys are absent rather than 0.
            if (h_.multi_unions) {
                j_.key("unions_found", f);
                j_.number(h_.union_count);
                j_.key("singles_found", f);
                j_.number(h_.single_count);
            }
            flag("connect_ends", s_.connect_ends, f);
            j_.key("segments", f);
            j_.number(s_.segments);
            // Told by the caller rather than read from the settings.
            flag("sphere_instancing", instanced_, f);
            j_.raw("}");
        }
        j_.raw("}");
    }


private:
    // Writes no brackets; the callers put them round it.
    void triple(double a, double b, double c) {
        j_.number(a);
        j_.raw(",");
        j_.number(b);
        j_.raw(",");
        j_.number(c);
    }
    void field(std::string_view name, double value, bool& first) {
        j_.key(name, first);
        j_.number(value);
    }
    void flag(std::string_view name, bool value, bool& first) {
        j_.key(name, first);
        j_.raw(value ? "true" : "false");
    }

    // The scene text's header, measured the same way.

    JsonText& j_;
    // Held by reference, so the settings and header must outlive this object; write_asset_extras
    // uses it only within one statement.
    const GlbSettings& s_;
    const GlbHeader& h_;
    bool instanced_;
};

}  // namespace

void write_asset_extras(JsonText& json, const GlbSettings& settings, const GlbHeader& header, bool instanced) {
    Extras(json, settings, header, instanced).write();
}

}  // namespace vorn
