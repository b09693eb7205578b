#pragma once

#include "base/dot_record.h"
#include "geometry/extents.h"
#include "layouts/layout_walk.h"

namespace vorn {

void write_multi_povray(LayoutWalk& walk);
void write_multi_polyray(LayoutWalk& walk);

}  // namespace vorn
