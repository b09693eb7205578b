#pragma once

#include "base/dot_record.h"
#include "run/run_context.h"
#include "scene/place.h"

namespace vorn {

// One connector line from `first` to `second`, tangent to both spheres.
// Placed as the layout says.
void write_link(RunContext& ctx, const DotRecord& first, const DotRecord& second, const Place& place);

void emit_cone_texture_block(RunContext& ctx);
void emit_cone_texture_name(RunContext& ctx);

}  // namespace vorn
