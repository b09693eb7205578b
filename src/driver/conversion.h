#pragma once

#include "layouts/run_context.h"

namespace vorn {

// The run sequence: opens the input and the output, surveys the input,
// writes the scene and closes both files. A failure ends it by throwing
// RunFailure with the output still open; the caller closes it with
// close_after_failure.
void run_conversion(RunContext& ctx);

}  // namespace vorn
