#pragma once

#include "base/dot_record.h"
#include "layouts/look_ahead.h"
#include "layouts/run_context.h"
#include "scene/dot_writer.h"
#include "scene/link_writer.h"
#include "scene/place.h"

namespace vorn {

// Inside a named Vivid object every line of the macro but its last carries
// the continuation mark. The Vivid writers hand each primitive over with
// whether it is that last line.

inline int vivid_depth(const RunContext& ctx) { return ctx.options.object_named ? 1 : 0; }

// The last line is the last primitive of the scene: no dot follows it.
inline bool no_dot_follows(RunContext& ctx) { return !peek_any_dot(ctx); }

inline Place vivid_line(const RunContext& ctx, Place place, bool last_line) {
    place.depth = vivid_depth(ctx);
    place.join = ctx.options.object_named && !last_line ? Join::macro_continued : Join::none;
    return place;
}

inline void write_vivid_dot(RunContext& ctx, const DotRecord& dot, const Place& place, bool last_line) {
    write_dot(ctx.scene, dot, vivid_line(ctx, place, last_line));
}

inline void write_vivid_link(RunContext& ctx, const DotRecord& first, const DotRecord& second, const Place& place,
                             bool last_line) {
    write_link(ctx.scene, first, second, vivid_line(ctx, place, last_line));
}

}  // namespace vorn
