#include "layouts/multi_layouts.h"

#include "layouts/cluster_walk.h"
#include "layouts/layout_lines.h"
#include "layouts/look_ahead.h"
#include "layouts/polyray_sum.h"
#include "scene/bounds_block.h"
#include "scene/dot_writer.h"
#include "scene/emit.h"
#include "scene/link_writer.h"

namespace vorn {

namespace {

// The primitives of a cluster carry their kind's texture unless the
// cluster groups them by kind (g), or only the one kind is written and the
// whole object takes it (so, co); the placed sphere forms and the verbose
// link keep theirs even in a group. Both targets carry the editable
// transforms on every primitive.
struct MultiPlaces {
    Place sphere;
    Place link;
    Place pair_link;  // the link of a two-dot cluster grouped by kind
};

MultiPlaces multi_places(const Options& o) {
    MultiPlaces p;
    const bool placed = o.sphere_form != SphereForm::basic;
    p.sphere.texture = o.sphere_texture_name.has_value() && !o.spheres_only && (placed || !o.group_by_type);
    const bool own_link_texture = !o.quadric_cones && o.cone_verbose;
    p.link.texture = o.cone_texture_name.has_value() && (own_link_texture || (!o.group_by_type && !o.cones_only));
    p.link.kind_union = o.group_by_type;
    p.sphere.transforms = p.link.transforms = o.pre_scalars;
    p.pair_link = p.link;
    // Beside the spheres' sub-union it stands for the links' own.
    p.pair_link.texture = o.cone_texture_name.has_value();
    return p;
}

// Every sphere and link of a chain in file order, each as the caller
// places it; `more_after_link` tells whether a link has a member after it.
template <typename SpherePlace, typename LinkPlace>
void write_chain(LayoutWalk& walk, SpherePlace&& sphere_place, LinkPlace&& link_place) {
    const DotRecord& previous = walk.state.previous;
    const Options& o = walk.options;
    if (!o.cones_only) walk.dot(previous, sphere_place(true));
    if (!o.spheres_only) walk.link(previous, walk.state.second, link_place());
    walk_chain(walk, [&](const DotRecord& from, const DotRecord& to) {
        if (!o.cones_only) walk.dot(from, sphere_place(true));
        if (!o.spheres_only) walk.link(from, to, link_place());
    });
    if (!o.cones_only) walk.dot(previous, sphere_place(false));
}

// A chain grouped by kind: its spheres, then (read again from the mark)
// its links, each part between `open` and `close`.
template <typename Open, typename CloseSpheres, typename CloseLinks, typename SpherePlace, typename LinkPlace>
void write_grouped_chain(LayoutWalk& walk, Open&& open, CloseSpheres&& close_spheres, CloseLinks&& close_links,
                         SpherePlace&& sphere_place, LinkPlace&& link_place) {
    const DotRecord& previous = walk.state.previous;
    const ChainMark mark = mark_chain(walk);
    open();
    walk.dot(previous, sphere_place(true));
    walk_chain(walk, [&](const DotRecord& from, const DotRecord&) {
        walk.dot(from, sphere_place(true));
    });
    walk.dot(previous, sphere_place(false));
    close_spheres();

    return_to_chain(walk, mark);
    open();
    walk.link(previous, walk.state.second, link_place());
    walk_chain(walk, [&](const DotRecord& from, const DotRecord& to) {
        walk.link(from, to, link_place());
    });
    close_links();
}

}  // namespace

// The clusters of POV-Ray and PolyRay have the same structure: per
// cluster a union (POV-Ray) or object (PolyRay) holding a pair (one link),
// a chain, or with g a spheres part and a links part. The words differ,
// and PolyRay joins the members of every object into a sum.
void write_multi(LayoutWalk& walk) {
    const Options& opt = walk.options;
    const Dialect& words = dialect_of(opt.target);
    const bool bounded = opt.bounded;
    const MultiPlaces places = multi_places(opt);
    int o = 0;
    if (opt.object_name.has_value()) {
        write_object_name_line(walk);
        o = 1;
    }
    emit_line_indented(walk.text(), o, words.cluster_open_line);
    const Place sphere = places.sphere.at(o + 2);
    const Place link = places.link.at(o + 2);
    const Place grouped_sphere = places.sphere.at(o + 3);
    const Place grouped_link = places.link.at(o + 3);

    // A cluster needs nothing from the ones before it: the clusters can be
    // walked in pieces.
    const ClusterPiece piece([&opt, &words, places, o, sphere, link, grouped_sphere,
                              grouped_link](LayoutWalk& walk) {
        DotRecord& previous = walk.state.previous;
        DotRecord& second = walk.state.second;
        SceneWriter& text = walk.text();
        const auto more = [](bool follows) { return [follows] { return follows; }; };
        const ClusterShape shape = begin_cluster(walk);
        if (shape == ClusterShape::pair && opt.cones_only) {
            // The lone link is itself a member of the outer object.
            walk.link(previous, second, summed(walk, places.link.at(o + 1), [&] { return peek_any_dot(walk); }));
            return shape;
        }
        emit_line_indented(text, o + 1, words.cluster_open_line);
        if (shape == ClusterShape::pair) {
            if (opt.group_by_type) {
                emit_line_indented(text, o + 2, words.cluster_open_line);
                walk.dot(previous, summed(walk, grouped_sphere, more(true)));
                walk.dot(second, grouped_sphere);
                if (opt.sphere_texture_name.has_value()) write_texture_line(walk, o + 3, *opt.sphere_texture_name);
                emit_line_indented(text, o + 2, "}");
                // The link follows the spheres part in the cluster's object.
                if (words.members_summed) emit_line(text, words.sum_joiner);
                walk.link(previous, second, places.pair_link.at(o + 2));
            } else {
                walk.dot(previous, summed(walk, sphere, more(true)));
                if (!opt.spheres_only) walk.link(previous, second, summed(walk, link, more(true)));
                walk.dot(second, sphere);
            }
        } else if (opt.group_by_type) {
            write_grouped_chain(
                walk, [&] { emit_line_indented(text, o + 2, words.cluster_open_line); },
                [&] {
                    if (sphere_texture_on_union(opt)) write_texture_line(walk, o + 3, *opt.sphere_texture_name);
                    emit_line_indented(text, o + 2, "}", words.member_joiner);
                },
                [&] {
                    if (cone_texture_on_union(opt)) write_texture_line(walk, o + 3, *opt.cone_texture_name);
                    emit_line_indented(text, o + 2, "}");
                },
                [&](bool follows) { return summed(walk, grouped_sphere, more(follows)); },
                [&] { return summed(walk, grouped_link, [&] { return peek_in_cluster(walk); }); });
        } else {
            // Every sphere but the last is followed by a link or a sphere;
            // a link is followed by a sphere unless only links are written.
            write_chain(
                walk, [&](bool follows) { return summed(walk, sphere, more(follows)); },
                [&] { return summed(walk, link, [&] { return !opt.cones_only || peek_in_cluster(walk); }); });
        }
        emit_line_indented(text, o + 2, words.cluster_comment);
        if (opt.bounded) write_bounds(text, BoundsScope::cluster, o + 2, walk.state.extents);
        emit_indented(text, o + 1, "}");
        if (words.members_summed && peek_any_dot(walk)) emit(text, words.member_joiner);
        emit_line(text);
        return shape;
    });
    walk_clusters(piece, walk);

    if (const std::string* texture = whole_object_texture(opt)) write_texture_line(walk, o + 1, *texture);
    if (bounded) write_bounds(walk.text(), BoundsScope::overall, o + 1, walk.state.extents);
    emit_line_indented(walk.text(), o, "}");
}

}  // namespace vorn
