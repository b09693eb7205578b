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
void finish_povray_object(RunContext& ctx, int depth) {
    if (ctx.options.pre_scalars) write_union_transforms(ctx, depth);
    if (ctx.options.texture_named) write_texture_line(ctx, depth, ctx.options.texture_name);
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

void write_single_povray(RunContext& ctx, DotRecord& current_dot, DotRecord& second_dot, Extents& extents) {
    const DotRecord first_dot = current_dot;
    LineKind status = LineKind::comment_line;
    const bool bounded = ctx.options.bounded;
    int o = 0;
    if (ctx.options.object_named) {
        write_object_name_line(ctx);
        o = 1;
    }
    const SinglePlaces places = single_places(ctx.options, false);

    // A bounded file of one cluster needs no outer union: the cluster's own
    // union takes the object's place.
    const bool outer_union = !bounded || ctx.survey.union_count + ctx.survey.single_count > 1;
    if (outer_union) {
        write_open_line(ctx, o);
    } else {
        o = o - 1;
    }
    const int m = o + 1;
    const int c = o + 2;
    const Place sphere_m = places.sphere.at(m);
    const Place sphere_c = places.sphere.at(c);
    const Place link_m = places.link.at(m);
    const Place link_c = places.link.at(c);
    skip_non_data(ctx.input, status, second_dot);

    if (!bounded) {
        write_dot(ctx.scene, current_dot, sphere_m);
        write_link(ctx.scene, current_dot, second_dot, link_m);
        write_dot(ctx.scene, second_dot, sphere_m);
        current_dot = second_dot;
        status = LineKind::comment_line;
        walk_rest_of_input(
            ctx, status, second_dot,
            [&] {
                write_link(ctx.scene, current_dot, second_dot, link_m);
                write_dot(ctx.scene, second_dot, sphere_m);
                current_dot = second_dot;
            },
            [&](bool) { emit_line(ctx.scene); });
        if (ctx.options.connect_ends) write_link(ctx.scene, current_dot, first_dot, link_m);
        finish_povray_object(ctx, m);
        emit_line_indented(ctx.scene, o, "}");
        return;
    }

    write_open_line(ctx, m);
    add_dot_to_extents(second_dot, extents);
    write_dot(ctx.scene, current_dot, sphere_c);
    write_link(ctx.scene, current_dot, second_dot, link_c);
    write_dot(ctx.scene, second_dot, sphere_c);
    current_dot = second_dot;
    status = LineKind::comment_line;
    walk_rest_of_input(
        ctx, status, second_dot,
        [&] {
            add_dot_to_extents(second_dot, extents);
            write_link(ctx.scene, current_dot, second_dot, link_c);
            write_dot(ctx.scene, second_dot, sphere_c);
            current_dot = second_dot;
        },
        [&](bool more) {
            if (!more) return;
            add_dot_to_extents(current_dot, extents);
            end_bounded_cluster(ctx, "// texture { dummy_subtexture }", c, extents);
            emit_line_indented(ctx.scene, m, "}");
            write_open_line(ctx, m);
            start_cluster_with_link(extents, current_dot, second_dot);
        });
    add_dot_to_extents(current_dot, extents);

    if (!outer_union) {
        if (ctx.options.connect_ends) write_link(ctx.scene, current_dot, first_dot, link_c);
        write_bounds(ctx.scene, BoundsScope::scope_cluster, c, extents);
        finish_povray_object(ctx, c);
        emit_line_indented(ctx.scene, m, "}");
        return;
    }
    write_bounds(ctx.scene, BoundsScope::scope_cluster, c, extents);
    emit_line_indented(ctx.scene, m, "}");
    // The closing link spans clusters, so it stands in the outer union.
    if (ctx.options.connect_ends) write_link(ctx.scene, current_dot, first_dot, link_m);
    write_bounds(ctx.scene, BoundsScope::scope_overall, m, extents);
    finish_povray_object(ctx, m);
    emit_line_indented(ctx.scene, o, "}");
}

void write_single_polyray(RunContext& ctx, DotRecord& current_dot, DotRecord& second_dot, Extents& extents) {
    const DotRecord first_dot = current_dot;
    LineKind status = LineKind::comment_line;
    const bool bounded = ctx.options.bounded;
    int o = 0;
    if (ctx.options.object_named) {
        write_object_name_line(ctx);
        o = 1;
    }
    const int m = o + 1;
    const int c = o + 2;
    const SinglePlaces places = single_places(ctx.options, true);
    write_open_line(ctx, o);
    skip_non_data(ctx.input, status, second_dot);

    // The link after a sphere and the sphere after a link are always
    // followed by another member; only the later sphere needs a look.
    const int depth = bounded ? c : m;
    const Place sphere = places.sphere.at(depth);
    const Place link = places.link.at(depth);
    const auto write_pair_end = [&] {
        write_link(ctx.scene, current_dot, second_dot, link.joined(true));
        write_dot(ctx.scene, second_dot, sphere.joined(single_sphere_joined(ctx, bounded)));
        current_dot = second_dot;
    };

    if (!bounded) {
        write_dot(ctx.scene, current_dot, sphere.joined(true));
        write_pair_end();
        status = LineKind::comment_line;
        walk_rest_of_input(ctx, status, second_dot, write_pair_end, [&](bool) { emit_line(ctx.scene); });
        if (ctx.options.connect_ends) write_link(ctx.scene, current_dot, first_dot, link);
        if (ctx.options.texture_named) write_texture_line(ctx, m, ctx.options.texture_name);
        emit_line_indented(ctx.scene, o, "}");
        return;
    }

    write_open_line(ctx, m);
    add_dot_to_extents(second_dot, extents);
    write_dot(ctx.scene, current_dot, sphere.joined(true));
    write_pair_end();
    status = LineKind::comment_line;
    walk_rest_of_input(
        ctx, status, second_dot,
        [&] {
            add_dot_to_extents(second_dot, extents);
            write_pair_end();
        },
        [&](bool more) {
            if (!more) return;
            add_dot_to_extents(current_dot, extents);
            end_bounded_cluster(ctx, "// dummy_subtexture", c, extents);
            emit_line_indented(ctx.scene, m, "} +\n");
            write_open_line(ctx, m);
            start_cluster_with_link(extents, current_dot, second_dot);
        });
    if (ctx.options.connect_ends) {
        write_link(ctx.scene, current_dot, first_dot, link);
        // The closing link stands in the last cluster's object, so that
        // object's box must reach back to the first dot too.
        add_dot_to_extents(first_dot, extents);
    }
    add_dot_to_extents(current_dot, extents);
    write_bounds(ctx.scene, BoundsScope::scope_cluster, c, extents);
    emit_line_indented(ctx.scene, m, "}");
    if (ctx.options.texture_named) write_texture_line(ctx, m, ctx.options.texture_name);
    write_bounds(ctx.scene, BoundsScope::scope_overall, m, extents);
    emit_line_indented(ctx.scene, o, "}");
}

}  // namespace vorn
