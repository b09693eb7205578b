#pragma once

#include "input/dot_record.h"
#include "run/run_context.h"

namespace vorn {

// One sphere line for the run's target and sphere form.
void write_dot(RunContext& ctx, const DotRecord& dot, int depth);

}  // namespace vorn
