#include "layouts/vivid_layouts.h"

#include "input/dot_reader.h"
#include "layouts/cluster_walk.h"
#include "layouts/layout_lines.h"
#include "layouts/rest_pieces.h"
#include "layouts/vivid_last_line.h"
#include "scene/bounds_block.h"
#include "scene/emit.h"

namespace vorn {

namespace {

// A texture line of the multi-cluster writer: inside the macro it ends with
// " \ ", trailing space included, like the "#define" line.
void multi_texture_line(LayoutWalk& walk, const std::string& name) {
    emit_indented(walk.text(), vivid_depth(walk), name);
    if (walk.options.object_name.has_value()) emit(walk.text(), " \\ ");
    emit_line(walk.text());
}

// Inside the named macro a texture line of the other layouts is indented
// and continued.
void write_vivid_texture_line(LayoutWalk& walk, const std::string& name) {
    if (walk.options.object_name.has_value()) {
        emit_line_indented(walk.text(), 1, name, " \\");
    } else {
        emit_line(walk.text(), name);
    }
}

// Which Vivid primitives carry their kind's texture: in the single object
// all; among spheres alone (so, or the first half of g) only the placed
// forms, the texture line before them serving the basic ones; among links
// alone all with co, only verbose ones as the second half of g; in a
// cluster (m) all but the basic ones grouped by kind or standing for the
// whole object (so, co).
Place single_sphere(const Options& o) { return Place{0, Join::none, o.sphere_texture_name.has_value()}; }
Place single_link(const Options& o) { return Place{0, Join::none, o.cone_texture_name.has_value()}; }
Place kind_sphere(const Options& o) {
    return Place{0, Join::none, o.sphere_texture_name.has_value() && o.sphere_form != SphereForm::basic};
}
Place kind_link(const Options& o) {
    return Place{0, Join::none, o.cone_texture_name.has_value() && (o.cone_verbose || !o.group_by_type)};
}
Place cluster_sphere(const Options& o) {
    const bool basic = o.sphere_form == SphereForm::basic;
    return Place{0, Join::none, o.sphere_texture_name.has_value() && (!basic || (!o.spheres_only && !o.group_by_type))};
}
Place cluster_link(const Options& o) {
    return Place{0, Join::none, o.cone_texture_name.has_value() && (o.cone_verbose || !o.cones_only)};
}

// A Vivid walk over the rest of the input, line by line, from `step` on to
// the end or to the cut at `stop` (see walk_rest_until): `on_dot(walk,
// step)` for every dot, the step's dot, which it makes the previous one.
// Vivid's bounds are the overall ones alone, which pieces join.
// The last line's look-ahead reads on from where the walk stands.
template <typename OnDot>
class VividPiece final : public RestPiece {
public:
    explicit VividPiece(OnDot on_dot) : on_dot_(on_dot) {}
    void walk(LayoutWalk& walk, RestStep& step, std::uint64_t stop) const override {
        bool cut_here = step.previous.offset >= stop;
        for (;;) {
            if (step.status == LineKind::data) {
                if (cut_here && step.dot.offset >= stop) return;
                on_dot_(walk, step);
                step.previous = step.dot;
                cut_here = step.dot.offset >= stop;
            } else if (step.status == LineKind::blank) {
                cut_here = false;
            } else if (step.status == LineKind::end_of_input) {
                return;
            }
            step.status = read_dot_line(walk.source, step.dot);
        }
    }

private:
    OnDot on_dot_;
};

void write_single_object_vivid(LayoutWalk& walk) {
    DotRecord& previous = walk.state.previous;
    DotRecord& second = walk.state.second;
    Extents& extents = walk.state.extents;
    const DotRecord first_dot = previous;
    const bool bounded = walk.options.bounded;
    const Place sphere = single_sphere(walk.options);
    const Place link = single_link(walk.options);

    write_vivid_dot(walk, previous, sphere, false);
    // Each link and sphere needs only the dot before it (the last line's
    // look ahead reads on from where it stands): the rest can be walked in
    // pieces.
    RestStep step{previous, second, LineKind::comment, extents};
    const VividPiece piece([sphere, link, bounded](LayoutWalk& w, RestStep& at) {
        if (bounded) add_dot_to_extents(at.dot, at.extents);
        write_vivid_link(w, at.previous, at.dot, link, false);
        write_vivid_dot(w, at.dot, sphere, no_dot_follows(w) && !w.options.connect_ends);
    });
    walk_rest_in_pieces(piece, walk, step);
    previous = step.previous;
    second = step.dot;
    extents = step.extents;
    if (walk.options.connect_ends) write_vivid_link(walk, second, first_dot, link, true);
    if (bounded) write_bounds(walk.text(), BoundsScope::overall, vivid_depth(walk), extents);
}

void write_spheres_vivid(LayoutWalk& walk, bool last) {
    DotRecord& previous = walk.state.previous;
    Extents& extents = walk.state.extents;
    const bool bounded = walk.options.bounded;
    const Place sphere = kind_sphere(walk.options);

    write_vivid_dot(walk, previous, sphere, false);
    // Each sphere stands alone: the rest can be walked in pieces.
    RestStep step{previous, previous, LineKind::comment, extents};
    const VividPiece piece([sphere, last, bounded](LayoutWalk& w, RestStep& at) {
        if (bounded) add_dot_to_extents(at.dot, at.extents);
        write_vivid_dot(w, at.dot, sphere, last && no_dot_follows(w));
    });
    walk_rest_in_pieces(piece, walk, step);
    previous = step.dot;
    extents = step.extents;
    // When cones follow, the range comments come after them: here they would
    // stand inside the macro and end it early.
    if (bounded && last) write_bounds(walk.text(), BoundsScope::overall, vivid_depth(walk), extents);
}

void write_cones_vivid(LayoutWalk& walk) {
    DotRecord& previous = walk.state.previous;
    DotRecord& second = walk.state.second;
    Extents& extents = walk.state.extents;
    const DotRecord first_dot = previous;
    const bool bounded = walk.options.bounded;
    const Place link = kind_link(walk.options);
    LineKind kind = LineKind::comment;

    read_next_dot(walk.source, kind, second);
    write_vivid_link(walk, previous, second, link, no_dot_follows(walk) && !walk.options.connect_ends);
    previous = second;
    // Each link needs only the dot before it: the rest can be walked in
    // pieces.
    RestStep step{previous, second, LineKind::comment, extents};
    const VividPiece piece([link, bounded](LayoutWalk& w, RestStep& at) {
        if (bounded) add_dot_to_extents(at.previous, at.extents);
        write_vivid_link(w, at.previous, at.dot, link, no_dot_follows(w) && !w.options.connect_ends);
    });
    walk_rest_in_pieces(piece, walk, step);
    previous = step.previous;
    second = step.dot;
    extents = step.extents;
    if (bounded) add_dot_to_extents(previous, extents);
    if (walk.options.connect_ends) write_vivid_link(walk, second, first_dot, link, true);
    if (bounded) write_bounds(walk.text(), BoundsScope::overall, vivid_depth(walk), extents);
}

}  // namespace

// The name line and the general texture line open every layout but m.
void open_vivid_object(LayoutWalk& walk) {
    if (walk.options.object_name.has_value()) write_object_name_line(walk);
    if (walk.options.texture_name.has_value()) write_vivid_texture_line(walk, *walk.options.texture_name);
}

// The texture line of a kind's run of primitives, for the forms that do
// not carry it themselves.
bool vivid_sphere_line(const Options& o) {
    return o.sphere_texture_name.has_value() && o.sphere_form != SphereForm::verbose;
}
bool vivid_cone_line(const Options& o) { return o.cone_texture_name.has_value() && !o.cone_verbose; }

void write_single_vivid(LayoutWalk& walk) {
    open_vivid_object(walk);
    write_single_object_vivid(walk);
}

void write_spheres_only_vivid(LayoutWalk& walk) {
    open_vivid_object(walk);
    if (vivid_sphere_line(walk.options)) write_vivid_texture_line(walk, *walk.options.sphere_texture_name);
    write_spheres_vivid(walk, true);
}

void write_cones_only_vivid(LayoutWalk& walk) {
    open_vivid_object(walk);
    write_cones_vivid(walk);
}

void write_grouped_vivid(LayoutWalk& walk) {
    DotRecord& previous = walk.state.previous;
    open_vivid_object(walk);
    if (vivid_sphere_line(walk.options)) write_vivid_texture_line(walk, *walk.options.sphere_texture_name);
    write_spheres_vivid(walk, false);
    if (vivid_cone_line(walk.options)) write_vivid_texture_line(walk, *walk.options.cone_texture_name);
    walk.source.rewind();
    LineKind kind = LineKind::comment;
    read_next_dot(walk.source, kind, previous);
    write_cones_vivid(walk);
}

void write_multi_vivid(LayoutWalk& walk) {
    const bool bounded = walk.options.bounded;
    const int d = vivid_depth(walk);
    const Place sphere = cluster_sphere(walk.options);
    const Place link = cluster_link(walk.options);
    if (walk.options.object_name.has_value()) write_object_name_line(walk);
    if (const std::string* texture = whole_object_texture(walk.options)) multi_texture_line(walk, *texture);

    // Only the primitive that closes a cluster can be the scene's last line,
    // and it is when no dot follows it anywhere: so only for those is the
    // rest of the file looked at. Inside a chain of links that primitive is
    // not known until the look-ahead answers, so every further link asks.
    // A cluster needs nothing from the ones before it: the clusters can be
    // walked in pieces.
    const ClusterPiece piece([d, sphere, link](LayoutWalk& walk) {
        DotRecord& previous = walk.state.previous;
        DotRecord& second = walk.state.second;
        const ClusterShape shape = begin_cluster(walk);
        if (shape == ClusterShape::pair) {
            if (walk.options.cones_only) {
                write_vivid_link(walk, previous, second, link, no_dot_follows(walk));
            } else if (walk.options.group_by_type) {
                if (walk.options.sphere_texture_name.has_value()) {
                    write_indent(walk.text(), d);
                    multi_texture_line(walk, *walk.options.sphere_texture_name);
                }
                write_vivid_dot(walk, previous, sphere, false);
                write_vivid_dot(walk, second, sphere, false);
                write_vivid_link(walk, previous, second, link, no_dot_follows(walk));
            } else {
                write_vivid_dot(walk, previous, sphere, false);
                if (!walk.options.spheres_only) write_vivid_link(walk, previous, second, link, false);
                write_vivid_dot(walk, second, sphere, no_dot_follows(walk));
            }
        } else if (walk.options.group_by_type) {
            const ChainMark mark = mark_chain(walk);
            if (walk.options.sphere_texture_name) multi_texture_line(walk, *walk.options.sphere_texture_name);
            write_vivid_dot(walk, previous, sphere, false);
            walk_chain(walk, [&](const DotRecord& from, const DotRecord&) {
                write_vivid_dot(walk, from, sphere, false);
            });
            write_vivid_dot(walk, previous, sphere, false);

            return_to_chain(walk, mark);
            if (walk.options.cone_texture_name.has_value()) multi_texture_line(walk, *walk.options.cone_texture_name);
            write_vivid_link(walk, previous, second, link, false);
            walk_chain(walk, [&](const DotRecord& from, const DotRecord& to) {
                write_vivid_link(walk, from, to, link, no_dot_follows(walk));
            });
        } else {
            if (!walk.options.cones_only) write_vivid_dot(walk, previous, sphere, false);
            if (!walk.options.spheres_only) write_vivid_link(walk, previous, second, link, false);
            walk_chain(walk, [&](const DotRecord& from, const DotRecord& to) {
                if (!walk.options.cones_only) write_vivid_dot(walk, from, sphere, false);
                if (!walk.options.spheres_only)
                    write_vivid_link(walk, from, to, link, walk.options.cones_only && no_dot_follows(walk));
            });
            if (!walk.options.cones_only) write_vivid_dot(walk, previous, sphere, no_dot_follows(walk));
        }
        return shape;
    });
    walk_clusters(piece, walk);

    if (bounded) write_bounds(walk.text(), BoundsScope::overall, d, walk.state.extents);
}

}  // namespace vorn
