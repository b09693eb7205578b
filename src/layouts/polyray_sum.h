#pragma once

#include "base/dialect.h"
#include "layouts/layout_walk.h"

namespace vorn {

// A primitive placed as a member of a sum, followed by the sum's joiner
// when `more()` tells that another member follows it. Only a target whose
// objects are sums asks: the look-ahead reads lines again, and runs their
// assignments again.
template <typename More>
Place summed(const LayoutWalk& walk, const Place& place, More&& more) {
    return dialect_of(walk.options.target).members_summed ? place.joined(more()) : place;
}

// Whether the PolyRay primitive about to be written has another member of
// its sum after it, so that it must end with " +". The input stands just
// after the dot last read; the look-aheads leave it there. Look-aheads
// perform assignments again, so each runs only when its answer is needed,
// in the order written below.

// Single-object layout, a sphere after a link. Without bounding the sum is
// the whole file and option c's closing link follows the last sphere; with
// bounding the sum is one cluster object, and the closing link joins the
// last cluster's object.
bool single_sphere_joined(LayoutWalk& walk, bool bounded);

// Spheres-only and cones-only writers (also as halves of option g). Without
// bounding the sum is the writer's whole object, where the closing link of
// option c, when `closing_link_follows`, comes after the last member; with
// bounding each cluster object is its own sum.
bool grouped_member_joined(LayoutWalk& walk, bool bounded, bool closing_link_follows);

}  // namespace vorn
