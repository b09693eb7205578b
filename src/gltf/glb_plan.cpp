/*
 * Lays out a binary glTF file before any of it is written, from the settings and the first pass's
 * counts. make_glb_plan sums dots and links into running starts, then hands out buffer views with
 * their byte offsets, then materials, and last the node and accessor numbers. The document and the
 * binary data are both written to this layout, so a change of order here has to be made there too.
 */
#include "gltf/glb_plan.h"

#include <algorithm>

#include "gltf/glb_container.h"

namespace vorn {

namespace {

// Adds `name` at its first request, so spheres and cones of the same name share one material.
int material_index(std::vector<std::string>& materials, const std::string& name) {
    if (name.empty()) return -1;
    const auto found = std::find(materials.begin(), materials.end(), name);
    if (found != materials.end()) return static_cast<int>(found - materials.begin());
    materials.push_back(name);
    return static_cast<int>(materials.size()) - 1;
}

}  // namespace

GlbPlan make_glb_plan(const GlbSettings& s, const std::vector<ClusterStats>& clusters,
                      const std::vector<ConeChunk>& chunks, std::uint64_t sphere_vertices,
                      std::uint64_t sphere_indices) {
    GlbPlan p;
    p.segments = s.segments;
    p.spheres = s.spheres;
    p.cones = s.cones;
    p.instanced = s.spheres && s.gpu_instancing;
    p.caps = cone_caps(s.spheres, s.cones);
    p.clusters = static_cast<std::int64_t>(clusters.size());
    for (const ClusterStats& c : clusters) {
        // Taken before the addition: clusters of 3 and 5 dots start at 0 and 3, with 8 in total.
        p.dot_start.push_back(p.total_dots);
        p.total_dots += c.dots;
    }
    for (const ConeChunk& c : chunks) {
        p.chunk_links.push_back(p.total_links);
        p.total_links += c.links;
        p.most_links = std::max(p.most_links, c.links);
    }

    int views = 0;
    // The next free byte. 100 sphere vertices end at 2400; 99 indices take 198 bytes, padded to
    // 200, so the next part starts at 2600, a multiple of 4 as floats need.
    std::uint64_t at = 0;
    if (p.spheres) {
        p.sphere_vertices = sphere_vertices;
        p.sphere_indices = sphere_indices;
        p.view_sphere_vertices = views++;
        p.sphere_vertex_offset = at;
        at += sphere_vertices * 24;
        p.view_sphere_indices = views++;
        p.sphere_index_offset = at;
        at += padded_to_4(sphere_indices * 2);
    }
    if (p.instanced) {
        p.view_instances = views++;
        p.instance_offset = at;
        at += static_cast<std::uint64_t>(p.total_dots) * 24;
    }
    if (p.cones) {
        p.view_cone_vertices = views++;
        p.cone_vertex_offset = at;
        at += static_cast<std::uint64_t>(p.total_links) * p.cone_vertices_per_link() * 24;
        p.view_cone_indices = views++;
        p.cone_index_offset = at;
        at += padded_to_4(static_cast<std::uint64_t>(p.most_links) * p.cone_indices_per_link() * 2);
    }
    p.bin_size = at;

    if (p.spheres) p.sphere_material = material_index(p.materials, s.sphere_material);
    if (p.cones) p.cone_material = material_index(p.materials, s.cone_material);

    if (s.group_by_kind) {
        p.extra_nodes_per_cluster = (p.spheres ? 1 : 0) + (p.cones ? 1 : 0);
    } else {
        p.extra_nodes_per_cluster = p.instanced ? 1 : 0;
    }
    p.first_extra_node = s.per_cluster ? 1 + p.clusters : 1;
    p.first_dot_node = p.first_extra_node + p.clusters * p.extra_nodes_per_cluster;
    p.first_cluster_accessor = p.spheres ? 3 : 0;
    return p;
}

}  // namespace vorn
