/*
 * Builds the sphere as a grid of latitude rows from the top pole to the bottom one, then joins
 * neighbouring rows with triangles and measures the bounds from the stored floats.
 */
#include "gltf/unit_sphere.h"

#include <algorithm>
#include <cmath>

namespace vorn {

UnitSphere make_unit_sphere(int segments) {
    UnitSphere s;
    s.columns = segments;
    // With 3 segments the division gives 1, which would leave only the two poles, so 2 keeps a
    // ring between them.
    s.bands = std::max(2, segments / 2);
    const double pi = std::acos(-1.0);
    const int row = s.columns + 1;  // the seam column repeats the first
    s.vertices.reserve(static_cast<std::size_t>(row) * static_cast<std::size_t>(s.bands + 1) * 6);
    for (int i = 0; i <= s.bands; ++i) {
        // The poles exactly, not sin(pi)'s small remainder.
        const double theta = pi * i / s.bands;
        const double ring = i == 0 || i == s.bands ? 0.0 : std::sin(theta);
        const double y = i == 0 ? 1.0 : i == s.bands ? -1.0 : std::cos(theta);
        for (int j = 0; j <= s.columns; ++j) {
            // The modulo gives the seam column angle 0 again, so its coordinates match the first
            // column's exactly.
            const double phi = 2.0 * pi * (j % s.columns) / s.columns;
            const float p[3] = {static_cast<float>(ring * std::cos(phi)), static_cast<float>(y),
                                static_cast<float>(ring * std::sin(phi))};
            // The first copy is the position, the second the normal.
            for (int k = 0; k < 2; ++k) s.vertices.insert(s.vertices.end(), p, p + 3);
        }
    }
    // At 256 segments there are 129 rows of 257 vertices, 33153 in all, which fits 16 bits.
    const auto at = [row](int i, int j) { return static_cast<std::uint16_t>(i * row + j); };
    for (int i = 0; i < s.bands; ++i) {
        for (int j = 0; j < s.columns; ++j) {
            // A pole's row is one point: its half of the quad has no area.
            if (i != 0) s.indices.insert(s.indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j)});
            if (i != s.bands - 1) {
                s.indices.insert(s.indices.end(), {at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)});
            }
        }
    }
    for (int k = 0; k < 3; ++k) {
        s.min[k] = s.max[k] = s.vertices[static_cast<std::size_t>(k)];
    }
    // Steps over the normals; coarse meshes may not reach -1, as with 3 segments, where the lowest
    // x is about -0.5.
    for (std::size_t v = 0; v < s.vertices.size(); v += 6) {
        for (std::size_t k = 0; k < 3; ++k) {
            s.min[k] = std::min(s.min[k], s.vertices[v + k]);
            s.max[k] = std::max(s.max[k], s.vertices[v + k]);
        }
    }
    return s;
}

}  // namespace vorn
