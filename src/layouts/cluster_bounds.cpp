/*
 * Keeps a cluster's box in step with a link that enters from the cluster before: both its dots are
 * counted at the start, and the box is written at the end.
 */
#include "layouts/cluster_bounds.h"

#include "scene/bounds_block.h"
#include "scene/emit.h"

namespace vorn {

void start_cluster_with_link(Extents& extents, const DotRecord& last_of_closed, const DotRecord& first_of_new) {
    start_cluster_extents(extents, last_of_closed);
    add_dot_to_extents(last_of_closed, extents);
    add_dot_to_extents(first_of_new, extents);
}

void end_bounded_cluster(LayoutWalk& walk, std::string_view comment, int depth, const Extents& extents) {
    emit_line_indented(walk.text(), depth, comment);
    write_bounds(walk.text(), BoundsScope::cluster, depth, extents);
}

}  // namespace vorn
