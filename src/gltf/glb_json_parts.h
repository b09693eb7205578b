#pragma once

#include <cstdint>

#include "gltf/glb_materials.h"
#include "gltf/glb_plan.h"
#include "gltf/json_text.h"
#include "gltf/piece_cutter.h"
#include "gltf/piece_encoder.h"

namespace vorn {

// A cluster's leaves, from `first`: its nodes of cones, then of spheres.
// (Blender makes a mesh's object far sooner before a hundred thousand
// sphere objects than after them.)
struct LeafRange {
    std::int64_t first = 0;
    std::int64_t spheres = 0;
    std::int64_t cones = 0;
};

enum class LeafKind { spheres, cones, both };

// The JSON of each piece and cluster, the same whether measured or written.
// Elements of nodes and views always follow one already written, so they
// start with a comma; meshes and accessors take the array's `first`.
class GlbJsonParts {
public:
    GlbJsonParts(const GlbPlan& plan, const GlbMaterials& materials) : plan_(plan), materials_(materials) {}

    // The piece's nodes of this kind, placed under a parent whose origin
    // is `parent` (in the file's frame).
    void leaves(JsonText& json, const Piece& piece, const PieceParts& parts, const PieceSlots& slots,
                const Point3& parent, LeafKind kind) const;
    // With m: cluster `k`'s node, `offset` from the root's origin.
    void cluster_node(JsonText& json, std::int64_t k, const Point3& offset, const LeafRange& leaves) const;
    // With g: the nodes Cones and Spheres over these leaves.
    void group_nodes(JsonText& json, const LeafRange& leaves) const;
    void meshes(JsonText& json, bool& first, const Piece& piece, const PieceParts& parts,
                const PieceSlots& slots) const;
    // The bounds are those of the stored positions; a quantised frame's are
    // written in a fixed width, so that any bounds measure the same.
    void accessors(JsonText& json, bool& first, const Piece& piece, const PieceParts& parts,
                   const PieceSlots& slots, const PositionBounds& spheres, const PositionBounds& cones) const;
    void views(JsonText& json, const PieceParts& parts, const PieceSlots& slots) const;

    // The node of one dot, with the comma before it, into `out` (which
    // holds dot_node_text_max); its length. Its numbers read back as the
    // dot's own, less the parent's origin.
    static constexpr std::size_t dot_node_text_max = 240;
    static std::size_t dot_node_text(const DotRecord& dot, std::int64_t number, const Point3& parent, char* out);

    // A list of the integers [from, to), comma separated.
    static void range(JsonText& json, std::int64_t from, std::int64_t to);
    static void position_bounds(JsonText& json, const PositionBounds& bounds, bool quantised);

private:
    void frame(JsonText& json, const Piece& piece, const Point3& parent) const;
    void node_head(JsonText& json, const char* kind, std::int64_t number) const;
    void primitive(JsonText& json, std::int64_t accessor, int material) const;
    void vertex_accessors(JsonText& json, bool& first, const PieceParts& parts, const PieceSlots& slots,
                          std::uint64_t offset, std::int64_t count, const PositionBounds& bounds, int index_view,
                          std::int64_t indices, bool quantised) const;

    const GlbPlan& plan_;
    const GlbMaterials& materials_;
};

}  // namespace vorn
