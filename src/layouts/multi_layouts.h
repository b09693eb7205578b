#pragma once

#include "base/dot_record.h"
#include "geometry/extents.h"
#include "layouts/layout_walk.h"

namespace vorn {

// One object a cluster (m), for POV-Ray and PolyRay.
void write_multi(LayoutWalk& walk);

}  // namespace vorn
