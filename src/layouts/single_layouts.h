/*
 * Writes spheres and links as one object; walk.state.previous must already hold the first dot.
 */
#pragma once

#include "base/dot_record.h"
#include "geometry/extents.h"
#include "layouts/layout_walk.h"

namespace vorn {

void write_single_povray(LayoutWalk& walk);
void write_single_polyray(LayoutWalk& walk);

}  // namespace vorn
