#pragma once

#include "layouts/run_context.h"

namespace vorn {

// The run sequence: opens the input and the output, surveys the input,
// writes the scene and closes both files. It owns the output from its
// opening to its close: on a failure it closes it as the failure leaves it
// and lets the failure go on (RunFailure, or an allocation failure). The
// input stays open, so that the report can count its lines.
void run_conversion(RunContext& ctx);

}  // namespace vorn
