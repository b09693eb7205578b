#pragma once

#include <cstdint>
#include <string>

#include "base/point3.h"
#include "gltf/mesh_detail.h"

namespace vorn {

// How the spheres reach the file.
enum class SphereLayout {
    merged,     // written into each part's mesh, as the cones are
    nodes,      // a node per dot, each an instance of one unit sphere mesh
    instanced,  // one node per part, its spheres through EXT_mesh_gpu_instancing
};

// Without gn, gi or gm: a node per dot is what every client reads, and at
// the default segments the lightest for Blender and browsers alike.
inline constexpr SphereLayout default_sphere_layout = SphereLayout::nodes;

// What a binary glTF file holds and how it is arranged.
struct GlbSettings {
    std::string root_name;         // the node of the whole object
    std::string sphere_material;   // empty: the default material of spheres
    std::string cone_material;
    bool spheres = true;
    bool cones = true;
    bool per_cluster = false;      // a node per cluster, each its own chain
    bool group_by_kind = false;    // spheres and cones in nodes of their own
    bool connect_ends = false;
    SphereLayout sphere_layout = default_sphere_layout;
    int segments = default_segments;         // around each cone
    int sphere_segments = default_segments;  // around each sphere
    // Positions as 16-bit integers under a scaling node (KHR_mesh_quantization)
    // where they keep their precision; false: 32-bit floats everywhere.
    bool quantised = true;
    // A camera and two lights, placed from the extents.
    bool camera = false;
    // Where the first pass keeps its pieces for the passes after it (a file
    // with no name); empty, or where none can be made, they read the input
    // again.
    std::string scratch_folder;
};

// The survey's measures of the input, kept in the file's scene extras as
// the scene text keeps them in its header.
struct GlbHeader {
    std::string source_file;
    std::string destination_file;
    std::string item_name;  // "None" when unnamed
    std::string general_texture;
    std::string sphere_texture;
    std::string cone_texture;
    std::int64_t dot_count = 0;
    bool multi_unions = false;
    std::int64_t union_count = 0;
    std::int64_t single_count = 0;
    Point3 min;
    Point3 max;
};

}  // namespace vorn
