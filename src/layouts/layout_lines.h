#pragma once

#include <string_view>

#include "run/run_context.h"

namespace vorn {

// Lines the POV-Ray and PolyRay writers of the single-object and
// type-grouped layouts share.

// "#declare <name> =" (POV-Ray) or "define <name>" (PolyRay), at column 0.
void write_object_name_line(RunContext& ctx);

// "union {" (POV-Ray) or "object {" (PolyRay) at `depth`.
void write_open_line(RunContext& ctx, int depth);

// "texture { <name> }" (POV-Ray) or the bare name (PolyRay) at `depth`.
void write_texture_line(RunContext& ctx, int depth, std::string_view name);

// The editable transforms once for a whole union, on a line of their own,
// for a union whose primitives were written without them (option sc).
void write_union_transforms(RunContext& ctx, int depth);

// The verbose and polar sphere forms and the verbose cone carry their own
// textures, so a union-level texture line is only for the other forms.
bool sphere_texture_on_union(const RunContext& ctx);
bool cone_texture_on_union(const RunContext& ctx);

}  // namespace vorn
