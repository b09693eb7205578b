#include "layouts/layout_lines.h"

#include "scene/emit.h"
#include "scene/pre_transforms.h"

namespace vorn {

void write_object_name_line(RunContext& ctx) {
    if (ctx.options.target == Target::target_polyray) {
        emit_line(ctx.scene, "define ", ctx.options.object_name);
    } else {
        emit_line(ctx.scene, "#declare ", ctx.options.object_name, " =");
    }
}

void write_open_line(RunContext& ctx, int depth) {
    emit_line_indented(ctx.scene, depth, ctx.options.target == Target::target_polyray ? "object {" : "union {");
}

void write_texture_line(RunContext& ctx, int depth, std::string_view name) {
    if (ctx.options.target == Target::target_polyray) {
        emit_line_indented(ctx.scene, depth, name);
    } else {
        emit_line_indented(ctx.scene, depth, "texture { ", name, " }");
    }
}

void write_union_transforms(RunContext& ctx, int depth) {
    write_indent(ctx.scene, depth);
    write_pre_transforms(ctx.scene);
    emit_line(ctx.scene);
}

bool sphere_texture_on_union(const RunContext& ctx) {
    return ctx.options.sphere_texture_named && !ctx.options.sphere_verbose && !ctx.options.sphere_variant1 && !ctx.options.sphere_variant2;
}

bool cone_texture_on_union(const RunContext& ctx) { return ctx.options.cone_texture_named && !ctx.options.cone_verbose; }

}  // namespace vorn
