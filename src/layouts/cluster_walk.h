#pragma once

#include <cstdint>

#include "base/dot_record.h"
#include "input/dot_reader.h"
#include "input/line_kind.h"
#include "layouts/layout_walk.h"
#include "layouts/rest_pieces.h"

namespace vorn {

// The walk over the clusters of option m, shared by its three writers. Every
// cluster holds at least two dots (the survey pass refuses lone dots with m),
// so a cluster is either a pair (one link) or a chain (three dots or more).
enum class ClusterShape { pair, chain };

// With the walk's previous dot a cluster's first: reads its second dot into
// the walk's second, looks ahead for a third to tell a pair from a chain
// (the input and both dots are left as they were after the second), and
// starts the cluster extents from the two dots.
ClusterShape begin_cluster(LayoutWalk& walk);

// Passes the break after a cluster and reads the next cluster's first dot
// into the walk's previous dot; false at the end of the input.
bool next_cluster(LayoutWalk& walk);

// The walk over the clusters from `step` on (its dot a cluster's first,
// just read) to the end of the input or to the cut at `stop`, a cluster's
// start: `write_cluster(walk)` writes the cluster whose first dot is the
// walk's previous one, its extents begun afresh, and returns its shape.
// No cluster needs anything of the ones before it.
template <typename WriteCluster>
class ClusterPiece final : public RestPiece {
public:
    explicit ClusterPiece(WriteCluster write_cluster) : write_cluster_(write_cluster) {}
    void walk(LayoutWalk& walk, RestStep& step, std::uint64_t stop) const override {
        WalkState& state = walk.state;
        state.previous = step.dot;
        state.extents = step.extents;
        step.status = LineKind::end_of_input;
        for (;;) {
            const ClusterShape shape = write_cluster_(walk);
            const DotRecord last = shape == ClusterShape::pair ? state.second : state.previous;
            if (!next_cluster(walk)) break;
            if (last.offset >= stop) {
                step.previous = last;
                step.dot = state.previous;
                step.status = LineKind::data;
                break;
            }
        }
        step.extents = state.extents;
    }
    RestCut cut() const override { return RestCut::at_cluster_start; }

private:
    WriteCluster write_cluster_;
};

// Every cluster, from the first, whose first dot is the walk's previous
// one; in pieces where the run has the means.
inline void walk_clusters(const RestPiece& piece, LayoutWalk& walk) {
    RestStep step{walk.state.previous, walk.state.previous, LineKind::data, walk.state.extents};
    walk_rest_in_pieces(piece, walk, step);
    walk.state.extents = step.extents;
}

// The chain loop. On entry the walk's previous and second dots are the
// chain's first two and the input stands after the second. For every
// further dot of the chain, `step(from, to)` is called once the dot is
// read and added to the extents, `from` the dot before it. On return the
// previous dot is the chain's last and the input stands after the line
// that ended the chain.
template <typename Step>
void walk_chain(LayoutWalk& walk, Step&& step) {
    DotRecord& previous = walk.state.previous;
    DotRecord& second = walk.state.second;
    LineKind kind = LineKind::comment;
    previous = second;
    while (kind != LineKind::blank && kind != LineKind::end_of_input) {
        kind = read_dot_line(walk.source, second);
        walk.tick();
        if (kind == LineKind::data) {
            add_dot_to_extents(second, walk.state.extents);
            step(static_cast<const DotRecord&>(previous), static_cast<const DotRecord&>(second));
            previous = second;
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

ChainMark mark_chain(LayoutWalk& walk);
void return_to_chain(LayoutWalk& walk, const ChainMark& mark);

}  // namespace vorn
