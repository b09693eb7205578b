/*
 * Works out the file's arrangement in two steps. start_glb_plan needs the settings alone and fixes
 * what one sphere, one link and one piece consist of, which cut_rules and parts build on;
 * finish_glb_plan needs the first pass's totals and turns them into first indices and byte
 * offsets. Later passes number their pieces on from these, so a change of order here must be
 * matched where the data is written.
 */
#include "gltf/glb_plan.h"

#include <algorithm>

#include "gltf/glb_container.h"
#include "gltf/unit_sphere.h"

namespace vorn {

GlbPlan start_glb_plan(const GlbSettings& s) {
    GlbPlan p;
    p.layout = s.sphere_layout;
    p.spheres = s.spheres;
    p.cones = s.cones;
    // Cones get end caps only when spheres do not close them.
    p.caps = s.cones && !s.spheres;
    p.per_cluster = s.per_cluster;
    p.grouped = s.group_by_kind;
    p.quantised = s.quantised;
    p.segments = s.segments;
    p.sphere_segments = s.sphere_segments;
    p.sphere_vertices = sphere_vertex_count(s.sphere_segments);
    p.sphere_indices = sphere_index_count(s.sphere_segments);
    p.link_vertices = (p.caps ? 4 : 2) * static_cast<std::int64_t>(s.segments);
    // A link's side is two triangles a segment, and each cap a fan of segments - 2 triangles. With
    // 8 segments that is 16 vertices and 48 indices, or 32 and 84 with caps.
    p.link_indices = 6 * static_cast<std::int64_t>(s.segments) + (p.caps ? 6 * (s.segments - 2) : 0);
    const bool spheres_in_pieces = p.spheres && p.layout == SphereLayout::merged;
    // Cones and merged spheres share one vertex layout, so the finer of the two decides the
    // normals of both; a kind with no vertices in the pieces counts as 0.
    const int finest = std::max(p.cones ? s.segments : 0, spheres_in_pieces ? s.sphere_segments : 0);
    const auto form = [&](int segments) {
        if (!s.quantised) return NormalForm::float32;
        return segments > narrow_normal_segments ? NormalForm::int16 : NormalForm::int8;
    };
    p.normals = form(finest);
    p.unit_layout.float_positions = !s.quantised;
    p.unit_layout.normals = form(s.sphere_segments);
    return p;
}

CutRules cut_rules(const GlbPlan& p) {
    CutRules r;
    r.quantised = p.quantised;
    r.sphere_vertices = p.spheres && p.layout == SphereLayout::merged ? p.sphere_vertices : 0;
    r.link_vertices = p.cones ? p.link_vertices : 0;
    return r;
}

PieceParts GlbPlan::parts(const Piece& piece) const {
    PieceParts parts;
    parts.sphere_primitive = layout == SphereLayout::merged && piece.spheres > 0;
    parts.cone_primitive = piece.links > 0;
    parts.combined = layout == SphereLayout::merged && !grouped;
    parts.instances = layout == SphereLayout::instanced && piece.spheres > 0;
    parts.sphere_vertices = parts.sphere_primitive ? piece.spheres * sphere_vertices : 0;
    parts.cone_vertices = piece.links * link_vertices;
    parts.instance_count = parts.instances ? piece.spheres : 0;
    parts.layout.float_positions = piece.frame != PieceFrame::quantised;
    parts.layout.normals = normals;
    return parts;
}

std::int64_t GlbPlan::sphere_leaves(const PieceParts& parts, const Piece& piece) const {
    switch (layout) {
        case SphereLayout::nodes: return spheres ? piece.spheres : 0;
        case SphereLayout::instanced: return parts.instances ? 1 : 0;
        // Merged but not grouped, the spheres share the piece's one node, which cone_leaves
        // counts.
        case SphereLayout::merged: return grouped && parts.sphere_primitive ? 1 : 0;
    }
    return 0;
}

std::int64_t GlbPlan::cone_leaves(const PieceParts& parts) const {
    if (layout == SphereLayout::merged && !grouped) return parts.has_vertices() ? 1 : 0;
    return parts.cone_primitive ? 1 : 0;
}

void finish_glb_plan(GlbPlan& p, const GlbTotals& t) {
    p.totals = t;
    p.groups_per_cluster = p.grouped ? 2 : 0;
    // With 3 clusters, m and g this is 1 + 3 * 3 = 10; with g alone 3, with neither 1.
    p.first_leaf = 1 + (p.per_cluster ? t.clusters * (1 + p.groups_per_cluster) : p.groups_per_cluster);
    p.first_extra_node = p.first_leaf + t.sphere_leaves + t.cone_leaves;

    const bool unit = p.unit_sphere();
    p.first_piece_mesh = unit ? 1 : 0;
    p.first_piece_accessor = unit ? 3 : 0;
    int views = 0;
    // Views are numbered as they turn out to be needed, so an absent one leaves no gap.
    if (unit) {
        p.view_unit_vertices = views++;
        p.view_unit_indices = views++;
    }
    if (p.spheres && p.layout == SphereLayout::merged && t.most_spheres > 0) p.view_sphere_indices = views++;
    if (p.cones && t.most_links > 0) p.view_cone_indices = views++;
    p.first_piece_view = views;

    std::uint64_t at = 0;
    if (unit) {
        p.unit_vertex_offset = at;
        at += static_cast<std::uint64_t>(p.sphere_vertices) * static_cast<std::uint64_t>(p.unit_layout.stride());
        p.unit_index_offset = at;
        // Two bytes an index, filled up to a multiple of four: 7 indices take 16 bytes, not 14.
        at += padded_to_4(static_cast<std::uint64_t>(p.sphere_indices) * 2);
    }
    p.first_piece_byte = at;
    at += t.piece_bytes;
    p.sphere_index_offset = at;
    if (p.view_sphere_indices >= 0) {
        // Sized by the fullest piece and not by the sum, as the pieces share one run.
        at += padded_to_4(static_cast<std::uint64_t>(t.most_spheres * p.sphere_indices) * 2);
    }
    p.cone_index_offset = at;
    if (p.view_cone_indices >= 0) at += padded_to_4(static_cast<std::uint64_t>(t.most_links * p.link_indices) * 2);
    p.bin_size = at;
}

}  // namespace vorn
