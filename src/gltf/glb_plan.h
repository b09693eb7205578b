#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gltf/glb_settings.h"

namespace vorn {

// What the first pass found in one chain's cluster.
struct ClusterStats {
    std::int64_t dots = 0;
    std::int64_t links = 0;
    // Of the cone vertices as written (float), when there are links.
    float min[3] = {0, 0, 0};
    float max[3] = {0, 0, 0};
};

// Where everything goes: indices of nodes, meshes, accessors, buffer views
// and materials, and byte offsets in the binary chunk, all from the
// settings and the first pass's counts. Absent parts have index -1.
struct GlbPlan {
    int segments = 0;
    bool spheres = false;
    bool cones = false;
    bool instanced = false;
    std::int64_t clusters = 0;

    std::uint64_t sphere_vertices = 0;
    std::uint64_t sphere_indices = 0;
    std::int64_t total_dots = 0;
    std::int64_t total_links = 0;
    std::int64_t most_links = 0;  // in any one cluster: the shared index run
    std::vector<std::int64_t> dot_start;   // per cluster, dots before it
    std::vector<std::int64_t> link_start;

    // Binary chunk.
    std::uint64_t sphere_vertex_offset = 0;
    std::uint64_t sphere_index_offset = 0;
    std::uint64_t instance_offset = 0;
    std::uint64_t cone_vertex_offset = 0;
    std::uint64_t cone_index_offset = 0;
    std::uint64_t bin_size = 0;

    int view_sphere_vertices = -1;
    int view_sphere_indices = -1;
    int view_instances = -1;
    int view_cone_vertices = -1;
    int view_cone_indices = -1;

    std::vector<std::string> materials;
    int sphere_material = -1;
    int cone_material = -1;

    // Node and accessor numbering.
    std::int64_t extra_nodes_per_cluster = 0;
    std::int64_t first_extra_node = 0;
    std::int64_t first_dot_node = 0;
    std::int64_t cluster_accessors = 0;
    std::int64_t first_cluster_accessor = 0;

    std::uint64_t cone_vertices_per_link() const { return 2 * static_cast<std::uint64_t>(segments); }
    std::uint64_t cone_indices_per_link() const { return 6 * static_cast<std::uint64_t>(segments); }

    std::int64_t cluster_node(std::int64_t k, bool per_cluster) const { return per_cluster ? 1 + k : 0; }
    std::int64_t extra_node(std::int64_t k, int which) const {
        return first_extra_node + k * extra_nodes_per_cluster + which;
    }
    std::int64_t cone_mesh(std::int64_t k) const { return (spheres ? 1 : 0) + k; }
    std::int64_t instance_accessor(std::int64_t k) const { return first_cluster_accessor + k * cluster_accessors; }
    std::int64_t cone_accessor(std::int64_t k) const {
        return instance_accessor(k) + (instanced ? 2 : 0);
    }
};

GlbPlan make_glb_plan(const GlbSettings& settings, const std::vector<ClusterStats>& clusters,
                      std::uint64_t sphere_vertices, std::uint64_t sphere_indices);

}  // namespace vorn
