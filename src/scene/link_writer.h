#pragma once

#include "base/dot_record.h"
#include "run/run_context.h"

namespace vorn {

// One connector line from `first` to `second`, tangent to both spheres.
void write_link(RunContext& ctx, const DotRecord& first, const DotRecord& second, int depth);

void emit_cone_texture_block(RunContext& ctx);
void emit_cone_texture_name(RunContext& ctx);

}  // namespace vorn
