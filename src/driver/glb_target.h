#pragma once

#include "input/line_source.h"
#include "layouts/run_context.h"

namespace vorn {

class WorkCrew;

// The binary glTF target after the survey pass: the run's input (its own
// lines, or `lines` read ahead from the same file), options and output
// handed to the glTF writer, its pieces' work spread over `crew`, or over
// a crew of its own of `threads` (the owner, this thread, counted).
void write_glb_target(RunContext& ctx, const SurveyResult& survey, int threads, LineSource* lines = nullptr,
                      WorkCrew* crew = nullptr);

// The progress ticks write_glb_target makes for a survey of `dots` dots.
std::int64_t glb_target_ticks(const Options& options, std::int64_t dots);

}  // namespace vorn
