#pragma once

#include "input/dot_record.h"
#include "scene/link_geometry.h"
#include "survey/point3.h"

namespace vorn {

// The connector end `distance` along the link, first + distance *
// difference / length, without the two turns turned_point takes. True only
// when every coordinate provably prints at `places` exactly as
// turned_point's does; otherwise `out` is not to be used and the caller
// takes turned_point. Needs only the link's span, not its angles.
bool direct_end_point(const DotRecord& first, const LinkGeometry& g, double distance, int places, Point3& out);

}  // namespace vorn
