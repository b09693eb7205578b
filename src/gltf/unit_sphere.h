#pragma once

#include <cstdint>
#include <vector>

namespace vorn {

// The one sphere mesh every dot shares: radius 1 about the origin, y up,
// `segments` columns around and half as many bands (at least 2) from pole
// to pole. Positions and normals are interleaved, x y z nx ny nz; each
// normal is its position, the exact surface normal. Triangles turn counter
// clockwise seen from outside.
struct UnitSphere {
    int columns = 0;
    int bands = 0;
    std::vector<float> vertices;        // 6 floats a vertex
    std::vector<std::uint16_t> indices;
    float min[3] = {0, 0, 0};
    float max[3] = {0, 0, 0};

    std::uint32_t vertex_count() const { return static_cast<std::uint32_t>(vertices.size() / 6); }
};

UnitSphere make_unit_sphere(int segments);

}  // namespace vorn
