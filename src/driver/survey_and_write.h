#pragma once

#include "layouts/run_context.h"

namespace vorn {

// The whole conversion once both files are open: the survey pass, which
// counts and checks the input, then the writer pass.
void survey_and_write(RunContext& ctx);

}  // namespace vorn
