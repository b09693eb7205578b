#pragma once

#include <string>
#include <string_view>

#include "layouts/layout_walk.h"

namespace vorn {

// Lines the layout writers share, in the words of the run's target.

// The line that names the object ("#declare <name> =" for POV-Ray), at
// column 0.
void write_object_name_line(LayoutWalk& walk);

// The line that opens an object of several primitives, at `depth`.
void write_open_line(LayoutWalk& walk, int depth);

// A texture line ("texture { <name> }" for POV-Ray) at `depth`.
void write_texture_line(LayoutWalk& walk, int depth, std::string_view name);

// The editable transforms once for a whole union, on a line of their own,
// for a union whose primitives were written without them (option sc).
void write_union_transforms(LayoutWalk& walk, int depth);

// The placed sphere forms and the verbose cone carry their own textures,
// so a union-level texture line is only for the other forms.
bool sphere_texture_on_union(const Options& options);
bool cone_texture_on_union(const Options& options);

// The texture of the whole object: the general one, or with so or co the
// one kind's texture standing in for it; null for none.
const std::string* whole_object_texture(const Options& options);

}  // namespace vorn
