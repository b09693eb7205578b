/*
 * Tells the layout writers whether another dot follows, in the cluster or anywhere.
 */
#include "layouts/look_ahead.h"

#include "input/dot_reader.h"

namespace vorn {

bool peek_in_cluster(LayoutWalk& walk) {
    // Takes the dot read ahead, leaving the walk's own records untouched.
    DotRecord scratch;
    const InputMark back = walk.source.mark();
    LineKind kind = LineKind::comment;
    skip_notes(walk.source, kind, scratch);
    walk.source.go_to(back);
    return kind == LineKind::data;
}

bool peek_any_dot(LayoutWalk& walk) { return peek_for_data(walk.source) == LineKind::data; }

}  // namespace vorn
