#include "layouts/vivid_layouts.h"

#include "input/dot_reader.h"
#include "layouts/cluster_walk.h"
#include "layouts/layout_lines.h"
#include "layouts/vivid_last_line.h"
#include "scene/bounds_block.h"
#include "scene/emit.h"

namespace vorn {

namespace {

// A texture line of the multi-cluster writer: inside the macro it ends with
// " \ ", trailing space included, like the "#define" line.
void multi_texture_line(RunContext& ctx, const std::string& name) {
    emit_indented(ctx.scene, vivid_depth(ctx), name);
    if (ctx.options.object_named) emit(ctx.scene, " \\ ");
    emit_line(ctx.scene);
}

// Inside the named macro a texture line of the other layouts is indented
// and continued.
void write_vivid_texture_line(RunContext& ctx, const std::string& name) {
    if (ctx.options.object_named) {
        emit_line_indented(ctx.scene, 1, name, " \\");
    } else {
        emit_line(ctx.scene, name);
    }
}

// Which Vivid primitives carry their kind's texture: in the single object
// all; among spheres alone (so, or the first half of g) only the placed
// forms, the texture line before them serving the basic ones; among links
// alone all with co, only verbose ones as the second half of g; in a
// cluster (m) all but the basic ones grouped by kind or standing for the
// whole object (so, co).
Place single_sphere(const Options& o) { return Place{0, Join::none, o.sphere_texture_named}; }
Place single_link(const Options& o) { return Place{0, Join::none, o.cone_texture_named}; }
Place kind_sphere(const Options& o) {
    return Place{0, Join::none, o.sphere_texture_named && o.sphere_form != SphereForm::sphere_form_basic};
}
Place kind_link(const Options& o) {
    return Place{0, Join::none, o.cone_texture_named && (o.cone_verbose || !o.group_by_type)};
}
Place cluster_sphere(const Options& o) {
    const bool basic = o.sphere_form == SphereForm::sphere_form_basic;
    return Place{0, Join::none, o.sphere_texture_named && (!basic || (!o.spheres_only && !o.group_by_type))};
}
Place cluster_link(const Options& o) {
    return Place{0, Join::none, o.cone_texture_named && (o.cone_verbose || !o.cones_only)};
}

void write_single_object_vivid(RunContext& ctx, DotRecord& current_dot, DotRecord& second_dot, Extents& extents) {
    const DotRecord first_dot = current_dot;
    const bool bounded = ctx.options.bounded;
    const Place sphere = single_sphere(ctx.options);
    const Place link = single_link(ctx.options);
    LineKind kind = LineKind::comment_line;

    write_vivid_dot(ctx, current_dot, sphere, false);
    while (kind != LineKind::end_of_input) {
        kind = read_dot_line(ctx.input, second_dot);
        if (kind != LineKind::data_line) continue;
        if (bounded) add_dot_to_extents(second_dot, extents);
        write_vivid_link(ctx, current_dot, second_dot, link, false);
        const bool last = no_dot_follows(ctx) && !ctx.options.connect_ends;
        write_vivid_dot(ctx, second_dot, sphere, last);
        current_dot = second_dot;
    }
    if (ctx.options.connect_ends) write_vivid_link(ctx, second_dot, first_dot, link, true);
    if (bounded) write_bounds(ctx.scene, BoundsScope::scope_overall, vivid_depth(ctx), extents);
}

void write_spheres_vivid(RunContext& ctx, DotRecord& current_dot, bool last, Extents& extents) {
    const bool bounded = ctx.options.bounded;
    const Place sphere = kind_sphere(ctx.options);
    LineKind kind = LineKind::comment_line;

    write_vivid_dot(ctx, current_dot, sphere, false);
    while (kind != LineKind::end_of_input) {
        kind = read_dot_line(ctx.input, current_dot);
        if (kind != LineKind::data_line) continue;
        if (bounded) add_dot_to_extents(current_dot, extents);
        write_vivid_dot(ctx, current_dot, sphere, last && no_dot_follows(ctx));
    }
    // When cones follow, the range comments come after them: here they would
    // stand inside the macro and end it early.
    if (bounded && last) write_bounds(ctx.scene, BoundsScope::scope_overall, vivid_depth(ctx), extents);
}

void write_cones_vivid(RunContext& ctx, DotRecord& current_dot, DotRecord& second_dot, Extents& extents) {
    const DotRecord first_dot = current_dot;
    const bool bounded = ctx.options.bounded;
    const Place link = kind_link(ctx.options);
    LineKind kind = LineKind::comment_line;

    read_next_dot(ctx.input, kind, second_dot);
    write_vivid_link(ctx, current_dot, second_dot, link, no_dot_follows(ctx) && !ctx.options.connect_ends);
    current_dot = second_dot;
    kind = LineKind::comment_line;
    while (kind != LineKind::end_of_input) {
        kind = read_dot_line(ctx.input, second_dot);
        if (kind != LineKind::data_line) continue;
        const bool last = no_dot_follows(ctx) && !ctx.options.connect_ends;
        if (bounded) add_dot_to_extents(current_dot, extents);
        write_vivid_link(ctx, current_dot, second_dot, link, last);
        current_dot = second_dot;
    }
    if (bounded) add_dot_to_extents(current_dot, extents);
    if (ctx.options.connect_ends) write_vivid_link(ctx, second_dot, first_dot, link, true);
    if (bounded) write_bounds(ctx.scene, BoundsScope::scope_overall, vivid_depth(ctx), extents);
}

}  // namespace

// The name line and the general texture line open every layout but m.
void open_vivid_object(RunContext& ctx) {
    if (ctx.options.object_named) write_object_name_line(ctx);
    if (ctx.options.texture_named) write_vivid_texture_line(ctx, ctx.options.texture_name);
}

// The texture line of a kind's run of primitives, for the forms that do
// not carry it themselves.
bool vivid_sphere_line(const Options& o) { return o.sphere_texture_named && !o.sphere_verbose; }
bool vivid_cone_line(const Options& o) { return o.cone_texture_named && !o.cone_verbose; }

void write_single_vivid(RunContext& ctx, DotRecord& current_dot, DotRecord& second_dot, Extents& extents) {
    open_vivid_object(ctx);
    write_single_object_vivid(ctx, current_dot, second_dot, extents);
}

void write_spheres_only_vivid(RunContext& ctx, DotRecord& current_dot, DotRecord&, Extents& extents) {
    open_vivid_object(ctx);
    if (vivid_sphere_line(ctx.options)) write_vivid_texture_line(ctx, ctx.options.sphere_texture_name);
    write_spheres_vivid(ctx, current_dot, true, extents);
}

void write_cones_only_vivid(RunContext& ctx, DotRecord& current_dot, DotRecord& second_dot, Extents& extents) {
    open_vivid_object(ctx);
    write_cones_vivid(ctx, current_dot, second_dot, extents);
}

void write_grouped_vivid(RunContext& ctx, DotRecord& current_dot, DotRecord& second_dot, Extents& extents) {
    open_vivid_object(ctx);
    if (vivid_sphere_line(ctx.options)) write_vivid_texture_line(ctx, ctx.options.sphere_texture_name);
    write_spheres_vivid(ctx, current_dot, false, extents);
    if (vivid_cone_line(ctx.options)) write_vivid_texture_line(ctx, ctx.options.cone_texture_name);
    ctx.input.rewind();
    LineKind kind = LineKind::comment_line;
    read_next_dot(ctx.input, kind, current_dot);
    write_cones_vivid(ctx, current_dot, second_dot, extents);
}

void write_multi_vivid(RunContext& ctx, DotRecord& current_dot, DotRecord& second_dot, Extents& extents) {
    const bool bounded = ctx.options.bounded;
    const int d = vivid_depth(ctx);
    const Place sphere = cluster_sphere(ctx.options);
    const Place link = cluster_link(ctx.options);
    if (ctx.options.object_named) write_object_name_line(ctx);
    if (const std::string* texture = whole_object_texture(ctx.options)) multi_texture_line(ctx, *texture);

    // Only the primitive that closes a cluster can be the scene's last line,
    // and it is when no dot follows it anywhere: so only for those is the
    // rest of the file looked at. Inside a chain of links that primitive is
    // not known until the look-ahead answers, so every further link asks.
    do {
        const ClusterShape shape = begin_cluster(ctx, current_dot, second_dot, extents);
        if (shape == ClusterShape::pair) {
            if (ctx.options.cones_only) {
                write_vivid_link(ctx, current_dot, second_dot, link, no_dot_follows(ctx));
            } else if (ctx.options.group_by_type) {
                if (ctx.options.sphere_texture_named) {
                    write_indent(ctx.scene, d);
                    multi_texture_line(ctx, ctx.options.sphere_texture_name);
                }
                write_vivid_dot(ctx, current_dot, sphere, false);
                write_vivid_dot(ctx, second_dot, sphere, false);
                write_vivid_link(ctx, current_dot, second_dot, link, no_dot_follows(ctx));
            } else {
                write_vivid_dot(ctx, current_dot, sphere, false);
                if (!ctx.options.spheres_only) write_vivid_link(ctx, current_dot, second_dot, link, false);
                write_vivid_dot(ctx, second_dot, sphere, no_dot_follows(ctx));
            }
        } else if (ctx.options.group_by_type) {
            const ChainMark mark = mark_chain(ctx, current_dot, second_dot);
            if (ctx.options.sphere_texture_named) multi_texture_line(ctx, ctx.options.sphere_texture_name);
            write_vivid_dot(ctx, current_dot, sphere, false);
            walk_chain(ctx, current_dot, second_dot, extents, [&](const DotRecord& previous, const DotRecord&) {
                write_vivid_dot(ctx, previous, sphere, false);
            });
            write_vivid_dot(ctx, current_dot, sphere, false);

            return_to_chain(ctx, mark, current_dot, second_dot);
            if (ctx.options.cone_texture_named) multi_texture_line(ctx, ctx.options.cone_texture_name);
            write_vivid_link(ctx, current_dot, second_dot, link, false);
            walk_chain(ctx, current_dot, second_dot, extents, [&](const DotRecord& previous, const DotRecord& dot) {
                write_vivid_link(ctx, previous, dot, link, no_dot_follows(ctx));
            });
        } else {
            if (!ctx.options.cones_only) write_vivid_dot(ctx, current_dot, sphere, false);
            if (!ctx.options.spheres_only) write_vivid_link(ctx, current_dot, second_dot, link, false);
            walk_chain(ctx, current_dot, second_dot, extents, [&](const DotRecord& previous, const DotRecord& dot) {
                if (!ctx.options.cones_only) write_vivid_dot(ctx, previous, sphere, false);
                if (!ctx.options.spheres_only)
                    write_vivid_link(ctx, previous, dot, link, ctx.options.cones_only && no_dot_follows(ctx));
            });
            if (!ctx.options.cones_only) write_vivid_dot(ctx, current_dot, sphere, no_dot_follows(ctx));
        }
    } while (next_cluster(ctx, current_dot));

    if (bounded) write_bounds(ctx.scene, BoundsScope::scope_overall, d, extents);
}

}  // namespace vorn
