#pragma once

#include <cstdint>
#include <vector>

#include "base/dot_record.h"
#include "base/point3.h"

namespace vorn {

// The connector of one link as a surface: the frustum between the same two
// circles the scene text writes (tangent to both spheres, or centre to
// centre when one sphere encloses the other), with a frame across its axis.
struct ConeFrustum {
    Point3 start;          // centre of the first circle
    Point3 end;            // centre of the second circle
    double start_radius = 0.0;
    double end_radius = 0.0;
    double length = 0.0;   // start to end along the axis
    Point3 axis;           // unit, first dot towards second
    Point3 across_1;       // unit, perpendicular to the axis
    Point3 across_2;       // axis x across_1
};

// The centres must differ.
ConeFrustum make_cone_frustum(const DotRecord& first, const DotRecord& second);

// The cosines and sines of the angles around a ring of `segments` vertices,
// made once per run.
struct RingAngles {
    std::vector<double> cosines;
    std::vector<double> sines;
    int count() const { return static_cast<int>(cosines.size()); }
};

RingAngles make_ring_angles(int segments);

// A vertex as computed: its position (relative to some origin) and its
// unit normal, in double.
struct SurfaceVertex {
    double p[3];
    double n[3];
};

// The frustum's two rings, 2 * segments vertices into `out`: the ring at
// `start` first, positions relative to `origin`. Each normal is the exact
// unit normal of the frustum along that vertex's line; where the frustum
// is tangent to a sphere it is that sphere's normal too.
void cone_vertices(const ConeFrustum& cone, const RingAngles& angles, const Point3& origin, SurfaceVertex* out);

// The smallest and largest coordinates of those rings' positions, computed
// as cone_vertices computes them, widening `min` and `max`.
void cone_position_bounds(const ConeFrustum& cone, const RingAngles& angles, const Point3& origin, double* min,
                          double* max);

// The same rings in the link's own frame: x along the axis (times `sign`,
// +1 or -1), the rings at x = -sign * length / 2 and +sign * length / 2,
// so that local numbers stay small however long the link. `link_rotation`
// turns this frame into the file's.
void cone_local_vertices(const ConeFrustum& cone, const RingAngles& angles, double sign, SurfaceVertex* out);

// The quaternion (x, y, z, w) that turns the local frame of
// cone_local_vertices into the file's; `sign` as it was given there.
void link_rotation(const ConeFrustum& cone, double sign, double* quaternion);
// Which sign keeps link_rotation well conditioned.
double link_sign(const ConeFrustum& cone);

// The frustum's two end discs, for a cone written without its spheres: the
// 2 * segments vertices after the rings in `out` (which must hold them, as
// a ring function wrote them), at the same positions, the ring at `start`
// first, with normals along `axis` (the cone's own, or the local frame's x
// times its sign) facing out of the frustum.
void cone_cap_vertices(const Point3& axis, int segments, SurfaceVertex* out);

// The 6 * segments indices of one link's triangles, counter clockwise seen
// from outside, for rings whose first vertex is `base`.
void cone_indices(int segments, std::uint16_t base, std::uint16_t* out);

// The 6 * (segments - 2) indices of the two end discs' triangles, counter
// clockwise seen from outside, for a link whose first vertex is `base` (its
// disc vertices follow its rings).
void cone_cap_indices(int segments, std::uint16_t base, std::uint16_t* out);

}  // namespace vorn
