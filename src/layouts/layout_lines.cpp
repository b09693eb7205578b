#include "layouts/layout_lines.h"

#include "base/dialect.h"
#include "scene/emit.h"
#include "scene/pre_transforms.h"

namespace vorn {

void write_object_name_line(RunContext& ctx) {
    const Dialect& words = dialect_of(ctx.options.target);
    emit_line(ctx.scene, words.name_open, ctx.options.object_name, words.name_close);
}

void write_open_line(RunContext& ctx, int depth) {
    emit_line_indented(ctx.scene, depth, dialect_of(ctx.options.target).open_line);
}

void write_texture_line(RunContext& ctx, int depth, std::string_view name) {
    const Dialect& words = dialect_of(ctx.options.target);
    emit_line_indented(ctx.scene, depth, words.texture_open, name, words.texture_close);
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
