#pragma once

#include "base/dot_record.h"
#include "geometry/extents.h"
#include "layouts/run_context.h"

namespace vorn {

// Runs the layout writer of the run's (target, layout form), from the
// table in dispatch.cpp. `current_dot` holds the first dot and the input
// stands after it; `extents` starts from that dot.
void dispatch_layout(RunContext& ctx, DotRecord& current_dot, DotRecord& second_dot, Extents& extents);

}  // namespace vorn
