/*
 * Writes the lines the layout writers share, taking the words from the target's dialect and
 * sending them to the walk's text; the texture tests tell callers which texture belongs on an
 * enclosing object.
 */
#include "layouts/layout_lines.h"

#include "base/dialect.h"
#include "scene/emit.h"
#include "scene/pre_transforms.h"

namespace vorn {

void write_object_name_line(LayoutWalk& walk) {
    const Dialect& words = dialect_of(walk.options.target);
    // The name is dereferenced unchecked, so callers test object_name first.
    emit_line(walk.text(), words.name_open, *walk.options.object_name, words.name_close);
}

void write_open_line(LayoutWalk& walk, int depth) {
    emit_line_indented(walk.text(), depth, dialect_of(walk.options.target).open_line);
}

void write_texture_line(LayoutWalk& walk, int depth, std::string_view name) {
    const Dialect& words = dialect_of(walk.options.target);
    emit_line_indented(walk.text(), depth, words.texture_open, name, words.texture_close);
}

void write_union_transforms(LayoutWalk& walk, int depth) {
    write_indent(walk.text(), depth);
    write_pre_transforms(walk.text());
    emit_line(walk.text());
}

bool sphere_texture_on_union(const Options& o) {
    return o.sphere_texture_name.has_value() && o.sphere_form == SphereForm::basic;
}

bool cone_texture_on_union(const Options& o) { return o.cone_texture_name.has_value() && !o.cone_verbose; }

// The general texture wins even when spheres_only or cones_only has its own; the pointer refers
// into the options and is valid only as long as they are.
const std::string* whole_object_texture(const Options& o) {
    if (o.texture_name.has_value()) return &*o.texture_name;
    if (o.spheres_only && o.sphere_texture_name.has_value()) return &*o.sphere_texture_name;
    if (o.cones_only && o.cone_texture_name.has_value()) return &*o.cone_texture_name;
    return nullptr;
}

}  // namespace vorn
