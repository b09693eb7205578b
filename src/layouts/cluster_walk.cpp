/*
 * Steps from cluster to cluster through the walk's two dots. next_cluster leaves a first dot in
 * previous, which begin_cluster needs before it reads the second. A chain mark holds both dots
 * beside the input place, since going back in the input alone would not restore them.
 */
#include "layouts/cluster_walk.h"

namespace vorn {
namespace {

// Reads to the next dot or blank line, with a tick of the screen a line.
void read_to_break(LayoutWalk& walk, LineKind& kind, DotRecord& dot) {
    do {
        kind = read_dot_line(walk.source, dot);
        walk.tick();
    } while (kind != LineKind::data && kind != LineKind::blank && kind != LineKind::end_of_input);
}

}  // namespace

ClusterShape begin_cluster(LayoutWalk& walk) {
    WalkState& state = walk.state;
    LineKind kind = LineKind::comment;
    read_to_break(walk, kind, state.second);

    // The look-ahead reads into state.second, so the dots are saved here and put back after it.
    const DotRecord first_copy = state.previous;
    const DotRecord second_copy = state.second;
    const InputMark back = walk.source.mark();
    read_to_break(walk, kind, state.second);
    const ClusterShape shape = kind == LineKind::data ? ClusterShape::chain : ClusterShape::pair;
    walk.source.go_to(back);
    state.previous = first_copy;
    state.second = second_copy;

    // Begun only after the restore, so that a third dot read ahead stays out of the box.
    start_cluster_extents(state.extents, state.previous);
    add_dot_to_extents(state.previous, state.extents);
    add_dot_to_extents(state.second, state.extents);
    return shape;
}

bool next_cluster(LayoutWalk& walk) {
    LineKind kind = LineKind::comment;
    read_next_dot(walk.source, kind, walk.state.previous);
    return kind == LineKind::data;
}

ChainMark mark_chain(LayoutWalk& walk) {
    return ChainMark{walk.source.mark(), walk.state.previous, walk.state.second};
}

void return_to_chain(LayoutWalk& walk, const ChainMark& mark) {
    walk.source.go_to(mark.input);
    walk.state.previous = mark.first;
    walk.state.second = mark.second;
}

}  // namespace vorn
