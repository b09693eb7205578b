#pragma once

#include "scene/place.h"
#include "scene/scene_writer.h"

namespace vorn {

// The editable translate-scale-translate before a texture (option sc).
void write_pre_transforms(SceneWriter& scene);
// The same, when the layout gives them to this primitive.
void write_pre_transforms(SceneWriter& scene, const Place& place);

}  // namespace vorn
