#pragma once

#include <string_view>

#include "base/dot_record.h"
#include "geometry/extents.h"
#include "layouts/layout_walk.h"

namespace vorn {

// The cluster bounding cycle of the writers whose links run across cluster
// breaks. The link that crosses a break stands in the new cluster, so the
// new cluster's box starts from that link's first dot, the last dot of the
// closed cluster, and takes in the new cluster's first dot at once.
void start_cluster_with_link(Extents& extents, const DotRecord& last_of_closed, const DotRecord& first_of_new);

// The placeholder comment line and the cluster's bounding object that end
// a bounded cluster, both at `depth`.
void end_bounded_cluster(LayoutWalk& walk, std::string_view comment, int depth, const Extents& extents);

}  // namespace vorn
