#pragma once

#include "run/run_context.h"

namespace vorn {

// The editable translate-scale-translate before a texture (option sc).
void write_pre_transforms(RunContext& ctx);

}  // namespace vorn
