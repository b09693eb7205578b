/*
 * Checks the meshes of links and spheres by geometry instead of by stored vertices. The cone tests
 * run over a table of links combined with several segment counts, the sphere tests over segment
 * counts alone. A cone test makes the frustum, has its vertices and, where triangles are looked
 * at, its indices written into arrays sized beforehand, then measures the result. The vertices lie
 * ring after ring: the start ring, the end ring and, when there are caps, a second copy of both.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "gltf/cone_frustum.h"
#include "gltf/unit_sphere.h"
#include "geometry/link_geometry.h"

namespace vorn {
namespace {

using Vec = std::array<double, 3>;

Vec sub(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
// Right handed, so a triangle whose corners run counter clockwise as seen from outside has a
// product that points outwards. The winding checks below rest on this.
Vec cross(const Vec& a, const Vec& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double norm(const Vec& a) { return std::sqrt(dot(a, a)); }

struct Vertex {
    Vec position;
    Vec normal;
};

// Copies the vertex into arrays that compare by value and have an order, so positions can be
// tested for equality and used as map keys.
Vertex vertex_at(const std::vector<SurfaceVertex>& v, std::size_t i) {
    return {{v[i].p[0], v[i].p[1], v[i].p[2]}, {v[i].n[0], v[i].n[1], v[i].n[2]}};
}

// Passed as the reference point of the vertices; with zero they stay in the dots' own coordinates,
// which the ring checks rely on when they subtract a sphere's centre.
const Point3 origin{0, 0, 0};

struct LinkCase {
    const char* name;
    DotRecord first;
    DotRecord second;
    bool enclosed;  // one sphere holds the other: centre to centre, not tangent
};

// A link is enclosed when the distance is no more than the difference of the radii:
// touching_inside has 1.5 against 2 - 0.5, just on the limit. The other rows vary which end is
// larger and which way the link runs, including along single axes, where building a frame across
// the axis is most delicate.
const LinkCase link_cases[] = {
    {"equal_radii", {0, 0, 0, 0.5}, {3, 0, 0, 0.5}, false},
    {"first_larger_diagonal", {1, 2, 3, 1.5}, {4, -1, 5, 0.4}, false},
    {"second_larger_down_y", {0, 0, 0, 0.2}, {0, -4, 0, 1.1}, false},
    {"along_z_backwards", {0, 0, 2, 0.7}, {0, 0, -2, 0.3}, false},
    {"nearly_equal", {-1, -1, -1, 1.0}, {2, 1, 0.5, 0.999}, false},
    {"first_encloses", {0, 0, 0, 2.0}, {0.3, 0.2, 0, 0.5}, true},
    {"second_encloses", {0, 0, 0, 0.5}, {0, 0.2, 0.3, 2.0}, true},
    {"touching_inside", {0, 0, 0, 2.0}, {1.5, 0, 0, 0.5}, true},
    {"backwards_diagonal", {3, 1, 0, 0.5}, {-1, 2, 1, 0.8}, false},
    {"backwards_along_x", {2, 0, 0, 0.6}, {-2, 0, 0, 0.6}, false},
};

class ConeSurface : public ::testing::TestWithParam<std::tuple<LinkCase, int>> {};

// Every vertex normal is a unit vector perpendicular to the exact frustum:
// to its straight line from ring to ring and to its circle.
TEST_P(ConeSurface, NormalsAreUnitAndPerpendicularToTheSurface) {
    const auto& [c, segments] = GetParam();
    const ConeFrustum cone = make_cone_frustum(c.first, c.second);
    const RingAngles angles = make_ring_angles(segments);
    // Two rings of one vertex per segment. The vertices are written through a bare pointer, so the
    // array must have its full size first.
    std::vector<SurfaceVertex> v(static_cast<std::size_t>(segments) * 2);
    cone_vertices(cone, angles, origin, v.data());
    const auto n = static_cast<std::size_t>(segments);
    for (std::size_t j = 0; j < n; ++j) {
        const Vertex a = vertex_at(v, j);
        const Vertex b = vertex_at(v, n + j);
        EXPECT_NEAR(norm(a.normal), 1.0, 1e-6) << j;
        // One line of the frustum: the same normal at both ends.
        EXPECT_EQ(a.normal, b.normal) << j;
        // Dividing by the length turns the product into a cosine, so the tolerance means the same
        // for short and long links.
        const Vec line = sub(b.position, a.position);
        EXPECT_NEAR(dot(line, a.normal) / norm(line), 0.0, 1e-5) << j;
        // The chord between the two neighbours runs parallel to the circle's tangent at j. The
        // index is unsigned, so n is added before 1 is taken away: for j = 0 this gives n - 1
        // instead of wrapping round.
        const Vec around = sub(vertex_at(v, (j + 1) % n).position, vertex_at(v, (j + n - 1) % n).position);
        EXPECT_NEAR(dot(around, a.normal) / norm(around), 0.0, 1e-5) << j;
    }
}

// Where a cone meets a sphere its ring lies on the sphere, and unless one
// sphere encloses the other the cone's normal there is the sphere's: the
// surfaces meet without a step and without a crease.
TEST_P(ConeSurface, RingsLieOnTheSpheresAndShareTheirNormals) {
    const auto& [c, segments] = GetParam();
    const ConeFrustum cone = make_cone_frustum(c.first, c.second);
    std::vector<SurfaceVertex> v(static_cast<std::size_t>(segments) * 2);
    cone_vertices(cone, make_ring_angles(segments), origin, v.data());
    const auto n = static_cast<std::size_t>(segments);
    const DotRecord* spheres[2] = {&c.first, &c.second};
    for (std::size_t ring = 0; ring < 2; ++ring) {
        const DotRecord& s = *spheres[ring];
        // Rounding grows with the size of the coordinates, so the tolerance is scaled by the
        // largest coordinate or the radius, whichever is greater.
        const double scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z), s.r});
        for (std::size_t j = 0; j < n; ++j) {
            const Vertex p = vertex_at(v, ring * n + j);
            const Vec out = sub(p.position, {s.x, s.y, s.z});
            EXPECT_NEAR(norm(out), s.r, 1e-13 * scale) << "ring " << ring << " vertex " << j;
            if (!c.enclosed) {
                for (int k = 0; k < 3; ++k) {
                    // On a sphere the unit normal is the offset from the centre over the radius.
                    // That division also magnifies the rounding, hence the tolerance over the
                    // radius. An enclosed link has no tangent cone, so its normals cannot match.
                    EXPECT_NEAR(p.normal[static_cast<std::size_t>(k)], out[static_cast<std::size_t>(k)] / s.r,
                                1e-12 * scale / s.r)
                        << "ring " << ring << " vertex " << j;
                }
            }
        }
    }
    if (c.enclosed) {
        // Centre to centre, with the dots' own radii.
        EXPECT_EQ(cone.start_radius, c.first.r);
        EXPECT_EQ(cone.end_radius, c.second.r);
        // The scene text's own link length, to the bit.
        EXPECT_EQ(cone.length, compute_link_geometry(c.first, c.second).length);
    }
}

TEST_P(ConeSurface, TrianglesFaceOutwards) {
    const auto& [c, segments] = GetParam();
    std::vector<SurfaceVertex> v(static_cast<std::size_t>(segments) * 2);
    cone_vertices(make_cone_frustum(c.first, c.second), make_ring_angles(segments), origin, v.data());
    // Each segment of the side is a quadrilateral of two triangles, 6 indices: 24 segments give
    // 144 indices and 48 triangles.
    std::vector<std::uint16_t> indices(static_cast<std::size_t>(segments) * 6);
    // A base other than 0 shows that the indices are shifted to where the link's vertices begin in
    // a shared run; it is taken off again before the array is read.
    const std::uint16_t base = 100;
    cone_indices(segments, base, indices.data());
    for (std::size_t t = 0; t < indices.size(); t += 3) {
        ASSERT_GE(indices[t], base);
        ASSERT_LT(indices[t] - base, 2 * segments);
        const Vertex a = vertex_at(v, indices[t] - base);
        const Vertex b = vertex_at(v, indices[t + 1] - base);
        const Vertex d = vertex_at(v, indices[t + 2] - base);
        const Vec face = cross(sub(b.position, a.position), sub(d.position, a.position));
        EXPECT_GT(norm(face), 0.0) << "degenerate triangle " << t / 3;
        // The vertex normal serves as the outward direction, so winding and normals have to agree.
        EXPECT_GT(dot(face, a.normal), 0.0) << "triangle " << t / 3 << " faces inwards";
    }
}

// Written without spheres a cone is closed by its two end discs: with its
// side, every edge, matched by position, is crossed once each way; the
// discs' normals lie along the axis, facing away from the other end, and so
// do their triangles.
TEST_P(ConeSurface, CapsCloseTheTubeFacingOutwards) {
    const auto& [c, segments] = GetParam();
    const ConeFrustum cone = make_cone_frustum(c.first, c.second);
    const auto n = static_cast<std::size_t>(segments);
    // Four rings of n: the side's start and end, then the discs' start and end. The discs repeat
    // the positions because they need other normals at the same places.
    std::vector<SurfaceVertex> v(n * 4);
    cone_vertices(cone, make_ring_angles(segments), origin, v.data());
    // Must follow cone_vertices: it is given the axis and the array but no radii or centres, so
    // the ring positions have to be there already.
    cone_cap_vertices(cone.axis, segments, v.data());
    // A disc of n corners takes n - 2 triangles of 3 indices, and there are two discs. With n = 3
    // that is 18 for the side and 6 for the discs.
    std::vector<std::uint16_t> indices(n * 6 + (n - 2) * 6);
    const std::uint16_t base = 100;
    cone_indices(segments, base, indices.data());
    cone_cap_indices(segments, base, indices.data() + n * 6);

    const Vec centres[2] = {{c.first.x, c.first.y, c.first.z}, {c.second.x, c.second.y, c.second.z}};
    for (std::size_t ring = 0; ring < 2; ++ring) {
        // Points from the other dot's centre to this one, which is outwards for this end's disc.
        // No link in the table has both dots in one place, so the length is not 0.
        const Vec away = sub(centres[ring], centres[1 - ring]);
        for (std::size_t j = 0; j < n; ++j) {
            const Vertex side = vertex_at(v, ring * n + j);
            const Vertex cap = vertex_at(v, (2 + ring) * n + j);
            // Equal to the bit, not just near: the edge count below matches corners by position,
            // and the smallest difference would look like an open edge.
            EXPECT_EQ(cap.position, side.position) << "ring " << ring << " vertex " << j;
            EXPECT_NEAR(dot(cap.normal, away) / norm(away), 1.0, 1e-6) << "ring " << ring << " vertex " << j;
        }
    }
    // Keyed by the two positions in the order crossed. Indices would not do, since the disc and
    // the side have separate vertices along the rim they share.
    std::map<std::pair<Vec, Vec>, int> edges;
    for (std::size_t t = 0; t < indices.size(); t += 3) {
        Vertex corner[3];
        for (std::size_t k = 0; k < 3; ++k) {
            ASSERT_GE(indices[t + k], base);
            ASSERT_LT(indices[t + k] - base, 4 * segments);
            corner[k] = vertex_at(v, indices[t + k] - base);
        }
        const Vec face = cross(sub(corner[1].position, corner[0].position), sub(corner[2].position, corner[0].position));
        EXPECT_GT(norm(face), 0.0) << "degenerate triangle " << t / 3;
        EXPECT_GT(dot(face, corner[0].normal), 0.0) << "triangle " << t / 3 << " faces inwards";
        for (std::size_t k = 0; k < 3; ++k) ++edges[{corner[k].position, corner[(k + 1) % 3].position}];
    }
    // Neighbouring triangles with the same winding cross their shared edge in opposite directions.
    // A count of 2 would mean a flipped or doubled triangle, and a missing reverse would mean a
    // hole.
    for (const auto& [edge, count] : edges) {
        EXPECT_EQ(count, 1) << "edge crossed twice the same way";
        const auto back = edges.find({edge.second, edge.first});
        EXPECT_TRUE(back != edges.end() && back->second == 1) << "open edge";
    }
}

// Builds names such as equal_radii_24. GoogleTest takes only letters, digits and underscores here
// and wants names without repeats, so the names in the table must keep to that. The suite is
// expanded at start-up, so the ConeSurface test further down is covered too.
INSTANTIATE_TEST_SUITE_P(Links, ConeSurface,
                         ::testing::Combine(::testing::ValuesIn(link_cases), ::testing::Values(3, 24, 256)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

// A link's own frame, turned by its rotation and moved to the middle of its
// rings, is the same frustum as the file's: points on the same circles,
// the exact normals there, turning the same way about the axis.
TEST_P(ConeSurface, LocalFrameTurnsIntoTheSameFrustum) {
    const auto& [c, segments] = GetParam();
    const ConeFrustum cone = make_cone_frustum(c.first, c.second);
    const RingAngles angles = make_ring_angles(segments);
    const auto n = static_cast<std::size_t>(segments);
    const Vec axis{cone.axis.x, cone.axis.y, cone.axis.z};
    // The middle lies between the centres of the rings, not of the dots; for tangent cones with
    // unequal radii these differ.
    const Vec middle{(cone.start.x + cone.end.x) / 2, (cone.start.y + cone.end.y) / 2, (cone.start.z + cone.end.z) / 2};
    // The normal's part along the axis is one number for the whole frustum.
    std::vector<SurfaceVertex> world(2 * n);
    cone_vertices(cone, angles, origin, world.data());
    // The part of the unit normal along the axis, the same at every vertex, so one vertex is
    // enough. With radii 0.2 and 1.1 at distance 4 its size is 0.9 / 4 = 0.225, which leaves about
    // 0.974 pointing away from the axis.
    const double along = dot({world[0].n[0], world[0].n[1], world[0].n[2]}, axis);
    const double scale = std::max({cone.length, cone.start_radius, cone.end_radius});
    {
        // The local vertices and the rotation must be given the same sign, since it is the two
        // together that have to reproduce the frustum.
        const double sign = link_sign(cone);
        std::vector<SurfaceVertex> local(2 * n);
        cone_local_vertices(cone, angles, sign, local.data());
        double q[4];
        link_rotation(cone, sign, q);
        // The formula in turn only rotates if the quaternion has length 1; otherwise it would
        // distort the points too.
        EXPECT_NEAR(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1.0, 1e-15);
        const auto turn = [&](const double* v) {
            // v + 2 w (u x v) + 2 u x (u x v), with u = (q0, q1, q2), w = q3.
            const Vec u{q[0], q[1], q[2]}, x{v[0], v[1], v[2]};
            const Vec t = cross(u, x);
            const Vec tt = cross(u, t);
            return Vec{x[0] + 2 * (q[3] * t[0] + tt[0]), x[1] + 2 * (q[3] * t[1] + tt[1]),
                       x[2] + 2 * (q[3] * t[2] + tt[2])};
        };
        for (std::size_t ring = 0; ring < 2; ++ring) {
            const Point3& at = ring == 0 ? cone.start : cone.end;
            // The turned points are relative to the middle, so the ring's centre has to be as well
            // before they are compared.
            const Vec centre = sub({at.x, at.y, at.z}, middle);
            const double radius = ring == 0 ? cone.start_radius : cone.end_radius;
            for (std::size_t j = 0; j < n; ++j) {
                const Vec out = sub(turn(local[ring * n + j].p), centre);
                // Together these two checks put the point on the ring: the right distance from its
                // centre, and in the plane across the axis. Which point of the circle it is stays
                // free, as the local frame may start elsewhere.
                EXPECT_NEAR(norm(out), radius, 1e-12 * scale) << sign << " ring " << ring << " vertex " << j;
                EXPECT_NEAR(dot(out, axis), 0.0, 1e-12 * scale) << sign << " ring " << ring << " vertex " << j;
                const Vec normal = turn(local[ring * n + j].n);
                // Rounding could make 1 - along * along slightly negative, and its root would be
                // NaN; the maximum with 0 prevents that.
                const double radial = std::sqrt(std::max(0.0, 1.0 - along * along));
                for (std::size_t k = 0; k < 3; ++k) {
                    // The expected normal is put together from its two parts: outwards from the
                    // axis by radial, and along the axis by along.
                    EXPECT_NEAR(normal[k], radial * out[k] / norm(out) + along * axis[k], 1e-12)
                        << sign << " ring " << ring << " vertex " << j;
                }
            }
        }
        // Counter clockwise about the axis, as the index run expects.
        const Vec start = sub({cone.start.x, cone.start.y, cone.start.z}, middle);
        // Neighbouring points are at most 120 degrees apart, with 3 segments, so the product's
        // sign does tell the direction of the turn. The opposite direction would make the
        // triangles face inwards.
        EXPECT_GT(dot(cross(sub(turn(local[0].p), start), sub(turn(local[1].p), start)), axis), 0.0) << sign;
    }
}

class SphereMesh : public ::testing::TestWithParam<int> {};

// The points are one flat run of numbers, three to a vertex.
Vec point_of(const UnitSphere& s, std::size_t i) {
    return {s.points[3 * i], s.points[3 * i + 1], s.points[3 * i + 2]};
}

TEST_P(SphereMesh, PointsLieOnTheUnitSphereOnceEach) {
    const UnitSphere s = make_unit_sphere(GetParam());
    ASSERT_EQ(s.vertex_count(), sphere_vertex_count(GetParam()));
    ASSERT_EQ(static_cast<std::int64_t>(s.indices.size()), sphere_index_count(GetParam()));
    // Starts far outside the unit sphere, so the first point replaces both bounds on each axis.
    double min[3] = {1e9, 1e9, 1e9};
    double max[3] = {-1e9, -1e9, -1e9};
    std::map<Vec, int> seen;
    for (std::size_t i = 0; i < s.vertex_count(); ++i) {
        const Vec p = point_of(s, i);
        EXPECT_NEAR(norm(p), 1.0, 1e-15) << i;
        // Compared exactly: a pole or a seam written twice would be caught here, and the next test
        // needs single vertices to match edges by index.
        EXPECT_EQ(++seen[p], 1) << "vertex " << i << " repeats another";
        for (std::size_t k = 0; k < 3; ++k) {
            min[k] = std::min(min[k], p[k]);
            max[k] = std::max(max[k], p[k]);
        }
    }
    for (std::size_t k = 0; k < 3; ++k) {
        // The stored bounds must equal those of the stored points to the bit, so they have to be
        // taken from the points and not from the ideal sphere.
        EXPECT_EQ(s.min[k], min[k]) << k;
        EXPECT_EQ(s.max[k], max[k]) << k;
    }
    // The poles lie on the y axis and are exact, with no rounding allowed.
    EXPECT_EQ(max[1], 1.0);
    EXPECT_EQ(min[1], -1.0);
}

// Closed and consistently wound: every edge is crossed once each way;
// every triangle faces out.
TEST_P(SphereMesh, IsClosedAndFacesOutwards) {
    const UnitSphere s = make_unit_sphere(GetParam());
    ASSERT_EQ(s.indices.size() % 3, 0u);
    // Index pairs are enough here, unlike for the capped cone, because no two vertices of the
    // sphere share a position.
    std::map<std::pair<std::uint16_t, std::uint16_t>, int> edges;
    for (std::size_t t = 0; t < s.indices.size(); t += 3) {
        Vec corner[3];
        for (std::size_t k = 0; k < 3; ++k) {
            // Checked before the index is used to read the points, and fatal, since a wrong one
            // would read past their end.
            ASSERT_LT(s.indices[t + k], s.vertex_count());
            corner[k] = point_of(s, s.indices[t + k]);
        }
        const Vec face = cross(sub(corner[1], corner[0]), sub(corner[2], corner[0]));
        ASSERT_GT(norm(face), 0.0) << "degenerate triangle " << t / 3;
        // The sphere is centred on zero, so the middle of a triangle, taken as a vector, is itself
        // the outward direction.
        const Vec centre{(corner[0][0] + corner[1][0] + corner[2][0]) / 3, (corner[0][1] + corner[1][1] + corner[2][1]) / 3,
                         (corner[0][2] + corner[1][2] + corner[2][2]) / 3};
        EXPECT_GT(dot(face, centre), 0.0) << "triangle " << t / 3 << " faces inwards";
        for (std::size_t k = 0; k < 3; ++k) ++edges[{s.indices[t + k], s.indices[t + (k + 1) % 3]}];
    }
    for (const auto& [edge, count] : edges) {
        EXPECT_EQ(count, 1) << "edge crossed twice the same way";
        const auto back = edges.find({edge.second, edge.first});
        EXPECT_TRUE(back != edges.end() && back->second == 1) << "open edge";
    }
}

// From 3, the fewest sides that enclose anything, through even and odd counts to 256. A larger
// count would still have to fit the sixteen bit indices.
INSTANTIATE_TEST_SUITE_P(Segments, SphereMesh, ::testing::Values(3, 4, 5, 24, 256));

}  // namespace
}  // namespace vorn
