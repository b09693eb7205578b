#pragma once

#include "base/dot_record.h"
#include "scene/place.h"
#include "scene/scene_writer.h"

namespace vorn {

// Where a layout's scene goes, in the order the layout writes it: its own
// lines, into text(), and its spheres and links, handed over whole with
// their places, to be written exactly as write_dot and write_link write
// them at that point of the text. The primitive writers straight into the
// scene writer are one sink (DirectSink); batches of them written later,
// elsewhere, are another.
class SceneSink {
public:
    virtual ~SceneSink() = default;
    // Where the layout's own lines go now.
    virtual SceneWriter& text() = 0;
    virtual void dot(const DotRecord& dot, const Place& place) = 0;
    virtual void link(const DotRecord& first, const DotRecord& second, const Place& place) = 0;
    // The layout read a line: a tick of the screen.
    virtual void tick() = 0;
};

}  // namespace vorn
