#pragma once

#include "layouts/run_context.h"
#include "scene/extents.h"

namespace vorn {

// The first pass of survey_input: reads the whole input once and tells
// its counts, last dot, extents and common values. Stops the run on input
// that no layout can write. Writes nothing; the input is left rewound to
// its start.
SurveyResult count_input(RunContext& ctx);

}  // namespace vorn
