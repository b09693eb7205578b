#pragma once

#include "base/dot_record.h"
#include "layouts/look_ahead.h"
#include "run/run_context.h"
#include "scene/dot_writer.h"
#include "scene/link_writer.h"

namespace vorn {

// Inside a named Vivid object every line of the macro but its last carries
// the continuation mark. The Vivid writers hand each primitive over with
// whether it is that last line; the flag is up only for that one call.

inline int vivid_depth(const RunContext& ctx) { return ctx.options.object_named ? 1 : 0; }

// The last line is the last primitive of the scene: no dot follows it.
inline bool no_dot_follows(RunContext& ctx) { return !peek_any_dot(ctx); }

inline void write_vivid_dot(RunContext& ctx, const DotRecord& dot, bool last_line) {
    ctx.last_in_macro = last_line;
    write_dot(ctx, dot, vivid_depth(ctx));
    ctx.last_in_macro = false;
}

inline void write_vivid_link(RunContext& ctx, const DotRecord& first, const DotRecord& second, bool last_line) {
    ctx.last_in_macro = last_line;
    write_link(ctx, first, second, vivid_depth(ctx));
    ctx.last_in_macro = false;
}

}  // namespace vorn
