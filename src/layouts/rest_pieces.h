#pragma once

#include <cstdint>

#include "base/dot_record.h"
#include "input/line_kind.h"
#include "layouts/layout_walk.h"
#include "layouts/rest_walk.h"

namespace vorn {

// Where a walk over the rest of the input stands between two lines: the
// last dot walked, from which the next link starts, and the line last read
// (its dot when it is one).
struct RestStep {
    DotRecord previous;
    DotRecord dot;
    LineKind status = LineKind::comment;
};

// A layout's walk over the rest of the input that may be cut where
// walk_rest_until cuts, each piece walked on its own from the two dots
// there (`previous` the first, `dot` the second, just read): the walk
// writes nothing that depends on what came before but those.
class RestPiece {
public:
    virtual ~RestPiece() = default;
    // Walks `walk`'s source into its sink from `step` on, to the end of the
    // input or to the cut at `stop`; leaves `step` where it ended.
    virtual void walk(LayoutWalk& walk, RestStep& step, std::uint64_t stop) const = 0;
};

// The run's way of walking the rest in pieces: on the crew, in file order
// as to what reaches the output. A run in one thread has none.
class RestPieces {
public:
    virtual ~RestPieces() = default;
    // Walks the rest of `walk`'s input from `step`, where its source stands,
    // as `piece` walks it; what the pieces write follows what `walk` wrote
    // before, and `step` and the source are left where the whole walk ends.
    virtual void walk_rest(const RestPiece& piece, LayoutWalk& walk, RestStep& step) = 0;
};

// The rest walked in pieces where the run has the means, else in one go.
inline void walk_rest_in_pieces(const RestPiece& piece, LayoutWalk& walk, RestStep& step) {
    if (walk.pieces != nullptr) {
        walk.pieces->walk_rest(piece, walk, step);
    } else {
        piece.walk(walk, step, UINT64_MAX);
    }
}

// The piece of a walk_rest_until walk with these steps: `on_dot(walk,
// step)` for every dot (the step's dot; it sets the step's previous) and
// `on_break(walk, more)` after every cluster break.
template <typename OnDot, typename OnBreak>
class RestPieceOf final : public RestPiece {
public:
    RestPieceOf(OnDot on_dot, OnBreak on_break) : on_dot_(on_dot), on_break_(on_break) {}
    void walk(LayoutWalk& walk, RestStep& step, std::uint64_t stop) const override {
        walk_rest_until(
            walk.source, step.status, step.dot, step.previous.offset, stop, [&] { on_dot_(walk, step); },
            [&](bool more) { on_break_(walk, more); }, [] {});
    }

private:
    OnDot on_dot_;
    OnBreak on_break_;
};

}  // namespace vorn
