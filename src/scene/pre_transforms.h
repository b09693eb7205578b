#pragma once

#include "run/run_context.h"
#include "scene/place.h"

namespace vorn {

// The editable translate-scale-translate before a texture (option sc).
void write_pre_transforms(RunContext& ctx);
// The same, when the layout gives them to this primitive.
void write_pre_transforms(RunContext& ctx, const Place& place);

}  // namespace vorn
