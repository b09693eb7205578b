#pragma once

#include "base/dot_record.h"
#include "geometry/extents.h"
#include "layouts/run_context.h"

namespace vorn {

void write_multi_povray(RunContext& ctx, DotRecord& current_dot, DotRecord& second_dot, Extents& extents);
void write_multi_polyray(RunContext& ctx, DotRecord& current_dot, DotRecord& second_dot, Extents& extents);

}  // namespace vorn
