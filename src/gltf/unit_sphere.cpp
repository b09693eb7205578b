/*
 * Builds the points, triangle indices and bounds of a sphere of radius 1. Points go in from the
 * north pole, ring by ring, to the south pole, and the indices are computed from that order, so
 * the two parts must change together. The counts must also agree with the constexpr functions in
 * the header.
 */
#include "gltf/unit_sphere.h"

#include <algorithm>
#include <cmath>

namespace vorn {

UnitSphere make_unit_sphere(int segments) {
    UnitSphere s;
    s.columns = segments;
    // For 8 segments: 4 bands, 3 rings, 2 + 8 * 3 = 26 vertices and 144 indices.
    s.bands = std::max(2, segments / 2);
    const double pi = std::acos(-1.0);
    s.points.reserve(3 * static_cast<std::size_t>(sphere_vertex_count(segments)));
    const auto point = [&s](double x, double y, double z) {
        s.points.push_back(x);
        s.points.push_back(y);
        s.points.push_back(z);
    };
    point(0.0, 1.0, 0.0);
    for (int i = 1; i < s.bands; ++i) {
        const double theta = pi * i / s.bands;
        const double ring = std::sin(theta);
        const double y = std::cos(theta);
        for (int j = 0; j < s.columns; ++j) {
            const double phi = 2.0 * pi * j / s.columns;
            point(ring * std::cos(phi), y, ring * std::sin(phi));
        }
    }
    point(0.0, -1.0, 0.0);

    const int rings = s.bands - 1;
    // The last vertex, 25 for 8 segments. Indices are 16 bits wide, which holds up to 363
    // segments; 364 would need index 65885.
    const auto south = static_cast<std::uint16_t>(1 + rings * s.columns);
    const auto at = [&s](int ring, int j) {
        // The column past the last wraps to the first, which closes the seam without repeated
        // vertices.
        return static_cast<std::uint16_t>(1 + ring * s.columns + (j == s.columns ? 0 : j));
    };
    // Around each pole a fan, between the rings two triangles a column;
    // each turns counter clockwise seen from outside (phi runs from x to z,
    // clockwise seen from above).
    for (int j = 0; j < s.columns; ++j) s.indices.insert(s.indices.end(), {0, at(0, j + 1), at(0, j)});
    // With two bands there is one ring, and the two fans alone make the sphere.
    for (int i = 0; i + 1 < rings; ++i) {
        for (int j = 0; j < s.columns; ++j) {
            s.indices.insert(s.indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j)});
            s.indices.insert(s.indices.end(), {at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)});
        }
    }
    for (int j = 0; j < s.columns; ++j) {
        s.indices.insert(s.indices.end(), {at(rings - 1, j), at(rings - 1, j + 1), south});
    }

    for (int k = 0; k < 3; ++k) s.min[k] = s.max[k] = s.points[static_cast<std::size_t>(k)];
    for (std::size_t v = 0; v < s.points.size(); v += 3) {
        for (std::size_t k = 0; k < 3; ++k) {
            s.min[k] = std::min(s.min[k], s.points[v + k]);
            s.max[k] = std::max(s.max[k], s.points[v + k]);
        }
    }
    return s;
}

}  // namespace vorn
