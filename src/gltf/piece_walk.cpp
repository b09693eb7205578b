/*
 * Turns the dots of a stream into clusters and pieces, in a mode that the constructor fixes. Live
 * and recording walks read dots from the source and feed them to the cutter, which hands finished
 * pieces to the sink; when recording, a Recorder stands between the two and copies the pieces into
 * the log. Replaying rebuilds the pieces from those records in the same order, without the cutter.
 * Callers go next_cluster, perhaps scan_cluster, then walk_cluster; walk_back undoes the latest
 * walk. Live, the first dot of the standing cluster is held read ahead, with a mark to return to
 * it.
 */
#include "gltf/piece_walk.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace vorn {

namespace {

bool same_centre(const DotRecord& a, const DotRecord& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// glTF numbers are 32-bit floats: a sphere's whole surface must stay
// finite there and its radius above 0.
bool fits_float(const DotRecord& d) {
    constexpr double limit = std::numeric_limits<float>::max();
    // A NaN coordinate or radius fails the comparisons and is refused too. The radius is tested
    // after the cast because a positive double such as 1e-50 becomes 0 as a float.
    return std::fabs(d.x) + d.r <= limit && std::fabs(d.y) + d.r <= limit && std::fabs(d.z) + d.r <= limit &&
           static_cast<float>(d.r) > 0.0f;
}

bool finite(const Point3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

bool finite(const ConeFrustum& c) {
    return finite(c.start) && finite(c.end) && finite(c.axis) && finite(c.across_1) && finite(c.across_2) &&
           std::isfinite(c.start_radius) && std::isfinite(c.end_radius) && std::isfinite(c.length);
}

// What the log holds of a cluster, then of each of its pieces, each piece
// followed by its dots (x, y, z, r).
struct LoggedCluster {
    double box[6];
    std::int64_t pieces;
};

// Records have no index: `dots` tells how far the next one is, at four doubles a dot, so a piece
// of 3 dots is followed by 12 doubles. Reader and Recorder must keep the same field order and
// sizes, since the struct is copied as raw bytes.
struct LoggedPiece {
    std::int64_t number;
    std::int64_t first_sphere;
    std::int64_t spheres;
    std::int64_t links;
    std::int64_t fresh_dots;
    std::int64_t dots;
    double origin[3];
    double scale;
    double rotation[4];
    double sign;
    std::uint8_t frame;
    // Which dots' spheres it holds: the first, the last, those between.
    std::uint8_t first_owned;
    std::uint8_t last_owned;
    std::uint8_t inside_owned;
};

void widen(Box3& box, const Box3& b) {
    for (int k = 0; k < 3; ++k) {
        box.min[k] = std::min(box.min[k], b.min[k]);
        box.max[k] = std::max(box.max[k], b.max[k]);
    }
}

// Writes each piece into the log on its way to the sink.
class Recorder : public PieceSink {
public:
    Recorder(PieceLog& log, PieceSink& sink) : log_(log), sink_(sink) {}
    // Counted here because walk_cluster needs the total for the cluster's record once the chain
    // has ended.
    std::int64_t pieces = 0;
    void piece(const Piece& p) override {
        LoggedPiece r{};
        r.number = p.number;
        r.first_sphere = p.first_sphere;
        r.spheres = p.spheres;
        r.links = p.links;
        r.fresh_dots = p.fresh_dots;
        r.dots = static_cast<std::int64_t>(p.dots.size());
        r.origin[0] = p.origin.x;
        r.origin[1] = p.origin.y;
        r.origin[2] = p.origin.z;
        r.scale = p.scale;
        std::copy(p.rotation, p.rotation + 4, r.rotation);
        r.sign = p.sign;
        r.frame = static_cast<std::uint8_t>(p.frame);
        const std::size_t n = p.dots.size();
        r.first_owned = p.owned[0];
        // Needs at least one dot. With a single dot the first and last marks are the same one;
        // with two there is none between, and 0 is stored for the inside.
        r.last_owned = p.owned[n - 1];
        r.inside_owned = n > 2 ? p.owned[1] : 0;
        log_.append(&r, sizeof r);
        // Three marks stand for all the dots, so a mixed inside cannot be logged: with marks 1, 1,
        // 0, 1 the third dot differs from the inside mark 1 and the log is abandoned. The piece
        // still reaches the sink below.
        for (std::size_t i = 0; i < n; ++i) {
            // A piece holds the spheres of all its dots between its ends, or none.
            if (i != 0 && i + 1 != n && p.owned[i] != r.inside_owned) log_.abandon();
            const double d[4] = {p.dots[i].x, p.dots[i].y, p.dots[i].z, p.dots[i].r};
            log_.append(d, sizeof d);
        }
        ++pieces;
        sink_.piece(p);
    }

private:
    PieceLog& log_;
    PieceSink& sink_;
};

}  // namespace

PieceWalk::PieceWalk(DotStream& source, const ChainRules& chains, const CutRules& cuts, bool checks, PieceLog* log)
    : source_(source), chains_(chains), cutter_(cuts), checks_(checks), log_(log) {
    // Replaying does no checks of its own, so a log is recorded only by a walk that checks, and
    // only into an empty log. A log that is partly filled but not complete leaves the walk live.
    if (log != nullptr && log->complete()) {
        mode_ = Mode::replaying;
    } else if (log != nullptr && log->usable() && log->size() == 0 && checks) {
        mode_ = Mode::recording;
    }
}

// Whether a break came before this dot does not matter, since it starts a cluster either way. At
// the end of the input has_first_ turns false, which is what ends next_cluster.
void PieceWalk::read_first() {
    bool after_break = false;
    has_first_ = source_.next(first_, after_break);
    if (has_first_) first_mark_ = source_.mark_at(first_);
}

void PieceWalk::restart() {
    started_ = true;
    cluster_ = -1;
    piece_ = 0;
    sphere_ = 0;
    if (mode_ == Mode::replaying) {
        at_ = 0;
        return;
    }
    source_.restart();
    read_first();
}

// Live, this only counts, as the cluster's first dot is already read. Replaying, it reads the
// cluster's record and leaves at_ on its first piece, so walk_cluster must come before the next
// call, or piece bytes would be taken for a cluster.
bool PieceWalk::next_cluster() {
    if (!started_) restart();
    if (mode_ == Mode::replaying) {
        if (at_ >= log_->size()) return false;
        LoggedCluster c{};
        // Kept from before the record is read, so that walk_back can return to it.
        cluster_at_ = at_;
        if (!log_->read_at(at_, &c, sizeof c)) source_.copy_unreadable();
        at_ += sizeof c;
        for (int k = 0; k < 3; ++k) {
            cluster_box_.min[k] = c.box[k];
            cluster_box_.max[k] = c.box[3 + k];
        }
        cluster_pieces_ = c.pieces;
        ++cluster_;
        return true;
    }
    if (!has_first_) return false;
    ++cluster_;
    return true;
}

Box3 PieceWalk::scan_cluster() {
    if (mode_ == Mode::replaying) return cluster_box_;
    Box3 box = sphere_box(first_);
    DotRecord dot;
    bool after_break = false;
    while (source_.next(dot, after_break)) {
        // The dot after the break belongs to the next cluster and is dropped here; going back to
        // the mark below makes up for it.
        if (chains_.per_cluster && after_break) break;
        const Box3 b = sphere_box(dot);
        for (int k = 0; k < 3; ++k) {
            box.min[k] = std::min(box.min[k], b.min[k]);
            box.max[k] = std::max(box.max[k], b.max[k]);
        }
    }
    // walk_cluster expects first_ to be read and the source to stand just after it, so the first
    // dot is read again rather than only sought.
    source_.go_to(first_mark_);
    read_first();
    return box;
}

void PieceWalk::replay_cluster(PieceSink& sink) {
    for (std::int64_t k = 0; k < cluster_pieces_; ++k) {
        LoggedPiece r{};
        if (!log_->read_at(at_, &r, sizeof r)) source_.copy_unreadable();
        at_ += sizeof r;
        const auto n = static_cast<std::size_t>(r.dots);
        dots_.resize(n);
        owned_.resize(n);
        logged_.resize(4 * n);
        if (!log_->read_at(at_, logged_.data(), n * 4 * sizeof(double))) source_.copy_unreadable();
        at_ += n * 4 * sizeof(double);
        for (std::size_t i = 0; i < n; ++i) {
            const double* d = logged_.data() + 4 * i;
            // The log does not hold the record's last member, so it is 0 in replayed dots.
            dots_[i] = DotRecord{d[0], d[1], d[2], d[3], 0};
            // The first dot is tested before the last, matching how a single-dot piece was
            // recorded. Four dots get the first mark, the inside mark twice, then the last.
            owned_[i] = i == 0 ? r.first_owned : i + 1 == n ? r.last_owned : r.inside_owned;
        }
        // A live walk ticks once a dot as it reads; here the piece's fresh dots are ticked
        // together.
        source_.ticks(r.fresh_dots);
        Piece p;
        p.number = r.number;
        p.first_sphere = r.first_sphere;
        p.frame = static_cast<PieceFrame>(r.frame);
        p.spheres = r.spheres;
        p.links = r.links;
        p.fresh_dots = r.fresh_dots;
        p.origin = {r.origin[0], r.origin[1], r.origin[2]};
        p.scale = r.scale;
        std::copy(r.rotation, r.rotation + 4, p.rotation);
        p.sign = r.sign;
        // The frustum is not logged but made again from the piece's first two dots.
        if (p.frame == PieceFrame::along_link) p.link = make_cone_frustum(dots_[0], dots_[1]);
        p.dots = dots_;
        p.owned = owned_;
        sink.piece(p);
    }
}

void PieceWalk::walk_cluster(PieceSink& given) {
    if (mode_ == Mode::replaying) {
        replay_cluster(given);
        return;
    }
    // A walk without a log records nothing, and has no log to name.
    std::optional<Recorder> recorder;
    if (mode_ == Mode::recording) recorder.emplace(*log_, given);
    PieceSink& sink = recorder ? static_cast<PieceSink&>(*recorder) : given;
    const std::uint64_t record_at = mode_ == Mode::recording ? log_->size() : 0;
    // The cluster's record precedes its pieces, but its box and piece count are known only after
    // the walk. Room is reserved here and patched at the end.
    if (mode_ == Mode::recording) {
        const LoggedCluster placeholder{};
        log_->append(&placeholder, sizeof placeholder);
    }
    Box3 box = sphere_box(first_);
    // Saved before the cutter moves on, for walk_back to restore.
    walked_piece_ = piece_;
    walked_sphere_ = sphere_;
    walked_mark_ = first_mark_;
    cutter_.start_chain(piece_, sphere_);
    const DotRecord chain_first = first_;
    DotRecord previous = first_;
    if (checks_) check_dot(first_);
    source_.tick();
    if (chains_.spheres) cutter_.sphere(first_, true, sink);
    // Stays false unless the loop meets the next cluster's first dot, so after the loop it tells
    // whether the input has run out.
    has_first_ = false;
    DotRecord dot;
    bool after_break = false;
    int fresh = chains_.spheres ? 1 : 2;  // without spheres the first link brings the chain's first dot
    while (source_.next(dot, after_break)) {
        if (chains_.per_cluster && after_break) {
            // This dot is neither checked nor ticked yet; that happens when its own cluster is
            // walked.
            first_ = dot;
            first_mark_ = source_.mark_at(dot);
            has_first_ = true;
            break;
        }
        // The dot before its link: a dot's own fault is reported as its own.
        if (checks_) check_dot(dot);
        source_.tick();
        widen(box, sphere_box(dot));
        if (chains_.cones) {
            if (checks_) check_link(previous, dot);
            cutter_.link(previous, dot, fresh, sink);
            fresh = 1;
        }
        // Each dot is counted as fresh once. With cones the link has already brought it, so the
        // sphere passes false. Three dots with both kinds give 1 for the first sphere and 1 for
        // each of two links; with cones alone the links give 2 and 1.
        if (chains_.spheres) cutter_.sphere(dot, !chains_.cones, sink);
        previous = dot;
    }
    // The closing link brings no new dot, hence 0: both its ends were counted in the loop.
    if (chains_.connect_ends && !chains_.per_cluster && chains_.cones) {
        if (checks_) check_link(previous, chain_first);
        cutter_.link(previous, chain_first, 0, sink);
    }
    // Ending the chain can still send pieces to the sink, so the next numbers and the recorder's
    // count are read only after it.
    cutter_.end_chain(sink);
    piece_ = cutter_.next_piece();
    sphere_ = cutter_.next_sphere();
    if (mode_ == Mode::recording) {
        LoggedCluster c{};
        for (int k = 0; k < 3; ++k) {
            c.box[k] = box.min[k];
            c.box[3 + k] = box.max[k];
        }
        c.pieces = recorder->pieces;
        log_->patch(record_at, &c, sizeof c);
        // Finished only when no cluster is left, so a walk stopped earlier does not mark the log
        // as finished.
        if (!has_first_) log_->finish();
    }
}

// Goes back one cluster, the latest walked. The count drops by one because next_cluster is to be
// called again, which raises it and, when replaying, reads the cluster's record anew.
void PieceWalk::walk_back() {
    if (mode_ == Mode::replaying) {
        at_ = cluster_at_;
        --cluster_;
        return;
    }
    source_.go_to(walked_mark_);
    read_first();
    piece_ = walked_piece_;
    sphere_ = walked_sphere_;
    --cluster_;
}

void PieceWalk::check_dot(const DotRecord& dot) {
    if (!fits_float(dot)) source_.out_of_range(dot);
}

// Equal centres are tested first, as a link between them has no direction to build a frustum on.
void PieceWalk::check_link(const DotRecord& first, const DotRecord& second) {
    if (same_centre(first, second)) source_.degenerate_link(first, second);
    // Its rings lie on the two spheres, which fit in float range: finite
    // frustum values give finite vertices.
    if (!finite(make_cone_frustum(first, second))) source_.out_of_range(first);
}

}  // namespace vorn
