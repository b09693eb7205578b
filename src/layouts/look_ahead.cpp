#include "layouts/look_ahead.h"

#include "input/dot_reader.h"

namespace vorn {

bool peek_in_cluster(RunContext& ctx) {
    DotRecord scratch;
    save_input_position(ctx);
    LineKind kind = LineKind::comment_line;
    skip_notes(ctx, kind, scratch);
    restore_input_position(ctx);
    return kind == LineKind::data_line;
}

bool peek_any_dot(RunContext& ctx) { return peek_for_data(ctx) == LineKind::data_line; }

}  // namespace vorn
