#pragma once

#include "gltf/glb_json_parts.h"
#include "gltf/glb_materials.h"
#include "gltf/glb_plan.h"
#include "gltf/glb_settings.h"
#include "gltf/glb_viewpoint.h"
#include "gltf/json_text.h"
#include "gltf/piece_encoder.h"

namespace vorn {

// The parts of the document that come from walking the input, each the
// run of elements it adds to its array (see GlbJsonParts for the commas).
class DocumentWalks {
public:
    virtual ~DocumentWalks() = default;
    virtual void cluster_nodes(JsonText& json) = 0;  // with m
    virtual void leaf_nodes(JsonText& json) = 0;
    virtual void piece_meshes(JsonText& json, bool& first) = 0;
    virtual void piece_accessors(JsonText& json, bool& first) = 0;
    virtual void piece_views(JsonText& json) = 0;
};

// Everything else the JSON chunk needs.
struct GlbDocument {
    const GlbSettings& settings;
    const GlbHeader& header;
    const GlbPlan& plan;
    const GlbMaterials& materials;
    const GlbViewpoint* viewpoint;     // null without a camera
    const PositionBounds& unit_bounds;  // of the unit sphere, where it is shared
    Point3 root_origin;                 // in the file's frame
};

void write_glb_document(JsonText& json, const GlbDocument& document, DocumentWalks& walks);

}  // namespace vorn
