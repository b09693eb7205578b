#include "layouts/write_pass.h"

#include "input/dot_reader.h"
#include "layouts/dispatch.h"
#include "layouts/layout_walk.h"
#include "scene/declarations_block.h"
#include "scene/header_block.h"

namespace vorn {

void write_pass(const PassContext& context, LineSource& source, SceneSink& sink) {
    LayoutWalk walk{context.options, context.survey, source, sink, {}};
    LineKind kind = LineKind::comment_line;
    read_next_dot(source, kind, walk.state.previous);
    write_header_block(sink.text(), context.survey);
    if (!context.options.no_declarations) write_declarations_block(sink.text(), context.survey);
    reset_extents(walk.state.extents, walk.state.previous);
    dispatch_layout(walk);
}

}  // namespace vorn
