#include "layouts/grouped_layouts.h"

#include <string>
#include <string_view>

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

// Indentation of a spheres-only or cones-only writer: its own union (one
// level deeper as a half of option g), the cluster unions inside it, and
// the primitives.
struct GroupLevels {
    int own;
    int cluster;
    int member;
};

GroupLevels group_levels(const RunContext& ctx, bool bounded) {
    const int own = (ctx.options.object_named ? 1 : 0) + (ctx.options.group_by_type ? 1 : 0);
    return {own, own + 1, bounded ? own + 2 : own + 1};
}

// A basic sphere leaves its texture to the union of spheres; the placed
// forms carry it themselves.
Place group_sphere(const Options& o, int depth, bool transforms) {
    Place p;
    p.depth = depth;
    p.texture = o.sphere_texture_named && o.sphere_form != SphereForm::sphere_form_basic;
    p.transforms = transforms && o.pre_scalars;
    return p;
}

// Cones only: the quadric and verbose links carry their texture, a basic
// one leaves it to the union and keeps its space. As a half of option g
// only a verbose link carries it.
Place group_link(const Options& o, int depth, bool transforms) {
    Place p;
    p.depth = depth;
    p.transforms = transforms && o.pre_scalars;
    const bool named = o.cone_texture_named;
    if (o.group_by_type) {
        p.texture = named && o.cone_verbose && !o.quadric_cones;
        p.kind_union = true;
    } else {
        const bool basic = !o.quadric_cones && !o.cone_verbose;
        p.texture = named && !basic;
        p.texture_gap = named && basic;
    }
    return p;
}

// As a half of option g the name line belongs to the outer union.
void open_group(RunContext& ctx, const GroupLevels& levels) {
    if (!ctx.options.group_by_type && ctx.options.object_named) write_object_name_line(ctx);
    write_open_line(ctx, levels.own);
}

// The texture named on the writer's own union, or null for none: as a half
// of option g only its kind's texture (the general one goes on the outer
// union).
const std::string* group_texture(const RunContext& ctx, bool spheres) {
    const bool kind_texture = spheres ? sphere_texture_on_union(ctx.options) : cone_texture_on_union(ctx.options);
    const std::string* kind_name = spheres ? &ctx.options.sphere_texture_name : &ctx.options.cone_texture_name;
    if (!ctx.options.group_by_type && ctx.options.texture_named) return &ctx.options.texture_name;
    return kind_texture ? kind_name : nullptr;
}

// Grouped layouts read the file a second time for the links: back to the
// start, the first dot read again and the input standing after it.
void restart_at_first_dot(RunContext& ctx, DotRecord& current_dot) {
    ctx.input.rewind();
    LineKind status = LineKind::comment_line;
    skip_non_data(ctx.input, status, current_dot);
}

// The bounded clusters of a spheres-only or cones-only writer. A cluster
// gets its placeholder comment and bounds at the first blank line of its
// break, before the rest of the break is read; then, if a dot follows, it
// closes and the next cluster opens.
class GroupClusters {
public:
    GroupClusters(RunContext& ctx, const Extents& extents, const GroupLevels& levels, bool bounded,
                  std::string_view comment, std::string_view closing)
        : ctx_(ctx), extents_(extents), levels_(levels), bounded_(bounded), comment_(comment), closing_(closing) {}

    void at_first_blank() {
        if (bounded_) end_bounded_cluster(ctx_, comment_, levels_.member, extents_);
    }
    // True when a new cluster was opened: its extents start afresh.
    bool at_break(bool more) {
        if (!bounded_) return false;
        if (!more) {
            ended_at_break_ = true;
            return false;
        }
        emit_line_indented(ctx_.scene, levels_.cluster, closing_);
        write_open_line(ctx_, levels_.cluster);
        return true;
    }
    // The last cluster's comment and bounds, unless its break gave them.
    void finish(std::string_view comment) {
        if (bounded_ && !ended_at_break_) end_bounded_cluster(ctx_, comment, levels_.member, extents_);
    }

private:
    RunContext& ctx_;
    const Extents& extents_;
    const GroupLevels& levels_;
    bool bounded_;
    std::string_view comment_;
    std::string_view closing_;
    bool ended_at_break_ = false;
};

}  // namespace

void write_spheres_povray(RunContext& ctx, DotRecord& current_dot, DotRecord&, Extents& extents) {
    const bool bounded = ctx.options.bounded;
    const GroupLevels levels = group_levels(ctx, bounded);
    // POV-Ray writes the editable transforms once on the union.
    const Place sphere = group_sphere(ctx.options, levels.member, false);
    open_group(ctx, levels);
    if (bounded) write_open_line(ctx, levels.cluster);

    const auto write_sphere = [&] {
        add_dot_to_extents(current_dot, extents);
        write_dot(ctx.scene, current_dot, sphere);
    };
    write_sphere();
    LineKind status = LineKind::comment_line;
    GroupClusters clusters(ctx, extents, levels, bounded, "// texture { dummy_subtexture }", "}\n");
    walk_rest_of_input(
        ctx, status, current_dot, write_sphere,
        [&](bool more) {
            if (clusters.at_break(more)) start_cluster_extents(extents, current_dot);
        },
        [&] { clusters.at_first_blank(); });
    if (bounded) {
        clusters.finish("// texture { dummy_subtexture }");
        emit_line_indented(ctx.scene, levels.cluster, "}\n");
        write_bounds(ctx.scene, BoundsScope::scope_overall, levels.own + 1, extents);
    }
    if (ctx.options.pre_scalars) write_union_transforms(ctx, levels.own + 1);
    if (const std::string* texture = group_texture(ctx, true)) {
        if (!ctx.options.group_by_type && !ctx.options.texture_named) emit_line(ctx.scene);
        write_texture_line(ctx, levels.own + 1, *texture);
    }
    emit_line_indented(ctx.scene, levels.own, "}");
}

void write_cones_povray(RunContext& ctx, DotRecord& current_dot, DotRecord& second_dot, Extents& extents) {
    const DotRecord first_dot = current_dot;
    const bool bounded = ctx.options.bounded;
    const GroupLevels levels = group_levels(ctx, bounded);
    if (bounded) start_cluster_extents(extents, current_dot);
    LineKind status = LineKind::comment_line;
    skip_non_data(ctx.input, status, second_dot);
    add_dot_to_extents(second_dot, extents);
    const Place link = group_link(ctx.options, levels.member, false);
    open_group(ctx, levels);
    if (bounded) write_open_line(ctx, levels.cluster);

    write_link(ctx.scene, current_dot, second_dot, link);
    current_dot = second_dot;
    status = LineKind::comment_line;
    GroupClusters clusters(ctx, extents, levels, bounded, "// texture { dummy_subtexture }", "}\n");
    walk_rest_of_input(
        ctx, status, second_dot,
        [&] {
            add_dot_to_extents(second_dot, extents);
            write_link(ctx.scene, current_dot, second_dot, link);
            current_dot = second_dot;
        },
        [&](bool more) {
            if (clusters.at_break(more)) start_cluster_with_link(extents, current_dot, second_dot);
        },
        [&] { clusters.at_first_blank(); });
    if (bounded) {
        clusters.finish("// texture { dummy_subtexture }");
        emit_line_indented(ctx.scene, levels.cluster, "}");
    }
    // From the first dot to the last: the chain closed the other way round.
    if (ctx.options.connect_ends) write_link(ctx.scene, first_dot, second_dot, link.at(levels.own + 1));
    if (bounded) write_bounds(ctx.scene, BoundsScope::scope_overall, levels.own + 1, extents);
    if (ctx.options.pre_scalars) write_union_transforms(ctx, levels.own + 1);
    if (const std::string* texture = group_texture(ctx, false)) {
        if (!ctx.options.group_by_type && bounded) emit_line(ctx.scene);
        write_texture_line(ctx, levels.own + 1, *texture);
    }
    emit_line_indented(ctx.scene, levels.own, "}");
}

void write_grouped_povray(RunContext& ctx, DotRecord& current_dot, DotRecord& second_dot, Extents& extents) {
    const int n = ctx.options.object_named ? 1 : 0;
    if (ctx.options.object_named) write_object_name_line(ctx);
    write_open_line(ctx, n);
    write_spheres_povray(ctx, current_dot, second_dot, extents);
    restart_at_first_dot(ctx, current_dot);
    write_cones_povray(ctx, current_dot, second_dot, extents);
    if (ctx.options.texture_named) {
        emit_line(ctx.scene);
        write_texture_line(ctx, n + 1, ctx.options.texture_name);
    }
    emit_line_indented(ctx.scene, n, "}");
}

void write_spheres_polyray(RunContext& ctx, DotRecord& current_dot, DotRecord&, Extents& extents) {
    const bool bounded = ctx.options.bounded;
    const GroupLevels levels = group_levels(ctx, bounded);
    open_group(ctx, levels);
    if (bounded) write_open_line(ctx, levels.cluster);

    const Place sphere = group_sphere(ctx.options, levels.member, true);
    const auto write_sphere = [&] {
        add_dot_to_extents(current_dot, extents);
        write_dot(ctx.scene, current_dot, sphere.joined(grouped_member_joined(ctx, bounded, false)));
    };
    write_sphere();
    LineKind status = LineKind::comment_line;
    GroupClusters clusters(ctx, extents, levels, bounded, "// dummy_subtexture", "} +\n");
    walk_rest_of_input(
        ctx, status, current_dot, write_sphere,
        [&](bool more) {
            if (clusters.at_break(more)) start_cluster_extents(extents, current_dot);
        },
        [&] { clusters.at_first_blank(); });
    if (bounded) {
        clusters.finish("// dummy_subtexture");
        emit_line_indented(ctx.scene, levels.cluster, "}");
    }
    if (const std::string* texture = group_texture(ctx, true)) {
        if (ctx.options.group_by_type) {
            write_texture_line(ctx, levels.member, *texture);
        } else {
            emit_line(ctx.scene);
            write_texture_line(ctx, levels.own + (bounded ? 1 : 0), *texture);
        }
    }
    if (bounded) {
        emit_line(ctx.scene);
        write_bounds(ctx.scene, BoundsScope::scope_overall, levels.own + 1, extents);
    }
    // As a half of option g the cones object follows in the same sum.
    emit_indented(ctx.scene, levels.own, "}");
    emit_line(ctx.scene, ctx.options.group_by_type ? " +" : "");
}

void write_cones_polyray(RunContext& ctx, DotRecord& current_dot, DotRecord& second_dot, Extents& extents) {
    const DotRecord first_dot = current_dot;
    const bool bounded = ctx.options.bounded;
    const GroupLevels levels = group_levels(ctx, bounded);
    if (bounded) start_cluster_extents(extents, current_dot);
    LineKind status = LineKind::comment_line;
    skip_non_data(ctx.input, status, second_dot);
    add_dot_to_extents(second_dot, extents);
    open_group(ctx, levels);
    if (bounded) write_open_line(ctx, levels.cluster);

    const Place link = group_link(ctx.options, levels.member, true);
    const auto write_cone = [&] {
        write_link(ctx.scene, current_dot, second_dot,
                   link.joined(grouped_member_joined(ctx, bounded, ctx.options.connect_ends)));
        current_dot = second_dot;
    };
    write_cone();
    status = LineKind::comment_line;
    GroupClusters clusters(ctx, extents, levels, bounded, "// texture { dummy_subtexture }", "} +\n");
    walk_rest_of_input(
        ctx, status, second_dot,
        [&] {
            add_dot_to_extents(second_dot, extents);
            write_cone();
        },
        [&](bool more) {
            if (clusters.at_break(more)) start_cluster_with_link(extents, current_dot, second_dot);
        },
        [&] { clusters.at_first_blank(); });
    if (bounded) {
        clusters.finish("// dummy_subtexture");
        emit_line_indented(ctx.scene, levels.cluster, ctx.options.connect_ends ? "} +" : "}");
    }
    if (ctx.options.connect_ends) write_link(ctx.scene, first_dot, second_dot, link);
    // After the closing link, so that the texture stays out of the sum.
    if (const std::string* texture = group_texture(ctx, false)) {
        if (ctx.options.group_by_type || ctx.options.texture_named) {
            write_texture_line(ctx, levels.member, *texture);
        } else {
            emit_line(ctx.scene);
            write_texture_line(ctx, levels.own + (bounded ? 1 : 0), *texture);
        }
    }
    if (bounded) {
        emit_line(ctx.scene);
        write_bounds(ctx.scene, BoundsScope::scope_overall, levels.own + 1, extents);
    }
    emit_line_indented(ctx.scene, levels.own, "}");
}

void write_grouped_polyray(RunContext& ctx, DotRecord& current_dot, DotRecord& second_dot, Extents& extents) {
    const int n = ctx.options.object_named ? 1 : 0;
    if (ctx.options.object_named) write_object_name_line(ctx);
    write_open_line(ctx, n);
    write_spheres_polyray(ctx, current_dot, second_dot, extents);
    restart_at_first_dot(ctx, current_dot);
    write_cones_polyray(ctx, current_dot, second_dot, extents);
    if (ctx.options.texture_named) {
        emit_line(ctx.scene);
        write_texture_line(ctx, n + 1, ctx.options.texture_name);
    }
    emit_line_indented(ctx.scene, n, "}");
}

}  // namespace vorn
