#include "gltf/piece_walk.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vorn {

namespace {

bool same_centre(const DotRecord& a, const DotRecord& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// glTF numbers are 32-bit floats: a sphere's whole surface must stay
// finite there and its radius above 0.
bool fits_float(const DotRecord& d) {
    constexpr double limit = std::numeric_limits<float>::max();
    return std::fabs(d.x) + d.r <= limit && std::fabs(d.y) + d.r <= limit && std::fabs(d.z) + d.r <= limit &&
           static_cast<float>(d.r) > 0.0f;
}

bool finite(const Point3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

bool finite(const ConeFrustum& c) {
    return finite(c.start) && finite(c.end) && finite(c.axis) && finite(c.across_1) && finite(c.across_2) &&
           std::isfinite(c.start_radius) && std::isfinite(c.end_radius) && std::isfinite(c.length);
}

}  // namespace

PieceWalk::PieceWalk(DotStream& source, const ChainRules& chains, const CutRules& cuts, bool checks)
    : source_(source), chains_(chains), cutter_(cuts), checks_(checks) {}

void PieceWalk::read_first() {
    bool after_break = false;
    has_first_ = source_.next(first_, after_break);
    if (has_first_) first_mark_ = source_.mark_at(first_);
}

void PieceWalk::restart() {
    source_.restart();
    started_ = true;
    cluster_ = -1;
    piece_ = 0;
    sphere_ = 0;
    read_first();
}

bool PieceWalk::next_cluster() {
    if (!started_) restart();
    if (!has_first_) return false;
    ++cluster_;
    return true;
}

Box3 PieceWalk::scan_cluster() {
    Box3 box = sphere_box(first_);
    DotRecord dot;
    bool after_break = false;
    while (source_.next(dot, after_break)) {
        if (chains_.per_cluster && after_break) break;
        const Box3 b = sphere_box(dot);
        for (int k = 0; k < 3; ++k) {
            box.min[k] = std::min(box.min[k], b.min[k]);
            box.max[k] = std::max(box.max[k], b.max[k]);
        }
    }
    source_.go_to(first_mark_);
    read_first();
    return box;
}

void PieceWalk::walk_cluster(PieceSink& sink) {
    walked_piece_ = piece_;
    walked_sphere_ = sphere_;
    walked_mark_ = first_mark_;
    cutter_.start_chain(piece_, sphere_);
    const DotRecord chain_first = first_;
    DotRecord previous = first_;
    if (checks_) check_dot(first_);
    if (chains_.spheres) cutter_.sphere(first_, sink);
    has_first_ = false;
    DotRecord dot;
    bool after_break = false;
    while (source_.next(dot, after_break)) {
        if (chains_.per_cluster && after_break) {
            first_ = dot;
            first_mark_ = source_.mark_at(dot);
            has_first_ = true;
            break;
        }
        // The dot before its link: a dot's own fault is reported as its own.
        if (checks_) check_dot(dot);
        if (chains_.cones) {
            if (checks_) check_link(previous, dot);
            cutter_.link(previous, dot, sink);
        }
        if (chains_.spheres) cutter_.sphere(dot, sink);
        previous = dot;
    }
    if (chains_.connect_ends && !chains_.per_cluster && chains_.cones) {
        if (checks_) check_link(previous, chain_first);
        cutter_.link(previous, chain_first, sink);
    }
    cutter_.end_chain(sink);
    piece_ = cutter_.next_piece();
    sphere_ = cutter_.next_sphere();
}

void PieceWalk::walk_back() {
    source_.go_to(walked_mark_);
    read_first();
    piece_ = walked_piece_;
    sphere_ = walked_sphere_;
    --cluster_;
}

void PieceWalk::check_dot(const DotRecord& dot) {
    if (!fits_float(dot)) source_.out_of_range(dot);
}

void PieceWalk::check_link(const DotRecord& first, const DotRecord& second) {
    if (same_centre(first, second)) source_.degenerate_link(first, second);
    // Its rings lie on the two spheres, which fit in float range: finite
    // frustum values give finite vertices.
    if (!finite(make_cone_frustum(first, second))) source_.out_of_range(first);
}

}  // namespace vorn
