/*
 * Decides, by looking ahead only where needed, whether a sum continues after a member.
 */
#include "layouts/polyray_sum.h"

#include "layouts/look_ahead.h"

namespace vorn {

// With bounding, a cluster's last sphere is joined only when the closing link comes next.
bool single_sphere_joined(LayoutWalk& walk, bool bounded) {
    if (!bounded) return walk.options.connect_ends || peek_any_dot(walk);
    return peek_in_cluster(walk) || (walk.options.connect_ends && !peek_any_dot(walk));
}

bool grouped_member_joined(LayoutWalk& walk, bool bounded, bool closing_link_follows) {
    if (bounded) return peek_in_cluster(walk);
    return peek_any_dot(walk) || closing_link_follows;
}

}  // namespace vorn
