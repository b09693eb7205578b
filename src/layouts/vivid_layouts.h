#pragma once

#include "base/dot_record.h"
#include "geometry/extents.h"
#include "layouts/run_context.h"

namespace vorn {

void write_single_vivid(RunContext& ctx, DotRecord& current_dot, DotRecord& second_dot, Extents& extents);
void write_spheres_only_vivid(RunContext& ctx, DotRecord& current_dot, DotRecord& second_dot, Extents& extents);
void write_cones_only_vivid(RunContext& ctx, DotRecord& current_dot, DotRecord& second_dot, Extents& extents);
void write_grouped_vivid(RunContext& ctx, DotRecord& current_dot, DotRecord& second_dot, Extents& extents);
void write_multi_vivid(RunContext& ctx, DotRecord& current_dot, DotRecord& second_dot, Extents& extents);

}  // namespace vorn
