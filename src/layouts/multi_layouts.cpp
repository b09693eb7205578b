#include "layouts/multi_layouts.h"

#include "layouts/cluster_walk.h"
#include "layouts/look_ahead.h"
#include "scene/dot_writer.h"
#include "scene/emit.h"
#include "scene/link_writer.h"

namespace vorn {

namespace {

// The verbose and polar sphere forms carry their own texture, so a chain's
// spheres sub-union names it only for the basic form.
bool chain_sphere_texture(const RunContext& ctx) {
    return ctx.options.sphere_texture_named && !ctx.options.sphere_verbose && !ctx.options.sphere_variant1 && !ctx.options.sphere_variant2;
}

bool chain_cone_texture(const RunContext& ctx) { return ctx.options.cone_texture_named && !ctx.options.cone_verbose; }

// The texture of the whole object; with so or co the one kind's texture
// stands in for it.
const std::string* outer_texture(const RunContext& ctx) {
    if (ctx.options.texture_named) return &ctx.options.texture_name;
    if (ctx.options.spheres_only && ctx.options.sphere_texture_named) return &ctx.options.sphere_texture_name;
    if (ctx.options.cones_only && ctx.options.cone_texture_named) return &ctx.options.cone_texture_name;
    return nullptr;
}

void pov_texture_line(RunContext& ctx, int depth, const std::string& name) {
    emit_line_indented(ctx, depth, "texture { ", name, " }");
}

}  // namespace

void write_multi_povray(RunContext& ctx, DotRecord& current_dot, DotRecord& second_dot, Extents& extents) {
    const bool bounded = bounding_requested(ctx);
    int o = 0;
    if (ctx.options.object_named) {
        emit_line(ctx, "#declare ", ctx.options.object_name, " =");
        o = 1;
    }
    emit_line_indented(ctx, o, "union { ");

    do {
        const ClusterShape shape = begin_cluster(ctx, current_dot, second_dot, extents);
        if (shape == ClusterShape::pair && ctx.options.cones_only) {
            write_link(ctx, current_dot, second_dot, o + 1);
            continue;
        }
        emit_line_indented(ctx, o + 1, "union { ");
        if (shape == ClusterShape::pair) {
            if (ctx.options.group_by_type) {
                emit_line_indented(ctx, o + 2, "union { ");
                write_dot(ctx, current_dot, o + 3);
                write_dot(ctx, second_dot, o + 3);
                if (ctx.options.sphere_texture_named) pov_texture_line(ctx, o + 3, ctx.options.sphere_texture_name);
                emit_line_indented(ctx, o + 2, "}");
                ctx.texture_this_link = true;
                write_link(ctx, current_dot, second_dot, o + 2);
                ctx.texture_this_link = false;
            } else {
                write_dot(ctx, current_dot, o + 2);
                if (!ctx.options.spheres_only) write_link(ctx, current_dot, second_dot, o + 2);
                write_dot(ctx, second_dot, o + 2);
            }
        } else if (ctx.options.group_by_type) {
            const ChainMark mark = mark_chain(ctx, current_dot, second_dot);
            emit_line_indented(ctx, o + 2, "union { ");
            write_dot(ctx, current_dot, o + 3);
            walk_chain(ctx, current_dot, second_dot, extents,
                       [&](const DotRecord& previous, const DotRecord&) { write_dot(ctx, previous, o + 3); });
            write_dot(ctx, current_dot, o + 3);
            if (chain_sphere_texture(ctx)) pov_texture_line(ctx, o + 3, ctx.options.sphere_texture_name);
            emit_line_indented(ctx, o + 2, "}");

            return_to_chain(ctx, mark, current_dot, second_dot);
            emit_line_indented(ctx, o + 2, "union { ");
            write_link(ctx, current_dot, second_dot, o + 3);
            walk_chain(ctx, current_dot, second_dot, extents, [&](const DotRecord& previous, const DotRecord& dot) {
                write_link(ctx, previous, dot, o + 3);
            });
            if (chain_cone_texture(ctx)) pov_texture_line(ctx, o + 3, ctx.options.cone_texture_name);
            emit_line_indented(ctx, o + 2, "}");
        } else {
            if (!ctx.options.cones_only) write_dot(ctx, current_dot, o + 2);
            if (!ctx.options.spheres_only) write_link(ctx, current_dot, second_dot, o + 2);
            walk_chain(ctx, current_dot, second_dot, extents, [&](const DotRecord& previous, const DotRecord& dot) {
                if (!ctx.options.cones_only) write_dot(ctx, previous, o + 2);
                if (!ctx.options.spheres_only) write_link(ctx, previous, dot, o + 2);
            });
            if (!ctx.options.cones_only) write_dot(ctx, current_dot, o + 2);
        }
        emit_line_indented(ctx, o + 2, "// texture { dummy_subtexture }");
        if (bounded) write_bounds(ctx, BoundsScope::scope_cluster, o + 2, extents);
        emit_line_indented(ctx, o + 1, "}");
    } while (next_cluster(ctx, current_dot));

    if (const std::string* texture = outer_texture(ctx)) pov_texture_line(ctx, o + 1, *texture);
    if (bounded) write_bounds(ctx, BoundsScope::scope_overall, o + 1, extents);
    emit_line_indented(ctx, o, "}");
}

void write_multi_polyray(RunContext& ctx, DotRecord& current_dot, DotRecord& second_dot, Extents& extents) {
    const bool bounded = bounding_requested(ctx);
    int o = 0;
    if (ctx.options.object_named) {
        emit_line(ctx, "define ", ctx.options.object_name);
        o = 1;
    }
    emit_line_indented(ctx, o, "object {");

    do {
        const ClusterShape shape = begin_cluster(ctx, current_dot, second_dot, extents);
        if (shape == ClusterShape::pair && ctx.options.cones_only) {
            // The lone link is itself a member of the outer object's sum.
            ctx.join_next = peek_any_dot(ctx);
            write_link(ctx, current_dot, second_dot, o + 1);
            continue;
        }
        emit_line_indented(ctx, o + 1, "object {");
        if (shape == ClusterShape::pair) {
            if (ctx.options.group_by_type) {
                emit_line_indented(ctx, o + 2, "object {");
                ctx.join_next = true;
                write_dot(ctx, current_dot, o + 3);
                ctx.join_next = false;
                write_dot(ctx, second_dot, o + 3);
                if (ctx.options.sphere_texture_named) emit_line_indented(ctx, o + 3, ctx.options.sphere_texture_name);
                emit_line_indented(ctx, o + 2, "}");
                // The link follows the spheres sub-object in the cluster's sum.
                emit_line(ctx, " +");
                ctx.join_next = false;
                ctx.texture_this_link = true;
                write_link(ctx, current_dot, second_dot, o + 2);
                ctx.texture_this_link = false;
            } else {
                ctx.join_next = true;
                write_dot(ctx, current_dot, o + 2);
                if (!ctx.options.spheres_only) write_link(ctx, current_dot, second_dot, o + 2);
                ctx.join_next = false;
                write_dot(ctx, second_dot, o + 2);
            }
        } else if (ctx.options.group_by_type) {
            const ChainMark mark = mark_chain(ctx, current_dot, second_dot);
            emit_line_indented(ctx, o + 2, "object {");
            ctx.join_next = true;
            write_dot(ctx, current_dot, o + 3);
            walk_chain(ctx, current_dot, second_dot, extents, [&](const DotRecord& previous, const DotRecord&) {
                ctx.join_next = true;
                write_dot(ctx, previous, o + 3);
            });
            ctx.join_next = false;
            write_dot(ctx, current_dot, o + 3);
            if (chain_sphere_texture(ctx)) emit_line_indented(ctx, o + 3, ctx.options.sphere_texture_name);
            emit_line_indented(ctx, o + 2, "}", " + ");

            return_to_chain(ctx, mark, current_dot, second_dot);
            emit_line_indented(ctx, o + 2, "object {");
            ctx.join_next = peek_in_cluster(ctx);
            write_link(ctx, current_dot, second_dot, o + 3);
            walk_chain(ctx, current_dot, second_dot, extents, [&](const DotRecord& previous, const DotRecord& dot) {
                ctx.join_next = peek_in_cluster(ctx);
                write_link(ctx, previous, dot, o + 3);
            });
            if (chain_cone_texture(ctx)) emit_line_indented(ctx, o + 3, ctx.options.cone_texture_name);
            emit_line_indented(ctx, o + 2, "}");
        } else {
            // Every sphere but the last is followed by a link or a sphere;
            // a link is followed by a sphere unless only links are written.
            auto join_link = [&] { return !ctx.options.cones_only || peek_in_cluster(ctx); };
            if (!ctx.options.cones_only) {
                ctx.join_next = true;
                write_dot(ctx, current_dot, o + 2);
            }
            if (!ctx.options.spheres_only) {
                ctx.join_next = join_link();
                write_link(ctx, current_dot, second_dot, o + 2);
            }
            walk_chain(ctx, current_dot, second_dot, extents, [&](const DotRecord& previous, const DotRecord& dot) {
                if (!ctx.options.cones_only) {
                    ctx.join_next = true;
                    write_dot(ctx, previous, o + 2);
                }
                if (!ctx.options.spheres_only) {
                    ctx.join_next = join_link();
                    write_link(ctx, previous, dot, o + 2);
                }
            });
            if (!ctx.options.cones_only) {
                ctx.join_next = false;
                write_dot(ctx, current_dot, o + 2);
            }
        }
        emit_line_indented(ctx, o + 2, "// dummy_subtexture");
        if (bounded) write_bounds(ctx, BoundsScope::scope_cluster, o + 2, extents);
        emit_indented(ctx, o + 1, "}");
        if (peek_any_dot(ctx)) emit(ctx, " + ");
        emit_line(ctx);
    } while (next_cluster(ctx, current_dot));

    if (const std::string* texture = outer_texture(ctx)) emit_line_indented(ctx, o + 1, *texture);
    if (bounded) write_bounds(ctx, BoundsScope::scope_overall, o + 1, extents);
    write_indent(ctx, o);
    emit_line(ctx, "}");
}

}  // namespace vorn
