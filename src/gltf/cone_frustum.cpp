#include "gltf/cone_frustum.h"

#include <algorithm>
#include <cmath>

#include "geometry/tangent_cone.h"

namespace vorn {

namespace {

Point3 cross(const Point3& a, const Point3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Point3 unit(const Point3& v) {
    const double n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / n, v.y / n, v.z / n};
}

Point3 along(const DotRecord& from, const Point3& axis, double distance) {
    return {from.x + axis.x * distance, from.y + axis.y * distance, from.z + axis.z * distance};
}

}  // namespace

ConeFrustum make_cone_frustum(const DotRecord& first, const DotRecord& second) {
    // The link's length as the scene text's link geometry computes it, to
    // the last bit, without the angles only the scene text needs.
    const Point3 difference{second.x - first.x, second.y - first.y, second.z - first.z};
    const double length = std::sqrt(difference.x * difference.x + difference.y * difference.y +
                                    difference.z * difference.z);
    const RadiusOrder order = radius_order(first.r, second.r);
    TangentCone tangent;
    if (order == RadiusOrder::first_larger) tangent = compute_tangent_cone(first.r, second.r, length);
    if (order == RadiusOrder::second_larger) tangent = compute_tangent_cone(second.r, first.r, length);
    const ConnectorEnds ends = connector_ends(order, tangent, first.r, second.r, length);

    ConeFrustum c;
    // Scaled first: centres closer than about 1e-154 have a length whose
    // square underflows, yet still a direction.
    const double largest = std::max({std::fabs(difference.x), std::fabs(difference.y), std::fabs(difference.z)});
    c.axis = unit({difference.x / largest, difference.y / largest, difference.z / largest});
    c.start = along(first, c.axis, ends.start);
    c.end = along(first, c.axis, ends.end);
    c.start_radius = ends.start_radius;
    c.end_radius = ends.end_radius;
    c.length = ends.end - ends.start;
    // Across the axis from the coordinate axis it leans on least.
    const double ax = std::fabs(c.axis.x), ay = std::fabs(c.axis.y), az = std::fabs(c.axis.z);
    Point3 helper{0.0, 0.0, 1.0};
    if (ax <= ay && ax <= az) {
        helper = {1.0, 0.0, 0.0};
    } else if (ay <= az) {
        helper = {0.0, 1.0, 0.0};
    }
    c.across_1 = unit(cross(c.axis, helper));
    c.across_2 = cross(c.axis, c.across_1);
    return c;
}

RingAngles make_ring_angles(int segments) {
    RingAngles a;
    const double pi = std::acos(-1.0);
    for (int j = 0; j < segments; ++j) {
        const double phi = 2.0 * pi * j / segments;
        a.cosines.push_back(std::cos(phi));
        a.sines.push_back(std::sin(phi));
    }
    return a;
}

namespace {

// Along one line of the frustum the normal is constant: the radial
// direction tipped by the change of radius over the length. Scaled like
// the axis, so that a frustum too short to square still has its normal; one
// of no length at all (its rings coincide) is a band, facing straight out.
void normal_parts(const ConeFrustum& c, double& radial, double& axial) {
    const double largest = std::max(std::fabs(c.length), std::fabs(c.start_radius - c.end_radius));
    radial = 1.0;
    axial = 0.0;
    if (largest > 0.0) {
        const double length = c.length / largest;
        const double tip = (c.start_radius - c.end_radius) / largest;
        const double scale = 1.0 / std::sqrt(length * length + tip * tip);
        radial = length * scale;
        axial = tip * scale;
    }
}

// Every ring point of the cone about `origin`, in vertex order: its index,
// its direction from the ring's centre and its position. The vertices and
// their bounds both take them from here, so that the bounds hold exactly
// the positions written.
template <typename OnPoint>
void for_each_ring_point(const ConeFrustum& c, const RingAngles& angles, const Point3& origin, OnPoint&& on_point) {
    const int n = angles.count();
    for (int ring = 0; ring < 2; ++ring) {
        const Point3& centre = ring == 0 ? c.start : c.end;
        // Relative first: the differences are small where the coordinates are not.
        const double cx = centre.x - origin.x, cy = centre.y - origin.y, cz = centre.z - origin.z;
        const double r = ring == 0 ? c.start_radius : c.end_radius;
        for (int j = 0; j < n; ++j) {
            const double co = angles.cosines[static_cast<std::size_t>(j)];
            const double si = angles.sines[static_cast<std::size_t>(j)];
            const double dx = co * c.across_1.x + si * c.across_2.x;
            const double dy = co * c.across_1.y + si * c.across_2.y;
            const double dz = co * c.across_1.z + si * c.across_2.z;
            on_point(static_cast<std::size_t>(ring) * static_cast<std::size_t>(n) + static_cast<std::size_t>(j), dx,
                     dy, dz, cx + dx * r, cy + dy * r, cz + dz * r);
        }
    }
}

}  // namespace

void cone_vertices(const ConeFrustum& c, const RingAngles& angles, const Point3& origin, SurfaceVertex* out) {
    double radial = 0.0, axial = 0.0;
    normal_parts(c, radial, axial);
    for_each_ring_point(c, angles, origin,
                        [&](std::size_t i, double dx, double dy, double dz, double x, double y, double z) {
                            SurfaceVertex& v = out[i];
                            v.p[0] = x;
                            v.p[1] = y;
                            v.p[2] = z;
                            v.n[0] = dx * radial + c.axis.x * axial;
                            v.n[1] = dy * radial + c.axis.y * axial;
                            v.n[2] = dz * radial + c.axis.z * axial;
                        });
}

void cone_position_bounds(const ConeFrustum& c, const RingAngles& angles, const Point3& origin, double* min,
                          double* max) {
    for_each_ring_point(c, angles, origin, [&](std::size_t, double, double, double, double x, double y, double z) {
        min[0] = std::min(min[0], x);
        max[0] = std::max(max[0], x);
        min[1] = std::min(min[1], y);
        max[1] = std::max(max[1], y);
        min[2] = std::min(min[2], z);
        max[2] = std::max(max[2], z);
    });
}

void cone_local_vertices(const ConeFrustum& c, const RingAngles& angles, double sign, SurfaceVertex* out) {
    const int n = angles.count();
    double radial = 0.0, axial = 0.0;
    normal_parts(c, radial, axial);
    // The rings turn about the axis as in the file: the local z runs with
    // the sign, so that y, then z, turn about the axis itself.
    for (int ring = 0; ring < 2; ++ring) {
        const double x = (ring == 0 ? -0.5 : 0.5) * sign * c.length;
        const double r = ring == 0 ? c.start_radius : c.end_radius;
        for (int j = 0; j < n; ++j) {
            const double co = angles.cosines[static_cast<std::size_t>(j)];
            const double si = sign * angles.sines[static_cast<std::size_t>(j)];
            SurfaceVertex& v = out[static_cast<std::size_t>(ring) * static_cast<std::size_t>(n) +
                                   static_cast<std::size_t>(j)];
            v.p[0] = x;
            v.p[1] = co * r;
            v.p[2] = si * r;
            v.n[0] = sign * axial;
            v.n[1] = co * radial;
            v.n[2] = si * radial;
        }
    }
}

double link_sign(const ConeFrustum& c) { return c.axis.x >= 0.0 ? 1.0 : -1.0; }

void link_rotation(const ConeFrustum& c, double sign, double* q) {
    // Half way between x and the axis (times the sign, so that w >= 1):
    // turns x onto it. The turn about the axis is free; the local y and z
    // go wherever this takes them.
    const double vx = sign * c.axis.x, vy = sign * c.axis.y, vz = sign * c.axis.z;
    const double x = 0.0, y = -vz, z = vy, w = 1.0 + vx;
    const double norm = std::sqrt(x * x + y * y + z * z + w * w);
    q[0] = x / norm;
    q[1] = y / norm;
    q[2] = z / norm;
    q[3] = w / norm;
}

void cone_cap_vertices(const Point3& axis, int segments, SurfaceVertex* out) {
    const auto n = static_cast<std::size_t>(segments);
    for (std::size_t ring = 0; ring < 2; ++ring) {
        const double sign = ring == 0 ? -1.0 : 1.0;
        for (std::size_t j = 0; j < n; ++j) {
            const SurfaceVertex& side = out[ring * n + j];
            SurfaceVertex& v = out[(2 + ring) * n + j];
            std::copy(side.p, side.p + 3, v.p);
            v.n[0] = sign * axis.x;
            v.n[1] = sign * axis.y;
            v.n[2] = sign * axis.z;
        }
    }
}

void cone_indices(int segments, std::uint16_t base, std::uint16_t* out) {
    const int n = segments;
    const auto at = [base](int k) { return static_cast<std::uint16_t>(base + k); };
    for (int j = 0; j < n; ++j) {
        const int next = j + 1 == n ? 0 : j + 1;
        const std::uint16_t a = at(j), b = at(next), c = at(n + j), d = at(n + next);
        *out++ = a;
        *out++ = b;
        *out++ = c;
        *out++ = b;
        *out++ = d;
        *out++ = c;
    }
}

void cone_cap_indices(int segments, std::uint16_t base, std::uint16_t* out) {
    const int n = segments;
    const auto at = [base](int k) { return static_cast<std::uint16_t>(base + k); };
    // A fan from each disc's first vertex. The ring turns counter clockwise
    // about the axis: seen from outside, the start disc runs backwards.
    const int start = 2 * n, end = 3 * n;
    for (int j = 1; j + 1 < n; ++j) {
        *out++ = at(start);
        *out++ = at(start + j + 1);
        *out++ = at(start + j);
    }
    for (int j = 1; j + 1 < n; ++j) {
        *out++ = at(end);
        *out++ = at(end + j);
        *out++ = at(end + j + 1);
    }
}

}  // namespace vorn
