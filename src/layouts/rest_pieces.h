#pragma once

#include <cstdint>

#include "base/dot_record.h"
#include "geometry/extents.h"
#include "input/line_kind.h"
#include "layouts/layout_walk.h"
#include "layouts/rest_walk.h"

namespace vorn {

// Where a walk over the rest of the input stands between two lines: the
// last dot walked, from which the next link starts, the line last read
// (its dot when it is one), the extents so far, and whether the input
// ended in a break.
struct RestStep {
    DotRecord previous;
    DotRecord dot;
    LineKind status = LineKind::comment;
    Extents extents{};
    bool ended_at_break = false;
};

// A layout's walk over the rest of the input that may be cut where
// walk_rest_until cuts with cut(), each piece walked on its own from the
// two dots there (`previous` the first, `dot` the second, just read): the
// walk writes nothing that depends on what came before but those and,
// where a cluster begins, the extents begin() gives.
class RestPiece {
public:
    virtual ~RestPiece() = default;
    // Walks `walk`'s source into its sink from `step` on, to the end of the
    // input or to the cut at `stop`; leaves `step` where it ended.
    virtual void walk(LayoutWalk& walk, RestStep& step, std::uint64_t stop) const = 0;
    virtual RestCut cut() const { return RestCut::in_cluster; }
    // The extents of a piece that begins at a cut, `step` holding its two
    // dots: the cluster's as the walk in one go holds them there, the
    // overall ones afresh from those dots (whoever joins the pieces widens
    // the overall extents before them by these, in file order).
    virtual void begin(RestStep& step) const { reset_extents(step.extents, step.previous); }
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

// The piece of a walk_rest_until walk with these steps, each given the
// walk and the step: `on_dot` for every dot (the step's dot; it sets the
// step's previous), `on_break(.., more)` after every cluster break and
// `on_break_start` at its first blank line; and with a cut at a cluster's
// start, `at_cluster(step)` sets the cluster's extents there.
struct NoRestStep {
    void operator()(LayoutWalk&, RestStep&) const {}
};
struct NoClusterStart {
    void operator()(RestStep&) const {}
};

template <typename OnDot, typename OnBreak, typename OnBreakStart = NoRestStep, typename AtCluster = NoClusterStart>
class RestPieceOf final : public RestPiece {
public:
    RestPieceOf(OnDot on_dot, OnBreak on_break, OnBreakStart on_break_start = {}, RestCut cut = RestCut::in_cluster,
                AtCluster at_cluster = {})
        : on_dot_(on_dot), on_break_(on_break), on_break_start_(on_break_start), cut_(cut),
          at_cluster_(at_cluster) {}
    void walk(LayoutWalk& walk, RestStep& step, std::uint64_t stop) const override {
        walk_rest_until(
            walk.source, step.status, step.dot, step.previous.offset, stop, cut_, [&] { on_dot_(walk, step); },
            [&](bool more) { on_break_(walk, step, more); }, [&] { on_break_start_(walk, step); });
    }
    RestCut cut() const override { return cut_; }
    void begin(RestStep& step) const override {
        RestPiece::begin(step);
        at_cluster_(step);
    }

private:
    OnDot on_dot_;
    OnBreak on_break_;
    OnBreakStart on_break_start_;
    RestCut cut_;
    AtCluster at_cluster_;
};

}  // namespace vorn
