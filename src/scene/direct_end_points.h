#pragma once

#include "base/dot_record.h"
#include "base/point3.h"
#include "geometry/link_geometry.h"

namespace vorn {

// The connector's ends `start` and `end` along the link, first + distance
// * difference / length, without the two turns turned_point takes. True
// only when every coordinate of both provably prints at `places` exactly
// as turned_point's does; otherwise the points are not to be used and the
// caller takes turned_point. Needs only the link's span, not its angles.
bool direct_end_points(const DotRecord& first, const LinkGeometry& g, double start, double end, int places,
                       Point3& start_point, Point3& end_point);

}  // namespace vorn
