#pragma once

#include "base/dot_record.h"
#include "base/point3.h"
#include "scene/scene_writer.h"

namespace vorn {

struct Extents {
    Point3 overall_max;
    Point3 overall_min;
    Point3 cluster_max;
    Point3 cluster_min;
};

enum class BoundsScope : int { scope_overall = 0, scope_cluster = 1 };

struct DotExtent {
    Point3 low;
    Point3 high;
};

DotExtent dot_extent(const DotRecord& dot);
// All four members from one dot's corners.
void reset_extents(Extents& extents, const DotRecord& dot);
// The cluster members from one dot's corners (a new bounded cluster).
void start_cluster_extents(Extents& extents, const DotRecord& dot);
void add_dot_to_extents(const DotRecord& dot, Extents& extents);
// Widens by the overall extents of dots that came after: the same result,
// ties and signed zeros included, as adding those dots one by one.
void add_later_extents(const Extents& later, Extents& extents);
void write_bounds(SceneWriter& scene, BoundsScope scope, int depth, const Extents& extents);

}  // namespace vorn
