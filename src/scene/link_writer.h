#pragma once

#include "base/dot_record.h"
#include "scene/place.h"
#include "scene/scene_writer.h"

namespace vorn {

// One connector line from `first` to `second`, tangent to both spheres.
// Placed as the layout says.
void write_link(SceneWriter& scene, const DotRecord& first, const DotRecord& second, const Place& place);

}  // namespace vorn
