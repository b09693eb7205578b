#pragma once

#include <vector>

#include "gltf/dot_source.h"
#include "gltf/glb_plan.h"
#include "gltf/glb_settings.h"
#include "gltf/json_text.h"
#include "gltf/unit_sphere.h"

namespace vorn {

// The JSON chunk's document. A node per dot (without instancing) is read
// from the source on the way, so writing it is a pass over the input.
void write_glb_document(JsonText& json, const GlbSettings& settings, const GlbHeader& header,
                        const GlbPlan& plan, const std::vector<ClusterStats>& clusters,
                        const std::vector<ConeChunk>& chunks, const UnitSphere& sphere, DotSource& source);

}  // namespace vorn
