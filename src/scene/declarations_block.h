#pragma once

#include "run/run_context.h"
#include "base/survey_result.h"

namespace vorn {

void write_declarations_block(RunContext& ctx, const SurveyResult& survey);

}  // namespace vorn
