#pragma once

#include "base/dot_record.h"
#include "scene/place.h"
#include "scene/scene_writer.h"

namespace vorn {

// One sphere line for the run's target and sphere form, placed as the
// layout says.
void write_dot(SceneWriter& scene, const DotRecord& dot, const Place& place);

}  // namespace vorn
