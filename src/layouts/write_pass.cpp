/*
 * Links begin_walk to walk_layout through one WalkState, which carries the first dot, its extents,
 * the mark and the variables.
 */
#include "layouts/write_pass.h"

#include "input/dot_reader.h"
#include "layouts/dispatch.h"
#include "scene/declarations_block.h"
#include "scene/header_block.h"

namespace vorn {

WalkState begin_walk(LineSource& source) {
    WalkState state;
    LineKind kind = LineKind::comment;
    read_next_dot(source, kind, state.previous);
    reset_extents(state.extents, state.previous);
    // Taken after the read, so a resumed walk starts behind the dot kept in state.previous.
    state.mark = source.mark();
    state.variables = source.values();
    return state;
}

void walk_layout(const PassContext& context, LineSource& source, SceneSink& sink, const WalkState& state) {
    source.resume(state.mark, state.variables);
    LayoutWalk walk{context.options, context.survey, source, sink, state, context.pieces};
    dispatch_layout(walk);
}

void write_pass(const PassContext& context, LineSource& source, SceneSink& sink) {
    // Runs before any output, so a failure on the first dot leaves no header in the sink.
    const WalkState start = begin_walk(source);
    write_header_block(sink.text(), context.survey);
    if (!context.options.no_declarations) write_declarations_block(sink.text(), context.survey);
    walk_layout(context, source, sink, start);
}

}  // namespace vorn
