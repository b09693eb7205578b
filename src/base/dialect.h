#pragma once

#include <array>
#include <string_view>

#include "base/options.h"
#include "base/short_word.h"

namespace vorn {

// The words and syntax of one target, kept as data so that the writers
// shared by the targets do not branch on the target. What differs in
// structure (Vivid's macro lines, and where POV-Ray and PolyRay put what
// closes an object) stays in each target's own writers.
struct Dialect {
    // What the header's "Raytracer:" line and the refusal of an option
    // call it.
    std::string_view header_label;
    std::string_view message_label;
    // A note under the header's title, or empty.
    std::array<std::string_view, 2> header_note;
    // The header lists the bounding, sphere type, cone type and sc options.
    bool header_lists_scene_options;

    // "<name_open><name><name_close>" names the object.
    std::string_view name_open;
    std::string_view name_close;
    // The line that opens an object of several primitives; in the layout
    // of one object a cluster (m), every object's.
    std::string_view open_line;
    std::string_view cluster_open_line;
    // The placeholder comment that ends a bounded cluster (every cluster of
    // the layout of one object a cluster); at a cluster break of an object of
    // links alone (co, g), where PolyRay has always written POV-Ray's.
    std::string_view cluster_comment;
    std::string_view links_break_comment;
    // What closes a bounded cluster's object where the next one opens: in
    // the single object, and in an object of one kind (so, co, g).
    std::string_view cluster_break_close;
    std::string_view kind_cluster_break_close;
    // An object is a sum whose members are joined: a primitive by
    // sum_joiner, an object inside it by member_joiner after its brace.
    bool members_summed;
    std::string_view member_joiner;
    // The editable transforms (sc) go on every primitive, not once on the
    // union around them.
    bool transforms_on_primitives;
    // A texture line: "<texture_open><name><texture_close>".
    std::string_view texture_open;
    std::string_view texture_close;
    // What joins the members of a sum ("" where objects need none).
    ShortWord sum_joiner;
    // A declaration: "<declare_open><name><declare_assign><value>)".
    std::string_view declare_open;
    std::string_view declare_assign;
    // A texture inside a primitive: "<open><name><close>".
    ShortWord primitive_texture_open;
    ShortWord primitive_texture_close;
    // Vivid writes every primitive as a line of a macro, in a structure of
    // its own; the others write each as a braced object, from the words
    // below.
    bool macro_lines;
    // A braced sphere: "<sphere_open><centre>, <radius> ... <sphere_close>";
    // placed (sv, sv1, sv2) "<placed_sphere_open>scale <radius>...". The
    // quadric sphere is the declared Dot, "object { Dot ...", for both.
    ShortWord sphere_open;
    std::string_view placed_sphere_open;
    ShortWord sphere_close;
    // A radius that scales: "r " or, per axis, "< r, r, r > ".
    bool scale_per_axis;
    // How a braced link opens: in a union of links alone (g), and
    // elsewhere, where POV-Ray has always written one space more.
    ShortWord cone_open;
    ShortWord loose_cone_open;
    // The screen's ticks a sphere takes.
    int sphere_ticks;

    // The bounding object: "<bound_open>[<bound_box>]... <bound_close>";
    // no bound_open: the target has none and only the range comments are
    // written.
    std::string_view bound_open;
    std::string_view bound_box;
    std::string_view bound_close;
    // The range comments, in the order x, y, z of the dots.
    std::array<std::string_view, 3> range_labels;

};

// One row a target, in the order of Target.
extern const Dialect dialect_table[4];

// The row of the dialect table for a target.
inline const Dialect& dialect_of(Target target) { return dialect_table[static_cast<int>(target)]; }

}  // namespace vorn
