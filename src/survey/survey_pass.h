#pragma once

#include "run/run_context.h"
#include "survey/extents.h"

namespace vorn {

// The first pass of survey_input: reads the whole input once, counts its
// dots and clusters, clears the common-value flag of every coordinate that
// differs between dots, keeps the last dot and leaves the extents of the
// whole file in `extents`. Stops the run on input that no layout can
// write. Writes nothing; the input is left rewound to its start.
void count_input(RunContext& ctx, Extents& extents);

}  // namespace vorn
