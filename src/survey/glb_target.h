#pragma once

#include "run/run_context.h"
#include "survey/extents.h"

namespace vorn {

// The binary glTF target after the survey pass: the run's input, options
// and output handed to the glTF writer.
void write_glb_target(RunContext& ctx, const Extents& extents);

}  // namespace vorn
