#pragma once

#include <vector>

#include "gltf/dot_source.h"
#include "gltf/glb_plan.h"
#include "gltf/glb_settings.h"
#include "gltf/json_text.h"
#include "gltf/unit_sphere.h"

namespace vorn {

// The JSON chunk's document. A node per dot (without instancing) is read
// from the source on the way, so writing it is a pass over the input;
// measuring it takes `dot_nodes_size`, the sum of dot_node_text's sizes,
// instead.
void write_glb_document(JsonText& json, const GlbSettings& settings, const GlbHeader& header,
                        const GlbPlan& plan, const std::vector<ClusterStats>& clusters,
                        const std::vector<ConeChunk>& chunks, const UnitSphere& sphere, DotSource& source,
                        std::uint64_t dot_nodes_size);

// The node of one dot's sphere, with the comma before it, into `out`;
// its length. Numbers read back as the dot's own.
inline constexpr std::size_t dot_node_text_max = 200;
std::size_t dot_node_text(const DotRecord& dot, char* out);

}  // namespace vorn
