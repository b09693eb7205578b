/*
 * Emits the transforms as symbolic names, not numbers; the trailing space lets the next text
 * follow on the same line.
 */
#include "scene/pre_transforms.h"

#include "scene/emit.h"

namespace vorn {

void write_pre_transforms(SceneWriter& scene, const Place& place) {
    if (place.transforms) write_pre_transforms(scene);
}

void write_pre_transforms(SceneWriter& scene) {
    emit(scene, "translate < transx1, transy1, transz1 > ", "scale < scalex1, scaley1, scalez1 > ",
         "translate < transx2, transy2, transz2 > ");
}

}  // namespace vorn
