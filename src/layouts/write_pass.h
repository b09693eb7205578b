#pragma once

#include "base/options.h"
#include "base/survey_result.h"
#include "input/line_source.h"
#include "scene/scene_sink.h"

namespace vorn {

// What the writer pass reads and never changes.
struct PassContext {
    const Options& options;
    const SurveyResult& survey;  // the common values as the vx* options leave them
};

// The writer pass of scene text: reads the first dot, writes the header
// and the declarations, then the layout of the run's target and layout
// form, every line read from `source` and everything written into `sink`.
// The run in one thread and the run on every core call it alike, each
// with its own ports. A failure ends it, what came before it written.
void write_pass(const PassContext& context, LineSource& source, SceneSink& sink);

}  // namespace vorn
