#pragma once

#include "base/dot_record.h"
#include "geometry/extents.h"
#include "input/dot_reader.h"
#include "input/line_kind.h"
#include "layouts/run_context.h"

namespace vorn {

// The walk over the clusters of option m, shared by its three writers. Every
// cluster holds at least two dots (the survey pass refuses lone dots with m),
// so a cluster is either a pair (one link) or a chain (three dots or more).
enum class ClusterShape { pair, chain };

// With `current` holding a cluster's first dot: reads its second dot into
// `second`, looks ahead for a third to tell a pair from a chain (the input
// and both records are left as they were after the second dot), and starts
// the cluster extents from the two dots.
ClusterShape begin_cluster(RunContext& ctx, DotRecord& current, DotRecord& second, Extents& extents);

// Passes the break after a cluster and reads the next cluster's first dot
// into `current`; false at the end of the input.
bool next_cluster(RunContext& ctx, DotRecord& current);

// The chain loop. On entry `current` and `second` hold the chain's first two
// dots and the input stands after the second. For every further dot of the
// chain, `step(previous, dot)` is called once the dot is read and added to the
// extents. On return `current` holds the chain's last dot and the input
// stands after the line that ended the chain.
template <typename Step>
void walk_chain(RunContext& ctx, DotRecord& current, DotRecord& second, Extents& extents, Step&& step) {
    LineKind kind = LineKind::comment_line;
    current = second;
    while (kind != LineKind::blank_line && kind != LineKind::end_of_input) {
        kind = read_dot_line(ctx.input, second);
        ctx.scene.tick_progress();
        if (kind == LineKind::data_line) {
            add_dot_to_extents(second, extents);
            step(static_cast<const DotRecord&>(current), static_cast<const DotRecord&>(second));
            current = second;
        }
    }
}

// A chain written twice (option g: spheres, then links) is read again from
// this mark; the look-aheads made while the chain is written keep their own.
struct ChainMark {
    InputMark input;
    DotRecord first;
    DotRecord second;
};

ChainMark mark_chain(RunContext& ctx, const DotRecord& current, const DotRecord& second);
void return_to_chain(RunContext& ctx, const ChainMark& mark, DotRecord& current, DotRecord& second);

}  // namespace vorn
