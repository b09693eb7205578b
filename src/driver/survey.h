#pragma once

#include "layouts/run_context.h"

namespace vorn {

// The whole conversion once both files are open: counts and checks the
// input, writes the header and declarations, runs the layout writer.
void survey_input(RunContext& ctx);

}  // namespace vorn
