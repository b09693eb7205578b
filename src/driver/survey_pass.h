#pragma once

#include "geometry/extents.h"
#include "layouts/run_context.h"

namespace vorn {

// The first pass of survey_and_write: reads the whole input once and tells
// its counts, last dot, extents and common values. Stops the run on input
// that no layout can write. Writes nothing; the input is left rewound to
// its start.
SurveyResult count_input(RunContext& ctx);
// The second pass, from the survey's result: the header, the declarations
// and the layout writer's text (or the glTF file), read in file order.
void write_scene(RunContext& ctx);
// What the layout writers start from: the names of the common values set,
// the header and declarations written, the first dot read from `source`
// and returned.
DotRecord begin_scene(RunContext& ctx, LineSource& source);
// Drops the common values the vx* options exclude.
void apply_common_exclusions(const Options& options, SurveyResult& survey);
// Tells the screen, when there is one, how much the writer pass writes.
void announce_writing(RunContext& ctx);

}  // namespace vorn
