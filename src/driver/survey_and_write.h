#pragma once

#include "driver/parallel_pass.h"
#include "layouts/run_context.h"

namespace vorn {

// How a run went, as far as it went: whether its survey, and its writer
// pass, ran over chunks at once.
struct PassesRun {
    bool surveyed_in_chunks = false;
    bool written_in_chunks = false;
    bool walked_in_pieces = false;  // the layout's walk on the crew
};

// The whole conversion once both files are open: the survey pass, which
// counts and checks the input, then the writer pass, each over chunks at
// once where the plan and the input let them, else in file order.
void survey_and_write(RunContext& ctx, const ThreadPlan& plan, PassesRun& run);
// With the threads the options ask for, or as many as the input's size
// gives work to.
inline void survey_and_write(RunContext& ctx) {
    PassesRun run;
    survey_and_write(ctx, plan_threads(ctx.options, ctx.input.file.size()), run);
}

}  // namespace vorn
