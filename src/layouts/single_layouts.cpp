#include "layouts/single_layouts.h"

#include "input/dot_reader.h"
#include "layouts/cluster_bounds.h"
#include "layouts/layout_lines.h"
#include "layouts/polyray_sum.h"
#include "layouts/rest_walk.h"
#include "scene/bounds_block.h"
#include "scene/dot_writer.h"
#include "scene/emit.h"
#include "scene/link_writer.h"

namespace vorn {

namespace {

// The transforms (option sc) and the general texture that close the
// POV-Ray object, at the members' level.
void finish_povray_object(LayoutWalk& walk, int depth) {
    if (walk.options.pre_scalars) write_union_transforms(walk, depth);
    if (walk.options.texture_named) write_texture_line(walk, depth, walk.options.texture_name);
}

// Every sphere and link of the single object carries its own kind's
// texture. POV-Ray writes the editable transforms once on the object,
// PolyRay on every primitive.
struct SinglePlaces {
    Place sphere;
    Place link;
};

SinglePlaces single_places(const Options& o, bool transforms_on_primitives) {
    SinglePlaces p;
    p.sphere.texture = o.sphere_texture_named;
    p.link.texture = o.cone_texture_named;
    p.sphere.transforms = p.link.transforms = transforms_on_primitives && o.pre_scalars;
    return p;
}

}  // namespace

void write_single_povray(LayoutWalk& walk) {
    DotRecord& previous = walk.state.previous;
    DotRecord& second = walk.state.second;
    Extents& extents = walk.state.extents;
    const DotRecord first_dot = previous;
    LineKind status = LineKind::comment;
    const bool bounded = walk.options.bounded;
    int outer_depth = 0;
    if (walk.options.object_named) {
        write_object_name_line(walk);
        outer_depth = 1;
    }
    const SinglePlaces places = single_places(walk.options, false);

    // A bounded file of one cluster needs no outer union: the cluster's own
    // union takes the object's place.
    const bool outer_union = !bounded || walk.survey.union_count + walk.survey.single_count > 1;
    if (outer_union) {
        write_open_line(walk, outer_depth);
    } else {
        outer_depth = outer_depth - 1;
    }
    const int member_depth = outer_depth + 1;
    const int cluster_depth = outer_depth + 2;
    const Place sphere_m = places.sphere.at(member_depth);
    const Place sphere_c = places.sphere.at(cluster_depth);
    const Place link_m = places.link.at(member_depth);
    const Place link_c = places.link.at(cluster_depth);
    skip_non_data(walk.source, status, second);

    if (!bounded) {
        walk.dot(previous, sphere_m);
        walk.link(previous, second, link_m);
        walk.dot(second, sphere_m);
        previous = second;
        status = LineKind::comment;
        walk_rest_of_input(
            walk.source, status, second,
            [&] {
                walk.link(previous, second, link_m);
                walk.dot(second, sphere_m);
                previous = second;
            },
            [&](bool) { emit_line(walk.text()); });
        if (walk.options.connect_ends) walk.link(previous, first_dot, link_m);
        finish_povray_object(walk, member_depth);
        emit_line_indented(walk.text(), outer_depth, "}");
        return;
    }

    write_open_line(walk, member_depth);
    add_dot_to_extents(second, extents);
    walk.dot(previous, sphere_c);
    walk.link(previous, second, link_c);
    walk.dot(second, sphere_c);
    previous = second;
    status = LineKind::comment;
    walk_rest_of_input(
        walk.source, status, second,
        [&] {
            add_dot_to_extents(second, extents);
            walk.link(previous, second, link_c);
            walk.dot(second, sphere_c);
            previous = second;
        },
        [&](bool more) {
            if (!more) return;
            add_dot_to_extents(previous, extents);
            end_bounded_cluster(walk, "// texture { dummy_subtexture }", cluster_depth, extents);
            emit_line_indented(walk.text(), member_depth, "}");
            write_open_line(walk, member_depth);
            start_cluster_with_link(extents, previous, second);
        });
    add_dot_to_extents(previous, extents);

    if (!outer_union) {
        if (walk.options.connect_ends) walk.link(previous, first_dot, link_c);
        write_bounds(walk.text(), BoundsScope::cluster, cluster_depth, extents);
        finish_povray_object(walk, cluster_depth);
        emit_line_indented(walk.text(), member_depth, "}");
        return;
    }
    write_bounds(walk.text(), BoundsScope::cluster, cluster_depth, extents);
    emit_line_indented(walk.text(), member_depth, "}");
    // The closing link spans clusters, so it stands in the outer union.
    if (walk.options.connect_ends) walk.link(previous, first_dot, link_m);
    write_bounds(walk.text(), BoundsScope::overall, member_depth, extents);
    finish_povray_object(walk, member_depth);
    emit_line_indented(walk.text(), outer_depth, "}");
}

void write_single_polyray(LayoutWalk& walk) {
    DotRecord& previous = walk.state.previous;
    DotRecord& second = walk.state.second;
    Extents& extents = walk.state.extents;
    const DotRecord first_dot = previous;
    LineKind status = LineKind::comment;
    const bool bounded = walk.options.bounded;
    int outer_depth = 0;
    if (walk.options.object_named) {
        write_object_name_line(walk);
        outer_depth = 1;
    }
    const int member_depth = outer_depth + 1;
    const int cluster_depth = outer_depth + 2;
    const SinglePlaces places = single_places(walk.options, true);
    write_open_line(walk, outer_depth);
    skip_non_data(walk.source, status, second);

    // The link after a sphere and the sphere after a link are always
    // followed by another member; only the later sphere needs a look.
    const int depth = bounded ? cluster_depth : member_depth;
    const Place sphere = places.sphere.at(depth);
    const Place link = places.link.at(depth);
    const auto write_pair_end = [&] {
        walk.link(previous, second, link.joined(true));
        walk.dot(second, sphere.joined(single_sphere_joined(walk, bounded)));
        previous = second;
    };

    if (!bounded) {
        walk.dot(previous, sphere.joined(true));
        write_pair_end();
        status = LineKind::comment;
        walk_rest_of_input(walk.source, status, second, write_pair_end, [&](bool) { emit_line(walk.text()); });
        if (walk.options.connect_ends) walk.link(previous, first_dot, link);
        if (walk.options.texture_named) write_texture_line(walk, member_depth, walk.options.texture_name);
        emit_line_indented(walk.text(), outer_depth, "}");
        return;
    }

    write_open_line(walk, member_depth);
    add_dot_to_extents(second, extents);
    walk.dot(previous, sphere.joined(true));
    write_pair_end();
    status = LineKind::comment;
    walk_rest_of_input(
        walk.source, status, second,
        [&] {
            add_dot_to_extents(second, extents);
            write_pair_end();
        },
        [&](bool more) {
            if (!more) return;
            add_dot_to_extents(previous, extents);
            end_bounded_cluster(walk, "// dummy_subtexture", cluster_depth, extents);
            emit_line_indented(walk.text(), member_depth, "} +\n");
            write_open_line(walk, member_depth);
            start_cluster_with_link(extents, previous, second);
        });
    if (walk.options.connect_ends) {
        walk.link(previous, first_dot, link);
        // The closing link stands in the last cluster's object, so that
        // object's box must reach back to the first dot too.
        add_dot_to_extents(first_dot, extents);
    }
    add_dot_to_extents(previous, extents);
    write_bounds(walk.text(), BoundsScope::cluster, cluster_depth, extents);
    emit_line_indented(walk.text(), member_depth, "}");
    if (walk.options.texture_named) write_texture_line(walk, member_depth, walk.options.texture_name);
    write_bounds(walk.text(), BoundsScope::overall, member_depth, extents);
    emit_line_indented(walk.text(), outer_depth, "}");
}

}  // namespace vorn
