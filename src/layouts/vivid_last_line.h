#pragma once

#include "base/dot_record.h"
#include "layouts/layout_walk.h"
#include "layouts/look_ahead.h"
#include "scene/place.h"

namespace vorn {

// Inside a named Vivid object every line of the macro but its last carries
// the continuation mark. The Vivid writers hand each primitive over with
// whether it is that last line.

inline int vivid_depth(const LayoutWalk& walk) { return walk.options.object_name.has_value() ? 1 : 0; }

// The last line is the last primitive of the scene: no dot follows it.
inline bool no_dot_follows(LayoutWalk& walk) { return !peek_any_dot(walk); }

inline Place vivid_line(const LayoutWalk& walk, Place place, bool last_line) {
    place.depth = vivid_depth(walk);
    place.join = walk.options.object_name.has_value() && !last_line ? Join::macro_continued : Join::none;
    return place;
}

inline void write_vivid_dot(LayoutWalk& walk, const DotRecord& dot, const Place& place, bool last_line) {
    walk.dot(dot, vivid_line(walk, place, last_line));
}

inline void write_vivid_link(LayoutWalk& walk, const DotRecord& first, const DotRecord& second, const Place& place,
                             bool last_line) {
    walk.link(first, second, vivid_line(walk, place, last_line));
}

}  // namespace vorn
