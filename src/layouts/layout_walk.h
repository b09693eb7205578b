#pragma once

#include "base/dot_record.h"
#include "base/options.h"
#include "base/survey_result.h"
#include "geometry/extents.h"
#include "input/line_source.h"
#include "scene/scene_sink.h"
#include "scene/scene_writer.h"

namespace vorn {

// Where a layout's walk stands: the dots it holds (the last one read, from
// which the next link starts, and the one read after it), the extents of
// the spheres read so far (the cluster's among them), and where its source
// stood with what its variables held when the state was taken: all a walk
// needs to go on from there, on any source of the same input, into any
// sink. While the walk runs, its source holds the input's place and
// values itself.
struct WalkState {
    DotRecord previous;
    DotRecord second;
    Extents extents;
    InputMark mark;
    VariableTable variables{};
};

class RestPieces;

// One layout's walk over the input: what it is to write (the options and
// the survey's result), the port its lines come from and the one its
// scene goes to, where it stands, and the run's way of walking the rest
// in pieces, where it has one (see rest_pieces.h).
struct LayoutWalk {
    const Options& options;
    const SurveyResult& survey;
    LineSource& source;
    SceneSink& sink;
    WalkState state;
    RestPieces* pieces = nullptr;

    // Where the layout's own lines go.
    SceneWriter& text() { return sink.text(); }
    void dot(const DotRecord& dot, const Place& place) { sink.dot(dot, place); }
    void link(const DotRecord& first, const DotRecord& second, const Place& place) { sink.link(first, second, place); }
    // A line read, for the screen.
    void tick() { sink.tick(); }
};

}  // namespace vorn
