#pragma once

#include "layouts/run_context.h"

namespace vorn {

// The binary glTF target after the survey pass: the run's input, options
// and output handed to the glTF writer, its pieces' work spread over a
// crew of `threads` (the owner, this thread, counted).
void write_glb_target(RunContext& ctx, const SurveyResult& survey, int threads);

// The progress ticks write_glb_target makes for a survey of `dots` dots.
std::int64_t glb_target_ticks(const Options& options, std::int64_t dots);

}  // namespace vorn
