/*
 * Keeps two axis-aligned boxes around dots taken as spheres, one for the cluster being read and
 * one for everything so far. The first dot sets both through reset_extents, after which
 * add_dot_to_extents grows them dot by dot. Boxes gathered over separate stretches of dots are
 * merged by the last two functions.
 */
#include "geometry/extents.h"

namespace vorn {

DotExtent dot_extent(const DotRecord& dot) {
    return {{dot.x - dot.r, dot.y - dot.r, dot.z - dot.r}, {dot.x + dot.r, dot.y + dot.r, dot.z + dot.r}};
}

void reset_extents(Extents& extents, const DotRecord& dot) {
    const DotExtent e = dot_extent(dot);
    extents.overall_min = e.low;
    extents.overall_max = e.high;
    extents.cluster_min = e.low;
    extents.cluster_max = e.high;
}

// The overall box stays as it was: this dot reaches it only when add_dot_to_extents next folds the
// cluster's box in.
void start_cluster_extents(Extents& extents, const DotRecord& dot) {
    const DotExtent e = dot_extent(dot);
    extents.cluster_min = e.low;
    extents.cluster_max = e.high;
}

namespace {

// The strict comparisons keep the held value on a tie, so a 0.0 met first survives a later -0.0.
void widen(Point3& max, Point3& min, const Point3& high, const Point3& low) {
    if (max.x < high.x) max.x = high.x;
    if (max.y < high.y) max.y = high.y;
    if (max.z < high.z) max.z = high.z;
    if (min.x > low.x) min.x = low.x;
    if (min.y > low.y) min.y = low.y;
    if (min.z > low.z) min.z = low.z;
}

}  // namespace

void add_dot_to_extents(const DotRecord& dot, Extents& extents) {
    const DotExtent e = dot_extent(dot);
    widen(extents.cluster_max, extents.cluster_min, e.high, e.low);
    widen(extents.overall_max, extents.overall_min, extents.cluster_max, extents.cluster_min);
}

void add_later_extents(const Extents& later, Extents& extents) {
    widen(extents.cluster_max, extents.cluster_min, later.overall_max, later.overall_min);
    widen(extents.overall_max, extents.overall_min, later.overall_max, later.overall_min);
}

Extents joined_extents(const Extents& before, const Extents& after) {
    Extents joined = after;
    // The earlier part goes in first, so that ties keep its values.
    joined.overall_max = before.overall_max;
    joined.overall_min = before.overall_min;
    widen(joined.overall_max, joined.overall_min, after.overall_max, after.overall_min);
    return joined;
}

}  // namespace vorn
