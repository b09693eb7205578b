#include "layouts/single_layouts.h"

#include "base/dialect.h"
#include "input/dot_reader.h"
#include "layouts/cluster_bounds.h"
#include "layouts/layout_lines.h"
#include "layouts/polyray_sum.h"
#include "layouts/rest_pieces.h"
#include "layouts/rest_walk.h"
#include "scene/bounds_block.h"
#include "scene/dot_writer.h"
#include "scene/emit.h"
#include "scene/link_writer.h"

namespace vorn {

namespace {

// Every sphere and link of the single object carries its own kind's
// texture, and the editable transforms where the dialect puts them on
// every primitive.
struct SinglePlaces {
    Place sphere;
    Place link;
};

SinglePlaces single_places(const Options& o, const Dialect& words, int depth) {
    SinglePlaces p;
    p.sphere.depth = p.link.depth = depth;
    p.sphere.texture = o.sphere_texture_name.has_value();
    p.link.texture = o.cone_texture_name.has_value();
    p.sphere.transforms = p.link.transforms = words.transforms_on_primitives && o.pre_scalars;
    return p;
}

// The depths of the single object: its brace, its members (with bounding,
// its clusters' objects) and a cluster's members; and whether there is an
// object around the clusters' at all.
struct SingleDepths {
    int outer;
    int member;
    int cluster;
    bool outer_object;
};

// The transforms written once for the whole object (sc), unless the
// dialect puts them on every primitive, and the general texture.
void finish_object(LayoutWalk& walk, const Dialect& words, int depth) {
    if (!words.transforms_on_primitives && walk.options.pre_scalars) write_union_transforms(walk, depth);
    if (walk.options.texture_name.has_value()) write_texture_line(walk, depth, *walk.options.texture_name);
}

// What closes the bounded single object after its last dot, the last
// cluster's object still open and option c's closing link not yet
// written. Here the targets differ in structure, so each has its own.
using BoundedEnd = void (*)(LayoutWalk& walk, const SingleDepths& at, const Place& link, const DotRecord& first_dot);

// POV-Ray: the closing link spans clusters, so it stands in the outer
// union; without one it goes into the one cluster's union, which then
// holds what the outer union would.
void end_bounded_unions(LayoutWalk& walk, const SingleDepths& at, const Place& link, const DotRecord& first_dot) {
    const Dialect& words = dialect_of(walk.options.target);
    const DotRecord& previous = walk.state.previous;
    Extents& extents = walk.state.extents;
    add_dot_to_extents(previous, extents);
    if (!at.outer_object) {
        if (walk.options.connect_ends) walk.link(previous, first_dot, link);
        write_bounds(walk.text(), BoundsScope::cluster, at.cluster, extents);
        finish_object(walk, words, at.cluster);
        emit_line_indented(walk.text(), at.member, "}");
        return;
    }
    write_bounds(walk.text(), BoundsScope::cluster, at.cluster, extents);
    emit_line_indented(walk.text(), at.member, "}");
    if (walk.options.connect_ends) walk.link(previous, first_dot, link.at(at.member));
    write_bounds(walk.text(), BoundsScope::overall, at.member, extents);
    finish_object(walk, words, at.member);
    emit_line_indented(walk.text(), at.outer, "}");
}

// PolyRay: the closing link stands in the last cluster's object, so that
// object's box must reach back to the first dot too; the general texture
// comes before the overall bounds.
void end_bounded_sums(LayoutWalk& walk, const SingleDepths& at, const Place& link, const DotRecord& first_dot) {
    const DotRecord& previous = walk.state.previous;
    Extents& extents = walk.state.extents;
    if (walk.options.connect_ends) {
        walk.link(previous, first_dot, link);
        add_dot_to_extents(first_dot, extents);
    }
    add_dot_to_extents(previous, extents);
    write_bounds(walk.text(), BoundsScope::cluster, at.cluster, extents);
    emit_line_indented(walk.text(), at.member, "}");
    if (walk.options.texture_name.has_value()) write_texture_line(walk, at.member, *walk.options.texture_name);
    write_bounds(walk.text(), BoundsScope::overall, at.member, extents);
    emit_line_indented(walk.text(), at.outer, "}");
}

// The single object: every sphere and link in file order, with bounding in
// an object a cluster.
void write_single_object(LayoutWalk& walk, bool outer_object, BoundedEnd bounded_end) {
    const Dialect& words = dialect_of(walk.options.target);
    DotRecord& previous = walk.state.previous;
    DotRecord& second = walk.state.second;
    Extents& extents = walk.state.extents;
    const DotRecord first_dot = previous;
    LineKind status = LineKind::comment;
    const bool bounded = walk.options.bounded;
    const bool summed = words.members_summed;
    int outer_depth = 0;
    if (walk.options.object_name.has_value()) {
        write_object_name_line(walk);
        outer_depth = 1;
    }
    if (outer_object) {
        write_open_line(walk, outer_depth);
    } else {
        outer_depth = outer_depth - 1;
    }
    const SingleDepths at{outer_depth, outer_depth + 1, outer_depth + 2, outer_object};
    const SinglePlaces places = single_places(walk.options, words, bounded ? at.cluster : at.member);
    const Place& sphere = places.sphere;
    const Place& link = places.link;
    skip_non_data(walk.source, status, second);

    // In a sum the link after a sphere and the sphere after a link are
    // always followed by another member; only the later sphere needs a look.
    const Place sphere_followed = sphere.joined(summed);
    const Place link_followed = link.joined(summed);
    const auto write_pair_end = [&] {
        walk.link(previous, second, link_followed);
        if (summed) {
            walk.dot(second, sphere.joined(single_sphere_joined(walk, bounded)));
        } else {
            walk.dot(second, sphere);
        }
        previous = second;
    };

    if (!bounded) {
        walk.dot(previous, sphere_followed);
        write_pair_end();
        // Each link and sphere needs only the dot before it (a sum's joiner
        // looks ahead): the rest can be walked in pieces.
        RestStep step{previous, second, LineKind::comment};
        const RestPieceOf piece(
            [link_followed, sphere, summed](LayoutWalk& w, RestStep& at) {
                w.link(at.previous, at.dot, link_followed);
                w.dot(at.dot, summed ? sphere.joined(single_sphere_joined(w, false)) : sphere);
                at.previous = at.dot;
            },
            [](LayoutWalk& w, RestStep&, bool) { emit_line(w.text()); });
        walk_rest_in_pieces(piece, walk, step);
        previous = step.previous;
        second = step.dot;
        if (walk.options.connect_ends) walk.link(previous, first_dot, link);
        finish_object(walk, words, at.member);
        emit_line_indented(walk.text(), at.outer, "}");
        return;
    }

    write_open_line(walk, at.member);
    add_dot_to_extents(second, extents);
    walk.dot(previous, sphere_followed);
    write_pair_end();
    // A cluster's object needs the cluster's extents, which begin afresh
    // from the link across its break: the rest can be walked in pieces
    // that begin where a cluster does.
    RestStep step{previous, second, LineKind::comment, extents};
    const RestPieceOf piece(
        [link_followed, sphere, summed](LayoutWalk& w, RestStep& on) {
            add_dot_to_extents(on.dot, on.extents);
            w.link(on.previous, on.dot, link_followed);
            w.dot(on.dot, summed ? sphere.joined(single_sphere_joined(w, true)) : sphere);
            on.previous = on.dot;
        },
        [at, &words](LayoutWalk& w, RestStep& on, bool more) {
            if (!more) return;
            add_dot_to_extents(on.previous, on.extents);
            end_bounded_cluster(w, words.cluster_comment, at.cluster, on.extents);
            emit_line_indented(w.text(), at.member, words.cluster_break_close);
            write_open_line(w, at.member);
            start_cluster_with_link(on.extents, on.previous, on.dot);
        },
        NoRestStep{}, RestCut::at_cluster_start,
        [](RestStep& on) { start_cluster_with_link(on.extents, on.previous, on.dot); });
    walk_rest_in_pieces(piece, walk, step);
    previous = step.previous;
    second = step.dot;
    extents = step.extents;
    bounded_end(walk, at, link, first_dot);
}

}  // namespace

void write_single_povray(LayoutWalk& walk) {
    // A bounded file of one cluster needs no outer union: the cluster's own
    // union takes the object's place.
    const bool outer_union = !walk.options.bounded || walk.survey.union_count + walk.survey.single_count > 1;
    write_single_object(walk, outer_union, end_bounded_unions);
}

void write_single_polyray(LayoutWalk& walk) { write_single_object(walk, true, end_bounded_sums); }

}  // namespace vorn
