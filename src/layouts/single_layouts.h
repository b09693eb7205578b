#pragma once

#include "base/dot_record.h"
#include "geometry/extents.h"
#include "layouts/run_context.h"

namespace vorn {

void write_single_povray(RunContext& ctx, DotRecord& current_dot, DotRecord& second_dot, Extents& extents);
void write_single_polyray(RunContext& ctx, DotRecord& current_dot, DotRecord& second_dot, Extents& extents);

}  // namespace vorn
