/*
 * Declares layout writers that share one signature: each takes the walk by reference, so its
 * changes reach the caller.
 */
#pragma once

#include "base/dot_record.h"
#include "geometry/extents.h"
#include "layouts/layout_walk.h"

namespace vorn {

void write_single_vivid(LayoutWalk& walk);
void write_spheres_only_vivid(LayoutWalk& walk);
void write_cones_only_vivid(LayoutWalk& walk);
void write_grouped_vivid(LayoutWalk& walk);
void write_multi_vivid(LayoutWalk& walk);

}  // namespace vorn
