#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gltf/glb_settings.h"

namespace vorn {

// A cluster's cones are cut into chunks small enough for 16-bit indices,
// so that one run of indices serves every chunk.
struct ConeChunk {
    std::int64_t links = 0;
    // Of the chunk's cone vertices as written (float).
    float min[3] = {0, 0, 0};
    float max[3] = {0, 0, 0};
};

// What the first pass found in one chain's cluster.
struct ClusterStats {
    std::int64_t dots = 0;
    std::int64_t links = 0;
    std::int64_t first_chunk = 0;
    std::int64_t chunks = 0;
};

// A link's vertices: its two rings, and with caps (cones without spheres,
// which would otherwise be open tubes) its two end discs.
constexpr std::int64_t cone_vertices_per_link(int segments, bool caps) { return (caps ? 4 : 2) * segments; }
constexpr std::int64_t cone_indices_per_link(int segments, bool caps) {
    return 6 * segments + (caps ? 6 * (segments - 2) : 0);
}

// Cones get end caps only when spheres do not close them.
constexpr bool cone_caps(bool spheres, bool cones) { return cones && !spheres; }

// The most links in one chunk: its vertices must stay below 65535, the
// restart value of 16-bit indices.
constexpr std::int64_t links_per_chunk(int segments, bool caps) {
    return 65535 / cone_vertices_per_link(segments, caps);
}

// Where everything goes: indices of nodes, meshes, accessors, buffer views
// and materials, and byte offsets in the binary chunk, all from the
// settings and the first pass's counts. Absent parts have index -1.
struct GlbPlan {
    int segments = 0;
    bool spheres = false;
    bool cones = false;
    bool instanced = false;
    bool caps = false;
    std::int64_t clusters = 0;

    std::uint64_t sphere_vertices = 0;
    std::uint64_t sphere_indices = 0;
    std::int64_t total_dots = 0;
    std::int64_t total_links = 0;
    std::int64_t most_links = 0;  // in any one chunk: the shared index run
    std::vector<std::int64_t> dot_start;    // per cluster, dots before it
    std::vector<std::int64_t> chunk_links;  // per chunk, links before it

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
    std::int64_t first_cluster_accessor = 0;

    std::uint64_t cone_vertices_per_link() const {
        return static_cast<std::uint64_t>(vorn::cone_vertices_per_link(segments, caps));
    }
    std::uint64_t cone_indices_per_link() const {
        return static_cast<std::uint64_t>(vorn::cone_indices_per_link(segments, caps));
    }

    std::int64_t cluster_node(std::int64_t k, bool per_cluster) const { return per_cluster ? 1 + k : 0; }
    std::int64_t extra_node(std::int64_t k, int which) const {
        return first_extra_node + k * extra_nodes_per_cluster + which;
    }
    std::int64_t cone_mesh(std::int64_t k) const { return (spheres ? 1 : 0) + k; }
    // Cluster k's instance accessors, then three for each of its chunks.
    std::int64_t instance_accessor(std::int64_t k, const ClusterStats& c) const {
        return first_cluster_accessor + k * (instanced ? 2 : 0) + 3 * c.first_chunk;
    }
    std::int64_t chunk_accessor(std::int64_t k, const ClusterStats& c, std::int64_t chunk) const {
        return instance_accessor(k, c) + (instanced ? 2 : 0) + 3 * chunk;
    }
};

GlbPlan make_glb_plan(const GlbSettings& settings, const std::vector<ClusterStats>& clusters,
                      const std::vector<ConeChunk>& chunks, std::uint64_t sphere_vertices,
                      std::uint64_t sphere_indices);

}  // namespace vorn
