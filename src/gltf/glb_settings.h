#pragma once

#include <cstdint>
#include <string>

#include "gltf/mesh_detail.h"
#include "survey/point3.h"

namespace vorn {

// What a binary glTF file holds and how it is arranged.
struct GlbSettings {
    std::string root_name;         // the node of the whole object
    std::string sphere_material;   // empty: no material
    std::string cone_material;
    bool spheres = true;
    bool cones = true;
    bool per_cluster = false;      // a node per cluster, each its own chain
    bool group_by_kind = false;    // spheres and cones in nodes of their own
    bool connect_ends = false;
    // Spheres as EXT_mesh_gpu_instancing instances of one node instead of a
    // node per dot: far fewer objects, but not every client reads it.
    bool gpu_instancing = false;
    int segments = default_segments;
};

// The survey's measures of the input, kept in the file's asset extras as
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
