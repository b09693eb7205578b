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

// Inside the named macro a texture line is indented and continued.
void write_vivid_texture_line(RunContext& ctx, const std::string& name) {
    if (ctx.options.object_named) {
        emit_line_indented(ctx, 1, name, " \\");
    } else {
        emit_line(ctx, name);
    }
}

void dispatch_vivid(RunContext& ctx, DotRecord& current_dot, DotRecord& second_dot, Extents& extents) {
    if (ctx.options.object_named) emit_line(ctx, "#define ", ctx.options.object_name, " \\ ");
    if (ctx.options.texture_named) write_vivid_texture_line(ctx, ctx.options.texture_name);
    const bool sphere_texture_line = ctx.options.sphere_texture_named && !ctx.options.sphere_verbose;
    if (ctx.options.spheres_only) {
        if (sphere_texture_line) write_vivid_texture_line(ctx, ctx.options.sphere_texture_name);
        write_spheres_vivid(ctx, current_dot, true, extents);
    } else if (ctx.options.cones_only) {
        write_cones_vivid(ctx, current_dot, second_dot, extents);
    } else if (ctx.options.group_by_type) {
        if (sphere_texture_line) write_vivid_texture_line(ctx, ctx.options.sphere_texture_name);
        write_spheres_vivid(ctx, current_dot, false, extents);
        if (ctx.options.cone_texture_named && !ctx.options.cone_verbose) write_vivid_texture_line(ctx, ctx.options.cone_texture_name);
        rewind_input(ctx);
        LineKind kind = LineKind::comment_line;
        read_next_dot(ctx, kind, current_dot);
        write_cones_vivid(ctx, current_dot, second_dot, extents);
    } else {
        write_single_vivid(ctx, current_dot, second_dot, extents);
    }
}

}  // namespace

void dispatch_layout(RunContext& ctx, DotRecord& current_dot, DotRecord& second_dot, Extents& extents) {
    if (ctx.options.multi_unions) {
        switch (ctx.options.target) {
            case Target::target_povray: write_multi_povray(ctx, current_dot, second_dot, extents); return;
            case Target::target_polyray: write_multi_polyray(ctx, current_dot, second_dot, extents); return;
            case Target::target_vivid: write_multi_vivid(ctx, current_dot, second_dot, extents); return;
        }
        return;
    }
    switch (ctx.options.target) {
        case Target::target_povray:
            if (ctx.options.spheres_only) {
                write_spheres_povray(ctx, current_dot, extents);
            } else if (ctx.options.cones_only) {
                write_cones_povray(ctx, current_dot, second_dot, extents);
            } else if (ctx.options.group_by_type) {
                write_grouped_povray(ctx, current_dot, second_dot, extents);
            } else {
                write_single_povray(ctx, current_dot, second_dot, extents);
            }
            return;
        case Target::target_polyray:
            if (ctx.options.spheres_only) {
                write_spheres_polyray(ctx, current_dot, extents);
            } else if (ctx.options.cones_only) {
                write_cones_polyray(ctx, current_dot, second_dot, extents);
            } else if (ctx.options.group_by_type) {
                write_grouped_polyray(ctx, current_dot, second_dot, extents);
            } else {
                write_single_polyray(ctx, current_dot, second_dot, extents);
            }
            return;
        case Target::target_vivid: dispatch_vivid(ctx, current_dot, second_dot, extents); return;
    }
}

}  // namespace vorn
