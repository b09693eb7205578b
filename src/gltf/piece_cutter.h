#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/dot_record.h"
#include "base/point3.h"
#include "gltf/cone_frustum.h"

namespace vorn {

// How a part's vertices are stored, each under a node of its own.
enum class PieceFrame : std::uint8_t {
    quantised,   // 16-bit integers, restored by the node's translation and scale
    relative,    // 32-bit floats about the node's translation
    along_link,  // one link, 32-bit floats in its own frame: x along its axis
};

struct Box3 {
    double min[3] = {0, 0, 0};
    double max[3] = {0, 0, 0};
};

// A run of a chain's primitives (spheres and links in file order) small
// enough for one frame to hold every vertex within a thousandth of the
// smallest radius among them, and for 16-bit indices.
struct Piece {
    std::int64_t number = 0;        // from 0, in file order over the whole file
    std::int64_t first_sphere = 0;  // the file-order number of the first dot whose sphere it holds
    PieceFrame frame = PieceFrame::quantised;
    std::int64_t spheres = 0;
    std::int64_t links = 0;
    std::int64_t fresh_dots = 0;    // dots of the chain it is the first to hold
    Point3 origin;                  // in the file's frame
    double scale = 1.0;             // quantised: half its widest side
    double rotation[4] = {0, 0, 0, 1};  // along_link: x y z w
    double sign = 1.0;              // along_link: as cone_local_vertices takes it
    ConeFrustum link;               // along_link: the one link
    // The dots its primitives touch, in chain order; every consecutive two
    // are one of its links when it has links. `owned[i]`: dots[i]'s sphere
    // is in this piece (not only a link's end).
    std::span<const DotRecord> dots;
    std::span<const std::uint8_t> owned;
};

class PieceSink {
public:
    virtual ~PieceSink() = default;
    virtual void piece(const Piece& piece) = 0;
};

struct CutRules {
    bool quantised = true;
    // Vertices in a piece's own mesh: a sphere's (0 where spheres are drawn
    // elsewhere) and a link's.
    std::int64_t sphere_vertices = 0;
    std::int64_t link_vertices = 0;
};

// How far from its origin a frame keeps a vertex within 0.1% of the
// smallest radius: half the widest side, in radii. 16-bit steps of
// 1/32767 of it are off by at most sqrt(3)/2 steps; 32-bit floats by
// 2^-24 of each coordinate.
inline constexpr double quantised_reach = 37.5;
inline constexpr double relative_reach = 9000.0;
// A quantised piece this small when it cannot grow turns relative instead:
// inputs of thin threads far apart would otherwise make a piece of every
// primitive.
inline constexpr int small_piece_primitives = 16;
inline constexpr std::int64_t max_piece_dots = 65535;

// Cuts chains into pieces. The same calls always give the same pieces.
class PieceCutter {
public:
    explicit PieceCutter(const CutRules& rules);

    // A chain begins; its pieces are numbered on from `piece`, its spheres from `sphere`.
    void start_chain(std::int64_t piece, std::int64_t sphere);
    // `fresh`: the dot is new to the chain (no link brought it before).
    void sphere(const DotRecord& dot, bool fresh, PieceSink& sink);
    // The link from the last dot given to `second`; `fresh`: how many of its
    // two dots are new to the chain (2 for a chain's first link when no
    // sphere came before it, 0 for the link that closes a chain).
    void link(const DotRecord& first, const DotRecord& second, int fresh, PieceSink& sink);
    void end_chain(PieceSink& sink);

    std::int64_t next_piece() const { return next_piece_; }
    std::int64_t next_sphere() const { return next_sphere_; }

private:
    struct Item {
        Box3 box;
        double radius;
    };
    bool fits_alone(const Item& item, PieceFrame frame) const;
    bool room_for(std::int64_t spheres, std::int64_t links) const;
    void open(const Item& item, PieceFrame frame);
    void take(const Box3& box, double smallest);
    enum class Placed { joined, opened, alone };
    // Puts `item` into the open piece, or closes it and opens the next;
    // alone: it fits no piece (a link for a frame of its own).
    Placed place(const Item& item, std::int64_t spheres, std::int64_t links, PieceSink& sink);
    Placed open_for(const Item& item);
    void close(PieceSink& sink);
    void emit_link_alone(const DotRecord& first, const DotRecord& second, int fresh, PieceSink& sink);

    CutRules rules_;
    std::int64_t next_piece_ = 0;
    std::int64_t next_sphere_ = 0;

    // The open piece.
    bool is_open_ = false;
    PieceFrame frame_ = PieceFrame::quantised;
    bool single_ = false;  // relative only because its first primitive needed it
    int primitives_ = 0;
    Box3 box_;
    double smallest_ = 0.0;
    Piece piece_;
    std::vector<DotRecord> dots_;
    std::vector<std::uint8_t> owned_;
    // The last dot given and the box of its sphere.
    DotRecord last_{0, 0, 0, -1, 0};
    Box3 last_box_;
};

Box3 sphere_box(const DotRecord& dot);
double half_widest_side(const Box3& box);

}  // namespace vorn
