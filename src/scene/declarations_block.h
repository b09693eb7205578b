#pragma once

#include "run/run_context.h"
#include "survey/point3.h"

namespace vorn {

void write_declarations_block(RunContext& ctx, const Point3& overall_max, const Point3& overall_min);

}  // namespace vorn
