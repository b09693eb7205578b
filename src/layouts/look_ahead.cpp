/*
 * Tells whether another dot follows by reading ahead; the in-cluster test reads into a scratch dot
 * and then returns to its mark.
 */
#include "layouts/look_ahead.h"

#include "input/dot_reader.h"

namespace vorn {

bool peek_in_cluster(RunContext& ctx) {
    DotRecord scratch;
    const InputMark back = ctx.input.mark();
    LineKind kind = LineKind::comment_line;
    skip_notes(ctx.input, kind, scratch);
    ctx.input.go_to(back);
    return kind == LineKind::data_line;
}

bool peek_any_dot(RunContext& ctx) { return peek_for_data(ctx.input) == LineKind::data_line; }

}  // namespace vorn
