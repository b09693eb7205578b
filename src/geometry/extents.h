#pragma once

#include "base/dot_record.h"
#include "base/point3.h"

namespace vorn {

// The corners of the spheres seen so far: of all of them, and of the
// cluster being read.
struct Extents {
    Point3 overall_max;
    Point3 overall_min;
    Point3 cluster_max;
    Point3 cluster_min;
};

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
// A walk's extents from `before`, those of its first part, and `after`,
// those its second part left having begun its own at a cluster's start:
// that cluster's, and the overall ones widened as adding the second part's
// dots one by one would.
Extents joined_extents(const Extents& before, const Extents& after);

}  // namespace vorn
