/*
 * Cuts a chain of spheres and links into pieces, greedily: an item joins the open piece while the
 * piece's half width stays within a multiple of its smallest radius, else that piece is closed and
 * sent to the sink. sphere and link both go through place, then record their dots according to its
 * answer. A chain runs from start_chain to end_chain, and a link comes before the sphere at its
 * far end.
 */
#include "gltf/piece_cutter.h"

#include <algorithm>

namespace vorn {

Box3 sphere_box(const DotRecord& d) {
    Box3 b;
    b.min[0] = d.x - d.r;
    b.min[1] = d.y - d.r;
    b.min[2] = d.z - d.r;
    b.max[0] = d.x + d.r;
    b.max[1] = d.y + d.r;
    b.max[2] = d.z + d.r;
    return b;
}

double half_widest_side(const Box3& b) {
    double widest = 0.0;
    for (int k = 0; k < 3; ++k) widest = std::max(widest, b.max[k] - b.min[k]);
    return widest * 0.5;
}

namespace {

Box3 joined(const Box3& a, const Box3& b) {
    Box3 j;
    for (int k = 0; k < 3; ++k) {
        j.min[k] = std::min(a.min[k], b.min[k]);
        j.max[k] = std::max(a.max[k], b.max[k]);
    }
    return j;
}

// The half width a frame allows, as a multiple of the smallest radius in it.
double reach(PieceFrame frame) { return frame == PieceFrame::quantised ? quantised_reach : relative_reach; }

}  // namespace

PieceCutter::PieceCutter(const CutRules& rules) : rules_(rules) {
    dots_.reserve(static_cast<std::size_t>(max_piece_dots) + 1);
    owned_.reserve(static_cast<std::size_t>(max_piece_dots) + 1);
}

// An open piece is dropped here, not sent, so end_chain must have come first.
void PieceCutter::start_chain(std::int64_t piece, std::int64_t sphere) {
    next_piece_ = piece;
    next_sphere_ = sphere;
    is_open_ = false;
    dots_.clear();
    owned_.clear();
}

// Two dots of radius 1, 10 apart along x, make a box 12 wide: half is 6, so the reach must be at
// least 6.
bool PieceCutter::fits_alone(const Item& item, PieceFrame frame) const {
    return half_widest_side(item.box) <= reach(frame) * item.radius;
}

// Spheres and links are each held to the limit, not their sum. One more dot is enough to ask for,
// since an item that joins adds at most one.
bool PieceCutter::room_for(std::int64_t spheres, std::int64_t links) const {
    return spheres * rules_.sphere_vertices <= 65535 && links * rules_.link_vertices <= 65535 &&
           static_cast<std::int64_t>(dots_.size()) + 1 <= max_piece_dots;
}

// Counts the item itself as the first primitive, but leaves its dots for the caller to add.
void PieceCutter::open(const Item& item, PieceFrame frame) {
    is_open_ = true;
    frame_ = frame;
    single_ = false;
    primitives_ = 1;
    box_ = item.box;
    smallest_ = item.radius;
    piece_ = Piece{};
    dots_.clear();
    owned_.clear();
}

void PieceCutter::take(const Box3& box, double smallest) {
    ++primitives_;
    box_ = box;
    smallest_ = smallest;
}

// Where an item goes. A piece grows while its frame holds the item; a
// quantised piece still small that the item outgrows turns relative to take
// it; a relative piece that only its first primitive made relative ends
// where a primitive would be quantised again.
PieceCutter::Placed PieceCutter::place(const Item& item, std::int64_t spheres, std::int64_t links,
                                       PieceSink& sink) {
    if (is_open_ && room_for(piece_.spheres + spheres, piece_.links + links)) {
        // Worked out on the side and stored by take only if the item joins. A smaller radius
        // tightens the limit too: with a reach of 10, a half width of 8 fits radius 1 but not 0.5.
        const Box3 box = joined(box_, item.box);
        const double half = half_widest_side(box);
        const double smallest = std::min(smallest_, item.radius);
        if (half <= reach(frame_) * smallest &&
            !(single_ && rules_.quantised && fits_alone(item, PieceFrame::quantised))) {
            take(box, smallest);
            return Placed::joined;
        }
        // Only where the piece outgrew its frame, not where a smaller radius
        // came: that one starts a quantised piece of its own.
        if (frame_ == PieceFrame::quantised && primitives_ < small_piece_primitives && item.radius >= smallest_ &&
            half <= relative_reach * smallest) {
            frame_ = PieceFrame::relative;
            take(box, smallest);
            return Placed::joined;
        }
    }
    // Closing comes first because open wipes the piece and its dots, and because a link sent alone
    // must get the next number.
    close(sink);
    return open_for(item);
}

PieceCutter::Placed PieceCutter::open_for(const Item& item) {
    if (rules_.quantised && fits_alone(item, PieceFrame::quantised)) {
        open(item, PieceFrame::quantised);
        return Placed::opened;
    }
    if (fits_alone(item, PieceFrame::relative)) {
        open(item, PieceFrame::relative);
        // Set after open, which clears it. It marks a piece that is relative only because its
        // first item was too wide for a quantised one.
        single_ = rules_.quantised;
        return Placed::opened;
    }
    // Nothing is open now, so the caller must send the item itself.
    return Placed::alone;
}

void PieceCutter::close(PieceSink& sink) {
    if (!is_open_) return;
    is_open_ = false;
    piece_.number = next_piece_++;
    piece_.frame = frame_;
    for (int k = 0; k < 3; ++k) {
        (&piece_.origin.x)[k] = box_.min[k] + (box_.max[k] - box_.min[k]) * 0.5;
    }
    // Measured from the origin in this unit, the box stays within -1 to 1: sides of 4, 2 and 2
    // give a scale of 2.
    piece_.scale = frame_ == PieceFrame::quantised ? half_widest_side(box_) : 1.0;
    piece_.dots = dots_;
    piece_.owned = owned_;
    sink.piece(piece_);
    dots_.clear();
    owned_.clear();
}

// Bypasses the open piece, so place must have closed it already. Both ends are marked as not
// owned, since their spheres go to other pieces.
void PieceCutter::emit_link_alone(const DotRecord& first, const DotRecord& second, int fresh, PieceSink& sink) {
    Piece p;
    p.number = next_piece_++;
    p.first_sphere = next_sphere_;
    p.frame = PieceFrame::along_link;
    p.links = 1;
    p.fresh_dots = fresh;
    p.link = make_cone_frustum(first, second);
    p.sign = link_sign(p.link);
    link_rotation(p.link, p.sign, p.rotation);
    p.origin = {p.link.start.x + (p.link.end.x - p.link.start.x) * 0.5,
                p.link.start.y + (p.link.end.y - p.link.start.y) * 0.5,
                p.link.start.z + (p.link.end.z - p.link.start.z) * 0.5};
    const DotRecord ends[2] = {first, second};
    const std::uint8_t none[2] = {0, 0};
    p.dots = ends;
    p.owned = none;
    sink.piece(p);
}

void PieceCutter::sphere(const DotRecord& dot, bool fresh, PieceSink& sink) {
    // A sphere follows the link that reached it: its box is known.
    if (last_.x != dot.x || last_.y != dot.y || last_.z != dot.z || last_.r != dot.r) {
        last_ = dot;
        last_box_ = sphere_box(dot);
    }
    // After link A-B, sphere B in the same piece only turns B's mark to 1. If B opens a new piece,
    // the old one keeps B marked 0 and the new one starts with B marked 1.
    const Placed placed = place(Item{last_box_, dot.r}, 1, 0, sink);
    // A sphere always fits a quantised piece of its own.
    if (placed == Placed::joined && !owned_.empty() && owned_.back() == 0) {
        // The end of the link just placed: its sphere joins it here.
        owned_.back() = 1;
    } else {
        dots_.push_back(dot);
        owned_.push_back(1);
    }
    if (piece_.spheres == 0) piece_.first_sphere = next_sphere_;
    ++piece_.spheres;
    if (fresh) ++piece_.fresh_dots;
    ++next_sphere_;
}

void PieceCutter::link(const DotRecord& first, const DotRecord& second, int fresh, PieceSink& sink) {
    const Box3 first_box = first.x == last_.x && first.y == last_.y && first.z == last_.z && first.r == last_.r
                               ? last_box_
                               : sphere_box(first);
    // Replaced only after first_box has used the old values, and before place, so that the sphere
    // that follows finds its box even when the link goes alone.
    last_ = second;
    last_box_ = sphere_box(second);
    // The thinner end sets the limit for the whole link.
    const Item item{joined(first_box, last_box_), std::min(first.r, second.r)};
    switch (place(item, 0, 1, sink)) {
        case Placed::alone: emit_link_alone(first, second, fresh, sink); return;
        case Placed::opened:
            // A new piece needs both ends. A joined link adds only its second, because its first
            // is already the last dot there.
            dots_.push_back(first);
            owned_.push_back(0);
            break;
        case Placed::joined: break;
    }
    dots_.push_back(second);
    owned_.push_back(0);
    ++piece_.links;
    piece_.fresh_dots += fresh;
}

// The last piece comes out only here; with none open, nothing is sent.
void PieceCutter::end_chain(PieceSink& sink) { close(sink); }

}  // namespace vorn
