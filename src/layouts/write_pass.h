#pragma once

#include "base/options.h"
#include "base/survey_result.h"
#include "input/line_source.h"
#include "layouts/layout_walk.h"
#include "scene/scene_sink.h"

namespace vorn {

class RestPieces;

// What the writer pass reads and never changes.
struct PassContext {
    const Options& options;
    const SurveyResult& survey;  // the common values as the vx* options leave them
    // Where the run walks the rest of the input in pieces on many threads.
    RestPieces* pieces = nullptr;
};

// The writer pass of scene text: reads the first dot, writes the header
// and the declarations, then the layout of the run's target and layout
// form, every line read from `source` and everything written into `sink`.
// The run in one thread and the run on every core call it alike, each
// with its own ports. A failure ends it, what came before it written.
void write_pass(const PassContext& context, LineSource& source, SceneSink& sink);

// Where every layout walk starts: the first dot read from `source`, the
// extents from it, and the state taken there.
WalkState begin_walk(LineSource& source);
// The layout walk from `state`: its source put where the state was taken,
// every line read from it and the scene written into `sink`; the source
// and the sink may be others than the ones the state was taken with.
void walk_layout(const PassContext& context, LineSource& source, SceneSink& sink, const WalkState& state);

}  // namespace vorn
