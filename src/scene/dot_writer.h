#pragma once

#include "base/dot_record.h"
#include "scene/place.h"
#include "scene/scene_writer.h"

namespace vorn {

// One sphere line for the run's target and sphere form, placed as the
// layout says.
void write_dot(SceneWriter& scene, const DotRecord& dot, const Place& place);

// The pieces the sphere forms share.
void emit_pov_sphere_head(SceneWriter& scene, const DotRecord& dot, const Place& place);
void emit_polyray_sphere_head(SceneWriter& scene, const DotRecord& dot, const Place& place);
void emit_sphere_texture_block(SceneWriter& scene);
void emit_sphere_texture_name(SceneWriter& scene);

}  // namespace vorn
