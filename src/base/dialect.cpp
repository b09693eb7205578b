/*
 * Describes the four output targets as data: the words and punctuation that differ between the
 * scene languages, and the options each target refuses. A refusal entry pairs a test on the parsed
 * Options with the keyword to name in a message, so the tests make sense only once the options
 * have been read. Each row of dialect_table points at its own refusal list, and the lists are
 * constants with static storage, so they stay valid for the whole run. Nothing here changes at run
 * time.
 */
#include "base/dialect.h"

namespace vorn {
namespace {

using Refused = Dialect::Refused;

// Options for glTF only (gs, gi) close the list of every scene-text target.
constexpr Refused povray_refused[] = {
    {[](const Options& o) { return o.glb_segments_named; }, "gs"},
    {[](const Options& o) { return o.glb_instancing; }, "gi"},
};
// Vivid has the longest list of the scene-text targets: quadric forms, bounding variants, editable
// transforms and enlargement are all refused. The test for f looks at the value and not at whether
// the option was given, so "f 0" passes while "f 5" is refused. Plain b is not in the list. The
// tests capture nothing, which lets them be constants.
constexpr Refused vivid_refused[] = {
    {[](const Options& o) { return o.quadric_spheres; }, "qs"},
    {[](const Options& o) { return o.quadric_cones; }, "qc"},
    {[](const Options& o) { return o.bound_with_spheres; }, "bs"},
    {[](const Options& o) { return o.verbose_bounding; }, "bv"},
    {[](const Options& o) { return o.pre_scalars; }, "sc"},
    {[](const Options& o) { return o.fudge_percent != 0.0; }, "f"},
    {[](const Options& o) { return o.glb_segments_named; }, "gs"},
    {[](const Options& o) { return o.glb_instancing; }, "gi"},
};
// Shorter than Vivid's list because qs, sc and f are accepted here. Entries are tried
// independently of each other, but their order can show: with both bs and bv given, a search that
// stops at the first match names bv here and bs for Vivid.
constexpr Refused polyray_refused[] = {
    {[](const Options& o) { return o.quadric_cones; }, "qc"},
    {[](const Options& o) { return o.verbose_bounding; }, "bv"},
    {[](const Options& o) { return o.bound_with_spheres; }, "bs"},
    {[](const Options& o) { return o.glb_segments_named; }, "gs"},
    {[](const Options& o) { return o.glb_instancing; }, "gi"},
};
// Everything that shapes scene text rather than geometry.
constexpr Refused glb_refused[] = {
    {[](const Options& o) { return o.sphere_verbose; }, "sv"},
    {[](const Options& o) { return o.sphere_variant1; }, "sv1"},
    {[](const Options& o) { return o.sphere_variant2; }, "sv2"},
    {[](const Options& o) { return o.cone_verbose; }, "cv"},
    {[](const Options& o) { return o.quadric_spheres; }, "qs"},
    {[](const Options& o) { return o.quadric_cones; }, "qc"},
    {[](const Options& o) { return o.pre_scalars; }, "sc"},
    {[](const Options& o) { return o.no_declarations; }, "d"},
    {[](const Options& o) { return o.exclude_common_all; }, "vxa"},
    {[](const Options& o) { return o.exclude_common_x; }, "vxx"},
    {[](const Options& o) { return o.exclude_common_y; }, "vxy"},
    {[](const Options& o) { return o.exclude_common_z; }, "vxz"},
    {[](const Options& o) { return o.exclude_common_r; }, "vxr"},
    {[](const Options& o) { return o.digits_named; }, digits_keyword},
    {[](const Options& o) { return o.bound_summary; }, "b"},
    {[](const Options& o) { return o.bound_with_spheres; }, "bs"},
    {[](const Options& o) { return o.verbose_bounding; }, "bv"},
    {[](const Options& o) { return o.fudge_percent != 0.0; }, "f"},
};

}  // namespace

// The rows carry no key, so code that picks one by number depends on this order: POV-Ray, Vivid,
// PolyRay, glTF. Spaces inside the strings count: "#declare " and " = (" around XX give "#declare
// XX = (", while Vivid's pair gives "#define XX (". Some pieces open a brace that the row does not
// close, such as "union {"; bound_close, in contrast, closes both braces opened by bound_open and
// bound_box. An empty string means that the language has no such piece. Designated initializers
// must keep the order in which Dialect declares its members.
const Dialect dialect_table[4] = {
    {
        .header_label = "POV-Ray 2.0",
        .message_label = "POV-Ray ",
        .header_note = {},
        .header_lists_scene_options = true,
        .name_open = "#declare ",
        .name_close = " =",
        .open_line = "union {",
        .texture_open = "texture { ",
        .texture_close = " }",
        .sum_joiner = "",
        .declare_open = "#declare ",
        .declare_assign = " = (",
        .primitive_texture_open = "texture { ",
        .primitive_texture_close = " } ",
        .cone_open = "cone { ",
        .loose_cone_open = "cone  { ",
        .bound_open = "bounded_by { ",
        .bound_box = "box { ",
        .bound_close = "} }",
        .range_labels = {"// x", "// y", "// z"},
        .refused = povray_refused,
    },
    {
        .header_label = "Vivid 2.0",
        .message_label = "Vivid ",
        .header_note = {},
        .header_lists_scene_options = false,
        .name_open = "#define ",
        .name_close = " \\ ",
        .open_line = "",
        .texture_open = "",
        .texture_close = "",
        .sum_joiner = "",
        .declare_open = "#define ",
        .declare_assign = " (",
        .primitive_texture_open = "",
        .primitive_texture_close = " ",
        .cone_open = "",
        .loose_cone_open = "",
        // No bounding object; Vivid's y axis is up, and the range comments
        // name the axes so.
        .bound_open = "",
        .bound_box = "",
        .bound_close = "",
        .range_labels = {"// x", "// z", "// y"},
        .refused = vivid_refused,
    },
    {
        .header_label = "PolyRay",
        .message_label = "Polyray ",
        .header_note = {"// If you are using a version of PolyRay prior to 1.4, you will need to",
                        "// delete these comment lines."},
        .header_lists_scene_options = false,
        .name_open = "define ",
        .name_close = "",
        .open_line = "object {",
        .texture_open = "",
        .texture_close = "",
        .sum_joiner = " +",
        .declare_open = "define ",
        .declare_assign = " (",
        .primitive_texture_open = "",
        .primitive_texture_close = " ",
        .cone_open = "object { cone ",
        .loose_cone_open = "object { cone ",
        .bound_open = "bounding_box ",
        .bound_box = "",
        .bound_close = "",
        .range_labels = {"// x", "// y", "// z"},
        .refused = polyray_refused,
    },
    {
        // No scene text: only the labels and the refused options are read.
        .header_label = "glTF",
        .message_label = "glTF ",
        .header_note = {},
        .header_lists_scene_options = false,
        .name_open = "",
        .name_close = "",
        .open_line = "",
        .texture_open = "",
        .texture_close = "",
        .sum_joiner = "",
        .declare_open = "",
        .declare_assign = "",
        .primitive_texture_open = "",
        .primitive_texture_close = "",
        .cone_open = "",
        .loose_cone_open = "",
        .bound_open = "",
        .bound_box = "",
        .bound_close = "",
        .range_labels = {},
        .refused = glb_refused,
    },
};

}  // namespace vorn
