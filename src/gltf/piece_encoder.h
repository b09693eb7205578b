#pragma once

#include <cstdint>
#include <vector>

#include "gltf/cone_frustum.h"
#include "gltf/glb_plan.h"
#include "gltf/piece_cutter.h"
#include "gltf/unit_sphere.h"

namespace vorn {

// The smallest and largest position components of a primitive as the file
// holds them: integers of a quantised frame, floats of the others.
struct PositionBounds {
    double min[3] = {0, 0, 0};
    double max[3] = {0, 0, 0};
};

// The bytes of a piece's vertices and instances, and the bounds of its
// positions, in the frame the piece chose.
class PieceEncoder {
public:
    PieceEncoder(const GlbPlan& plan, const UnitSphere& sphere, const RingAngles& angles);

    // Spheres first, then cones, as the piece's vertex view holds them;
    // appended to `out`, as are the instances.
    void encode(const Piece& piece, const PieceParts& parts, std::vector<unsigned char>& out);
    void bounds(const Piece& piece, const PieceParts& parts, PositionBounds& spheres, PositionBounds& cones);
    // Each sphere's translation (from the piece's origin) and scale.
    void encode_instances(const Piece& piece, std::vector<unsigned char>& out) const;

    // The unit sphere shared by sphere nodes and instances: its vertices,
    // normalised 16-bit positions (the unit itself), and its bounds.
    void encode_unit_sphere(std::vector<unsigned char>& out) const;
    PositionBounds unit_sphere_bounds() const;

private:
    // One link's vertices in the piece's frame, as doubles: rings (and caps).
    void link_vertices(const Piece& piece, const DotRecord& first, const DotRecord& second);
    double stored(const Piece& piece, double relative) const;

    const GlbPlan& plan_;
    const UnitSphere& sphere_;
    const RingAngles& angles_;
    std::vector<unsigned char> sphere_normals_;  // the unit sphere's, as the pieces store them
    std::vector<SurfaceVertex> link_;
};

// The index runs every piece shares from its start: `count` spheres' or
// links' triangles, each numbered after the ones before.
std::vector<std::uint16_t> sphere_index_run(const UnitSphere& sphere, std::int64_t count);
std::vector<std::uint16_t> cone_index_run(int segments, bool caps, std::int64_t count);

}  // namespace vorn
