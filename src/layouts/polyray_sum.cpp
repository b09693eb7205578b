/*
 * Combines the look-aheads with the options to tell whether a sum goes on.
 */
#include "layouts/polyray_sum.h"

#include "layouts/look_ahead.h"

namespace vorn {

bool single_sphere_joined(RunContext& ctx, bool bounded) {
    if (!bounded) return ctx.options.connect_ends || peek_any_dot(ctx);
    // With connect_ends, a cluster's last dot gives false while clusters remain and true at the
    // file's end.
    return peek_in_cluster(ctx) || (ctx.options.connect_ends && !peek_any_dot(ctx));
}

bool grouped_member_joined(RunContext& ctx, bool bounded, bool closing_link_follows) {
    if (bounded) return peek_in_cluster(ctx);
    return peek_any_dot(ctx) || closing_link_follows;
}

}  // namespace vorn
