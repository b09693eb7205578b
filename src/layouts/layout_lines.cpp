/*
 * Writes the lines that open, name, texture and transform an object, taking the wording from the
 * target's dialect, and decides which texture belongs on a union. The predicates only read the
 * options, so writers can ask them at any point.
 */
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

// Other sphere forms give false even with a texture named.
bool sphere_texture_on_union(const Options& o) {
    return o.sphere_texture_named && o.sphere_form == SphereForm::sphere_form_basic;
}

// A verbose cone gives false, whatever quadric_cones says.
bool cone_texture_on_union(const Options& o) { return o.cone_texture_named && !o.cone_verbose; }

// The first match wins, so a general texture hides a sphere or cone one. The pointer refers into
// the options and must not outlive them; null means no texture.
const std::string* whole_object_texture(const Options& o) {
    if (o.texture_named) return &o.texture_name;
    if (o.spheres_only && o.sphere_texture_named) return &o.sphere_texture_name;
    if (o.cones_only && o.cone_texture_named) return &o.cone_texture_name;
    return nullptr;
}

}  // namespace vorn
