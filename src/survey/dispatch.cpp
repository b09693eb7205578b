/*
 * Picks the layout writer that produces the body of the scene, from the target and the layout
 * options. Common-value flags that the options exclude are cleared first, so the writers see the
 * final set. Multi unions are tested before the other layouts; after them come spheres only, cones
 * only, grouping by type and, failing all of these, the single layout. Vivid has a helper of its
 * own because its macro opening and shared texture lines are written here, ahead of the
 * primitives.
 */
#include "survey/dispatch.h"

#include <string>

#include "input/dot_reader.h"
#include "layouts/grouped_layouts.h"
#include "layouts/multi_layouts.h"
#include "layouts/single_layouts.h"
#include "layouts/vivid_layouts.h"
#include "scene/emit.h"

namespace vorn {
namespace {

// Flags are cleared here and never set, so an option can drop a common value but cannot claim one
// that the survey ruled out.
void apply_exclusions(RunContext& ctx) {
    if (ctx.exclude_common_all) {
        ctx.common_x = false;
        ctx.common_y = false;
        ctx.common_z = false;
        ctx.common_r = false;
    }
    if (ctx.exclude_common_x) ctx.common_x = false;
    if (ctx.exclude_common_y) ctx.common_y = false;
    if (ctx.exclude_common_z) ctx.common_z = false;
    if (ctx.exclude_common_r) ctx.common_r = false;
}

// Inside the named macro a texture line is indented and continued.
void write_vivid_texture_line(RunContext& ctx, const std::string& name) {
    if (ctx.object_named) {
        emit_line_indented(ctx, 1, name, " \\");
    } else {
        emit_line(ctx, name);
    }
}

void dispatch_vivid(RunContext& ctx, DotRecord& current_dot, DotRecord& second_dot, Extents& extents) {
    if (ctx.object_named) emit_line(ctx, "#define ", ctx.object_name, " \\ ");
    if (ctx.texture_named) write_vivid_texture_line(ctx, ctx.texture_name);
    // In verbose mode the shared line is left out. The single layout at the end of the chain gets
    // neither kind's line from here, whatever this flag says.
    const bool sphere_texture_line = ctx.sphere_texture_named && !ctx.sphere_verbose;
    if (ctx.spheres_only) {
        if (sphere_texture_line) write_vivid_texture_line(ctx, ctx.sphere_texture_name);
        write_spheres_vivid(ctx, current_dot, true, extents);
    } else if (ctx.cones_only) {
        write_cones_vivid(ctx, current_dot, second_dot, extents);
    } else if (ctx.group_by_type) {
        if (sphere_texture_line) write_vivid_texture_line(ctx, ctx.sphere_texture_name);
        write_spheres_vivid(ctx, current_dot, false, extents);
        if (ctx.cone_texture_named && !ctx.cone_verbose) write_vivid_texture_line(ctx, ctx.cone_texture_name);
        // The sphere pass has already read through the dots, so the cone pass needs the input from
        // its start again.
        rewind_input(ctx);
        LineKind kind = LineKind::comment_line;
        // Cone writing expects the first dot in current_dot already, just as survey_input supplies
        // it before the first layout.
        read_next_dot(ctx, kind, current_dot);
        write_cones_vivid(ctx, current_dot, second_dot, extents);
    } else {
        write_single_vivid(ctx, current_dot, second_dot, extents);
    }
}

}  // namespace

// Expects current_dot to hold the first dot of the input and extents to be reset to it; second_dot
// is just storage for the writers to read into.
void dispatch_layout(RunContext& ctx, DotRecord& current_dot, DotRecord& second_dot, Extents& extents) {
    apply_exclusions(ctx);

    if (ctx.multi_unions) {
        switch (ctx.target) {
            case Target::target_povray: write_multi_povray(ctx, current_dot, second_dot, extents); return;
            case Target::target_polyray: write_multi_polyray(ctx, current_dot, second_dot, extents); return;
            case Target::target_vivid: write_multi_vivid(ctx, current_dot, second_dot, extents); return;
            case Target::target_glb: return;
        }
        // Keeps a target value outside the enumerators from falling through to the layouts below.
        return;
    }
    switch (ctx.target) {
        case Target::target_povray:
            if (ctx.spheres_only) {
                write_spheres_povray(ctx, current_dot, extents);
            } else if (ctx.cones_only) {
                write_cones_povray(ctx, current_dot, second_dot, extents);
            } else if (ctx.group_by_type) {
                write_grouped_povray(ctx, current_dot, second_dot, extents);
            } else {
                write_single_povray(ctx, current_dot, second_dot, extents);
            }
            return;
        case Target::target_polyray:
            if (ctx.spheres_only) {
                write_spheres_polyray(ctx, current_dot, extents);
            } else if (ctx.cones_only) {
                write_cones_polyray(ctx, current_dot, second_dot, extents);
            } else if (ctx.group_by_type) {
                write_grouped_polyray(ctx, current_dot, second_dot, extents);
            } else {
                write_single_polyray(ctx, current_dot, second_dot, extents);
            }
            return;
        case Target::target_vivid: dispatch_vivid(ctx, current_dot, second_dot, extents); return;
        case Target::target_glb: return;
    }
}

}  // namespace vorn
