#include "layouts/vivid_layouts.h"

#include "input/dot_reader.h"
#include "layouts/cluster_walk.h"
#include "layouts/vivid_last_line.h"
#include "scene/emit.h"

namespace vorn {

namespace {

// A texture line of the multi-cluster writer: inside the macro it ends with
// " \ ", trailing space included, like the "#define" line.
void multi_texture_line(RunContext& ctx, const std::string& name) {
    emit_indented(ctx, vivid_depth(ctx), name);
    if (ctx.options.object_named) emit(ctx, " \\ ");
    emit_line(ctx);
}

const std::string* multi_outer_texture(const RunContext& ctx) {
    if (ctx.options.texture_named) return &ctx.options.texture_name;
    if (ctx.options.spheres_only && ctx.options.sphere_texture_named) return &ctx.options.sphere_texture_name;
    if (ctx.options.cones_only && ctx.options.cone_texture_named) return &ctx.options.cone_texture_name;
    return nullptr;
}

}  // namespace

void write_single_vivid(RunContext& ctx, DotRecord& current_dot, DotRecord& second_dot, Extents& extents) {
    const DotRecord first_dot = current_dot;
    const bool bounded = ctx.options.bound_summary;
    LineKind kind = LineKind::comment_line;

    write_vivid_dot(ctx, current_dot, false);
    while (kind != LineKind::end_of_input) {
        kind = read_dot_line(ctx, second_dot);
        if (kind != LineKind::data_line) continue;
        if (bounded) add_dot_to_extents(second_dot, extents);
        write_vivid_link(ctx, current_dot, second_dot, false);
        const bool last = no_dot_follows(ctx) && !ctx.options.connect_ends;
        write_vivid_dot(ctx, second_dot, last);
        current_dot = second_dot;
    }
    if (ctx.options.connect_ends) write_vivid_link(ctx, second_dot, first_dot, true);
    if (bounded) write_bounds(ctx, BoundsScope::scope_overall, vivid_depth(ctx), extents);
}

void write_spheres_vivid(RunContext& ctx, DotRecord& current_dot, bool last, Extents& extents) {
    const bool bounded = ctx.options.bound_summary;
    LineKind kind = LineKind::comment_line;

    write_vivid_dot(ctx, current_dot, false);
    while (kind != LineKind::end_of_input) {
        kind = read_dot_line(ctx, current_dot);
        if (kind != LineKind::data_line) continue;
        if (bounded) add_dot_to_extents(current_dot, extents);
        write_vivid_dot(ctx, current_dot, last && no_dot_follows(ctx));
    }
    // When cones follow, the range comments come after them: here they would
    // stand inside the macro and end it early.
    if (bounded && last) write_bounds(ctx, BoundsScope::scope_overall, vivid_depth(ctx), extents);
}

void write_cones_vivid(RunContext& ctx, DotRecord& current_dot, DotRecord& second_dot, Extents& extents) {
    const DotRecord first_dot = current_dot;
    const bool bounded = ctx.options.bound_summary;
    LineKind kind = LineKind::comment_line;

    read_next_dot(ctx, kind, second_dot);
    write_vivid_link(ctx, current_dot, second_dot, no_dot_follows(ctx) && !ctx.options.connect_ends);
    current_dot = second_dot;
    kind = LineKind::comment_line;
    while (kind != LineKind::end_of_input) {
        kind = read_dot_line(ctx, second_dot);
        if (kind != LineKind::data_line) continue;
        const bool last = no_dot_follows(ctx) && !ctx.options.connect_ends;
        if (bounded) add_dot_to_extents(current_dot, extents);
        write_vivid_link(ctx, current_dot, second_dot, last);
        current_dot = second_dot;
    }
    if (bounded) add_dot_to_extents(current_dot, extents);
    if (ctx.options.connect_ends) write_vivid_link(ctx, second_dot, first_dot, true);
    if (bounded) write_bounds(ctx, BoundsScope::scope_overall, vivid_depth(ctx), extents);
}

void write_multi_vivid(RunContext& ctx, DotRecord& current_dot, DotRecord& second_dot, Extents& extents) {
    const bool bounded = ctx.options.bound_summary;
    const int d = vivid_depth(ctx);
    if (ctx.options.object_named) emit_line(ctx, "#define ", ctx.options.object_name, " \\ ");
    if (const std::string* texture = multi_outer_texture(ctx)) multi_texture_line(ctx, *texture);

    // Only the primitive that closes a cluster can be the scene's last line,
    // and it is when no dot follows it anywhere: so only for those is the
    // rest of the file looked at. Inside a chain of links that primitive is
    // not known until the look-ahead answers, so every further link asks.
    do {
        const ClusterShape shape = begin_cluster(ctx, current_dot, second_dot, extents);
        if (shape == ClusterShape::pair) {
            if (ctx.options.cones_only) {
                write_vivid_link(ctx, current_dot, second_dot, no_dot_follows(ctx));
            } else if (ctx.options.group_by_type) {
                if (ctx.options.sphere_texture_named) {
                    write_indent(ctx, d);
                    multi_texture_line(ctx, ctx.options.sphere_texture_name);
                }
                write_vivid_dot(ctx, current_dot, false);
                write_vivid_dot(ctx, second_dot, false);
                write_vivid_link(ctx, current_dot, second_dot, no_dot_follows(ctx));
            } else {
                write_vivid_dot(ctx, current_dot, false);
                if (!ctx.options.spheres_only) write_vivid_link(ctx, current_dot, second_dot, false);
                write_vivid_dot(ctx, second_dot, no_dot_follows(ctx));
            }
        } else if (ctx.options.group_by_type) {
            const ChainMark mark = mark_chain(ctx, current_dot, second_dot);
            if (ctx.options.sphere_texture_named) multi_texture_line(ctx, ctx.options.sphere_texture_name);
            write_vivid_dot(ctx, current_dot, false);
            walk_chain(ctx, current_dot, second_dot, extents,
                       [&](const DotRecord& previous, const DotRecord&) { write_vivid_dot(ctx, previous, false); });
            write_vivid_dot(ctx, current_dot, false);

            return_to_chain(ctx, mark, current_dot, second_dot);
            if (ctx.options.cone_texture_named) multi_texture_line(ctx, ctx.options.cone_texture_name);
            write_vivid_link(ctx, current_dot, second_dot, false);
            walk_chain(ctx, current_dot, second_dot, extents, [&](const DotRecord& previous, const DotRecord& dot) {
                write_vivid_link(ctx, previous, dot, no_dot_follows(ctx));
            });
        } else {
            if (!ctx.options.cones_only) write_vivid_dot(ctx, current_dot, false);
            if (!ctx.options.spheres_only) write_vivid_link(ctx, current_dot, second_dot, false);
            walk_chain(ctx, current_dot, second_dot, extents, [&](const DotRecord& previous, const DotRecord& dot) {
                if (!ctx.options.cones_only) write_vivid_dot(ctx, previous, false);
                if (!ctx.options.spheres_only) write_vivid_link(ctx, previous, dot, ctx.options.cones_only && no_dot_follows(ctx));
            });
            if (!ctx.options.cones_only) write_vivid_dot(ctx, current_dot, no_dot_follows(ctx));
        }
    } while (next_cluster(ctx, current_dot));

    if (bounded) write_bounds(ctx, BoundsScope::scope_overall, d, extents);
}

}  // namespace vorn
