#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/dot_record.h"
#include "glb_file.h"

namespace vorn::testing {

// A vertex where a reader puts it: every transform from the scene's root
// down, and the dequantisation of its numbers, applied in double.
struct PlacedVertex {
    double p[3];
    double n[3];  // unit
};

// One primitive as drawn by one node (or by one instance of it).
struct PlacedPrimitive {
    std::string node;  // the name of the node that draws it
    std::size_t mesh = 0;
    std::size_t primitive = 0;
    std::int64_t material = -1;
    std::vector<PlacedVertex> vertices;
    std::vector<std::uint32_t> indices;
};

// Every primitive every node of the scene draws, in node order, instances
// expanded in their order.
std::vector<PlacedPrimitive> placed_primitives(const GlbFile& file);

// The dots of a dots file as the glTF file has them (z turned around),
// chain by chain under the given rules.
struct Chains {
    std::vector<DotRecord> dots;
    std::vector<std::pair<std::size_t, std::size_t>> links;  // indices into dots, in file order
};
Chains read_chains(const std::string& dots_text, bool per_cluster, bool connect_ends);

// How far the placed geometry lies from the exact surfaces, each distance
// in units of the radius it must keep within: a sphere's own; a link's
// ring vertices lie on a sphere each, and keep within that sphere's radius
// of it, so that the cone meets it without a crack. Spheres are read in file order from the nodes that
// draw them (Dot, Spheres and Part nodes), cones likewise (Cones, Part).
struct SurfaceReport {
    std::size_t spheres = 0;
    std::size_t links = 0;
    double worst_sphere = 0.0;    // distance off its sphere / radius
    double worst_cone = 0.0;      // a ring vertex's distance off its sphere / that sphere's radius
    double worst_normal = 0.0;    // of spheres: angle (radians) from the exact normal
    std::vector<std::string> problems;
};
SurfaceReport check_surfaces(const GlbFile& file, const Chains& chains, int sphere_segments, int segments,
                             bool spheres, bool cones);

}  // namespace vorn::testing
