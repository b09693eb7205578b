#pragma once

#include "geometry/extents.h"
#include "input/line_store.h"
#include "layouts/run_context.h"

namespace vorn {

// The survey pass in file order: reads the whole input once and tells its
// counts, last dot, extents and common values (the vx* exclusions
// applied). Stops the run on input that no layout can write. Writes
// nothing; the input is left rewound to its start. With `keep`, the lines
// read are kept while they have room, and left whole only where a second
// reading of them would read the same.
SurveyResult count_input(RunContext& ctx, LineStore* keep = nullptr);
// Drops the common values the vx* options exclude.
void apply_common_exclusions(const Options& options, SurveyResult& survey);
// Tells the screen, when there is one, how much the writer pass writes.
void announce_writing(RunContext& ctx);

}  // namespace vorn
