#pragma once

#include <cstdint>
#include <vector>

namespace vorn {

// The sphere every dot is drawn with: radius 1 about the origin, y up,
// `segments` columns around and half as many bands (at least 2) from pole
// to pole. Each pole is one vertex and the seam is not repeated (no
// texture coordinates need it). The normal of a vertex is its position,
// the exact surface normal. Triangles turn counter clockwise seen from
// outside.
struct UnitSphere {
    int columns = 0;
    int bands = 0;
    std::vector<double> points;          // x y z a vertex
    std::vector<std::uint16_t> indices;  // from the first vertex
    double min[3] = {0, 0, 0};           // of the points
    double max[3] = {0, 0, 0};

    std::uint32_t vertex_count() const { return static_cast<std::uint32_t>(points.size() / 3); }
};

UnitSphere make_unit_sphere(int segments);

// Vertices and indices of a unit sphere of `segments`, without making it.
constexpr std::int64_t sphere_vertex_count(int segments) {
    const int bands = segments / 2 > 2 ? segments / 2 : 2;
    return 2 + static_cast<std::int64_t>(segments) * (bands - 1);
}
constexpr std::int64_t sphere_index_count(int segments) {
    const int bands = segments / 2 > 2 ? segments / 2 : 2;
    return 6 * static_cast<std::int64_t>(segments) * (bands - 1);
}

}  // namespace vorn
