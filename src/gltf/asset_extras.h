#pragma once

#include "gltf/glb_settings.h"
#include "gltf/json_text.h"

namespace vorn {

// The object of the asset's extras: what the scene text's header tells
// (source, counts, extents, centring translation, normalisation factors,
// the options), measured as the header measures it.
void write_asset_extras(JsonText& json, const GlbSettings& settings, const GlbHeader& header, bool instanced);

}  // namespace vorn
