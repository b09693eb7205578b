/*
 * Writers that gather the primitives by kind; each expects the first dot in the walk's previous,
 * the input just after it.
 */
#pragma once

#include "base/dot_record.h"
#include "geometry/extents.h"
#include "layouts/layout_walk.h"

namespace vorn {

void write_spheres_povray(LayoutWalk& walk);
void write_cones_povray(LayoutWalk& walk);
void write_grouped_povray(LayoutWalk& walk);
void write_spheres_polyray(LayoutWalk& walk);
void write_cones_polyray(LayoutWalk& walk);
void write_grouped_polyray(LayoutWalk& walk);

}  // namespace vorn
