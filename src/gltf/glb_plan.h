#pragma once

#include <cstdint>

#include "gltf/glb_settings.h"
#include "gltf/piece_cutter.h"
#include "gltf/vertex_encoding.h"

namespace vorn {

// What the first pass counts over every piece.
struct GlbTotals {
    std::int64_t clusters = 0;
    std::int64_t pieces = 0;
    std::int64_t spheres = 0;
    std::int64_t links = 0;
    std::int64_t sphere_leaves = 0;  // nodes that hold spheres
    std::int64_t cone_leaves = 0;    // nodes that hold cones, or both
    std::int64_t meshes = 0;         // of the pieces
    std::int64_t accessors = 0;
    std::int64_t views = 0;
    std::uint64_t piece_bytes = 0;
    std::int64_t most_spheres = 0;   // in one piece's mesh
    std::int64_t most_links = 0;
};

// The parts of one piece in the file.
struct PieceParts {
    bool sphere_primitive = false;  // its spheres in its own mesh
    bool cone_primitive = false;
    bool combined = false;          // one mesh holds both primitives
    bool instances = false;         // its spheres instanced from the unit sphere
    std::int64_t sphere_vertices = 0;
    std::int64_t cone_vertices = 0;
    std::int64_t instance_count = 0;
    VertexLayout layout;

    int meshes() const { return combined ? 1 : (sphere_primitive ? 1 : 0) + (cone_primitive ? 1 : 0); }
    int accessors() const { return 3 * ((sphere_primitive ? 1 : 0) + (cone_primitive ? 1 : 0)) + (instances ? 2 : 0); }
    bool has_vertices() const { return sphere_primitive || cone_primitive; }
    int views() const { return (has_vertices() ? 1 : 0) + (instances ? 1 : 0); }
    std::uint64_t vertex_bytes() const {
        return static_cast<std::uint64_t>(sphere_vertices + cone_vertices) * static_cast<std::uint64_t>(layout.stride());
    }
    // Translation and scale, three floats each, a sphere.
    std::uint64_t instance_bytes() const { return static_cast<std::uint64_t>(instance_count) * 24; }
};

// Where everything goes, from the settings and the first pass's totals:
// indices of nodes, meshes, accessors and buffer views, byte offsets in
// the binary chunk. Absent parts have index -1.
//
// Nodes: the root; with m each cluster's node followed by its groups (g:
// Cones, Spheres), else the groups; then every cluster's leaves in order,
// its cone leaves, then its sphere leaves; then the camera and lights. Meshes, accessors and views: the shared ones,
// then each piece's in order. Bytes: the unit sphere, each piece's, then
// the shared index runs.
struct GlbPlan {
    SphereLayout layout = SphereLayout::merged;
    bool spheres = true;
    bool cones = true;
    bool caps = false;
    bool per_cluster = false;
    bool grouped = false;
    bool quantised = true;
    int segments = 0;
    int sphere_segments = 0;
    std::int64_t sphere_vertices = 0;  // of one sphere
    std::int64_t sphere_indices = 0;
    std::int64_t link_vertices = 0;    // of one link
    std::int64_t link_indices = 0;
    NormalForm normals = NormalForm::int8;  // of the pieces
    VertexLayout unit_layout;          // of the shared unit sphere
    GlbTotals totals;

    std::int64_t groups_per_cluster = 0;
    std::int64_t first_leaf = 0;
    std::int64_t first_extra_node = 0;
    std::int64_t first_piece_mesh = 0;
    std::int64_t first_piece_accessor = 0;
    int view_unit_vertices = -1;
    int view_unit_indices = -1;
    int view_sphere_indices = -1;
    int view_cone_indices = -1;
    std::int64_t first_piece_view = 0;
    std::uint64_t unit_vertex_offset = 0;
    std::uint64_t unit_index_offset = 0;
    std::uint64_t first_piece_byte = 0;
    std::uint64_t sphere_index_offset = 0;
    std::uint64_t cone_index_offset = 0;
    std::uint64_t bin_size = 0;

    bool unit_sphere() const { return spheres && layout != SphereLayout::merged; }
    // Whether any piece has nodes of spheres of its own.
    bool sphere_leaves_apart() const { return spheres && (layout != SphereLayout::merged || grouped); }
    PieceParts parts(const Piece& piece) const;
    // Leaves a piece adds to its cluster's region: nodes of spheres, of cones.
    std::int64_t sphere_leaves(const PieceParts& parts, const Piece& piece) const;
    std::int64_t cone_leaves(const PieceParts& parts) const;
    std::int64_t cluster_node(std::int64_t cluster) const { return 1 + cluster * (1 + groups_per_cluster); }
};

// The plan's settings part, before any pass: what a piece is made of.
GlbPlan start_glb_plan(const GlbSettings& settings);
// The rest, once the first pass has counted.
void finish_glb_plan(GlbPlan& plan, const GlbTotals& totals);

// How the pieces are cut for this plan.
CutRules cut_rules(const GlbPlan& plan);

// Running numbers over the pieces in file order.
struct PieceSlots {
    std::int64_t mesh = 0;      // its first mesh
    std::int64_t accessor = 0;  // its first accessor
    std::int64_t view = 0;      // its first view
    std::uint64_t byte = 0;     // where its bytes start
};

class SlotCounter {
public:
    explicit SlotCounter(const GlbPlan& plan)
        : slots_{plan.first_piece_mesh, plan.first_piece_accessor, plan.first_piece_view, plan.first_piece_byte} {}
    // The slots of the next piece, whose parts are these.
    PieceSlots next(const PieceParts& parts) {
        const PieceSlots s = slots_;
        slots_.mesh += parts.meshes();
        slots_.accessor += parts.accessors();
        slots_.view += parts.views();
        slots_.byte += parts.vertex_bytes() + parts.instance_bytes();
        return s;
    }
    const PieceSlots& now() const { return slots_; }

private:
    PieceSlots slots_;
};

}  // namespace vorn
