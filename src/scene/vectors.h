#pragma once

#include "scene/emit.h"
#include "scene/place.h"
#include "scene/scene_writer.h"

namespace vorn {

enum class Trailer : int { none = 0, comma = 1, space = 2 };

// Coordinates of dots (common-value names honoured).
void emit_point_vector(SceneWriter& scene, double x, double y, double z, bool with_comma);
void emit_point_triple(SceneWriter& scene, double x, double y, double z);
// Derived numbers (always plain).
void emit_vector(SceneWriter& scene, double a, double b, double c, Trailer trailer);
void emit_triple(SceneWriter& scene, double a, double b, double c);
// Closes a Vivid primitive's line: " \" when the macro goes on after it,
// then the line end.
void end_macro_line(SceneWriter& scene, const Place& place);

}  // namespace vorn
