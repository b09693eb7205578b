#pragma once

#include "layouts/layout_walk.h"

namespace vorn {

// Runs the layout writer of the run's (target, layout form), from the
// table in dispatch.cpp. The walk's previous dot is the first dot, the
// input stands after it, and the extents start from that dot.
void dispatch_layout(LayoutWalk& walk);

}  // namespace vorn
