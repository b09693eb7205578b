#include "layouts/cluster_walk.h"

namespace vorn {

ClusterShape begin_cluster(RunContext& ctx, DotRecord& current, DotRecord& second, Extents& extents) {
    LineKind kind = LineKind::comment_line;
    read_to_break(ctx, kind, second);

    const DotRecord first_copy = current;
    const DotRecord second_copy = second;
    save_input_position(ctx);
    read_to_break(ctx, kind, second);
    const ClusterShape shape = kind == LineKind::data_line ? ClusterShape::chain : ClusterShape::pair;
    restore_input_position(ctx);
    current = first_copy;
    second = second_copy;

    start_cluster_extents(extents, current);
    add_dot_to_extents(current, extents);
    add_dot_to_extents(second, extents);
    return shape;
}

bool next_cluster(RunContext& ctx, DotRecord& current) {
    LineKind kind = LineKind::comment_line;
    read_next_dot(ctx, kind, current);
    return kind == LineKind::data_line;
}

ChainMark mark_chain(RunContext& ctx, const DotRecord& current, const DotRecord& second) {
    save_input_position_2(ctx);
    return ChainMark{current, second};
}

void return_to_chain(RunContext& ctx, const ChainMark& mark, DotRecord& current, DotRecord& second) {
    restore_input_position_2(ctx);
    current = mark.first;
    second = mark.second;
}

}  // namespace vorn
