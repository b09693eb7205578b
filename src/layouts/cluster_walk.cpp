/*
 * Steps through clusters by reading one dot past the second, then going back to a mark, so the
 * caller can choose between pair and chain before writing anything. The input position and the two
 * dot records move together: whoever returns to a mark must restore both.
 */
#include "layouts/cluster_walk.h"

namespace vorn {
namespace {

// Reads to the next dot or blank line, with a tick of the screen a line.
void read_to_break(RunContext& ctx, LineKind& kind, DotRecord& dot) {
    // Reads at least one line whatever kind held on entry; comments and assignments are passed
    // over.
    do {
        kind = read_dot_line(ctx.input, dot);
        ctx.scene.tick_progress();
    } while (kind != LineKind::data_line && kind != LineKind::blank_line && kind != LineKind::end_of_input);
}

}  // namespace

ClusterShape begin_cluster(RunContext& ctx, DotRecord& current, DotRecord& second, Extents& extents) {
    LineKind kind = LineKind::comment_line;
    read_to_break(ctx, kind, second);

    const DotRecord first_copy = current;
    const DotRecord second_copy = second;
    const InputMark back = ctx.input.mark();
    read_to_break(ctx, kind, second);
    // Dots A, B, then a blank line or the end of input give a pair; A, B, C give a chain.
    const ClusterShape shape = kind == LineKind::data_line ? ClusterShape::chain : ClusterShape::pair;
    // Without this the third dot would be lost to walk_chain, which reads on from here.
    ctx.input.go_to(back);
    current = first_copy;
    second = second_copy;

    start_cluster_extents(extents, current);
    add_dot_to_extents(current, extents);
    add_dot_to_extents(second, extents);
    return shape;
}

bool next_cluster(RunContext& ctx, DotRecord& current) {
    LineKind kind = LineKind::comment_line;
    read_next_dot(ctx.input, kind, current);
    return kind == LineKind::data_line;
}

ChainMark mark_chain(RunContext& ctx, const DotRecord& current, const DotRecord& second) {
    return ChainMark{ctx.input.mark(), current, second};
}

void return_to_chain(RunContext& ctx, const ChainMark& mark, DotRecord& current, DotRecord& second) {
    ctx.input.go_to(mark.input);
    current = mark.first;
    second = mark.second;
}

}  // namespace vorn
