#pragma once

#include "layouts/layout_walk.h"

namespace vorn {

// True when another dot of the current cluster follows (comments and
// assignments passed over, a blank line or the end answers no). The input
// stands where it stood.
bool peek_in_cluster(LayoutWalk& walk);

// True when a dot follows anywhere further on in the file.
bool peek_any_dot(LayoutWalk& walk);

}  // namespace vorn
