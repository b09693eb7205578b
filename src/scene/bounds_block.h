#pragma once

#include "geometry/extents.h"
#include "scene/scene_writer.h"

namespace vorn {

enum class BoundsScope : int { overall = 0, cluster = 1 };

// The bounding object of the whole scene or of the cluster (where the
// target has one) and the range comments, at `depth`.
void write_bounds(SceneWriter& scene, BoundsScope scope, int depth, const Extents& extents);

}  // namespace vorn
