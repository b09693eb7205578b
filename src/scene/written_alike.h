#pragma once

#include "base/point3.h"
#include "scene/scene_writer.h"

namespace vorn {

// Whether two numbers are written as the same text at the run's places, as
// a ray tracer reads them back: "-0" is 0. Cheap unless the two lie within
// a few units of the last place of each other.
bool written_alike(SceneWriter& scene, double a, double b);

// The same for two points; with `through_names` an axis that is written by
// its common-value name (XX, YY, ZZ) is alike whatever its values.
bool points_written_alike(SceneWriter& scene, const Point3& a, const Point3& b, bool through_names);

}  // namespace vorn
