/*
 * Writes the JSON fragments that one piece of the model adds to the glTF arrays: its nodes,
 * meshes, accessors and buffer views. PieceSlots gives the first number the piece owns in an
 * array, and the functions reach the rest by adding to it, so the order in which one function
 * writes must agree with the offsets another one adds. Within a piece, spheres come before cones
 * in meshes and accessors, and instance data comes last. Nodes and views always open with a comma,
 * as something must stand before them, while meshes and accessors share a `first` flag with the
 * caller.
 */
#include "gltf/glb_json_parts.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "base/float_chars.h"

namespace vorn {

namespace {

constexpr int byte_type = 5120;
constexpr int short_type = 5122;
constexpr int u16_type = 5123;
constexpr int float_type = 5126;
constexpr int vertex_target = 34962;
// "-32767": every quantised bound in the same width.
constexpr int quantised_width = 6;

// `first` belongs to the whole array and not to one call, so it is passed on from piece to piece.
void comma(JsonText& j, bool& first) {
    if (!first) j.raw(",");
    first = false;
}

void vector(JsonText& j, double x, double y, double z) {
    j.raw("[");
    j.numbers(x, y, z);
    j.raw("]");
}

int normal_type(NormalForm form) {
    return form == NormalForm::int8 ? byte_type : form == NormalForm::int16 ? short_type : float_type;
}

}  // namespace

// Writes the numbers from `from` up to but not including `to`, with commas between them; an empty
// range writes nothing. Measuring and writing must agree to the character, or the measured length
// would not fit the text.
void GlbJsonParts::range(JsonText& j, std::int64_t from, std::int64_t to) {
    if (from >= to) return;
    // Counting on in the digit text, as done below, works only for numbers without a sign.
    if (from < 0) {
        for (std::int64_t i = from; i < to; ++i) {
            if (i != from) j.raw(",");
            j.number(i);
        }
        return;
    }
    // A node's children can be a million numbers: measured by their
    // decades, written by counting the digits on in place, a block at a
    // time.
    if (j.measuring()) {
        // For 8 to 12 this starts with 3 commas, adds 2 numbers of one digit and 2 of two digits,
        // and gets 3 + 2 + 4 = 9, the length of "8,9,10,11".
        std::uint64_t size = static_cast<std::uint64_t>(to - from - 1);  // the commas
        std::int64_t decade = 1;
        for (std::uint64_t digits = 1;; ++digits, decade *= 10) {
            const std::int64_t next = decade * 10;
            // The first decade starts at 0 and not at 1, because 0 also takes one character.
            const std::int64_t low = std::max(from, digits == 1 ? std::int64_t{0} : decade);
            const std::int64_t high = std::min(to, next);
            if (low < high) size += static_cast<std::uint64_t>(high - low) * digits;
            if (next >= to) break;
        }
        j.add_measured(size);
        return;
    }
    char digits[24];
    auto length = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, from).ptr - digits);
    char block[4096];
    std::size_t used = 0;
    for (std::int64_t i = from; i < to; ++i) {
        // Room is kept for a comma and the number together, so the block never overflows. The
        // comma below depends on `i` and not on the block being empty, so none is lost after a
        // flush.
        if (used + length + 1 > sizeof block) {
            j.raw(std::string_view(block, used));
            used = 0;
        }
        if (i != from) block[used++] = ',';
        std::memcpy(block + used, digits, length);
        used += length;
        // Adds one to the text: trailing nines turn to zeros and the digit before them goes up, so
        // 199 becomes 200. If all were nines, k reaches 0 and a 1 is put in front, so 99 becomes
        // 00 and then 100.
        std::size_t k = length;
        while (k > 0 && digits[k - 1] == '9') digits[--k] = '0';
        if (k == 0) {
            std::memmove(digits + 1, digits, length);
            digits[0] = '1';
            ++length;
        } else {
            ++digits[k - 1];
        }
    }
    j.raw(std::string_view(block, used));
}

// Quantised bounds are written as the stored integers, not as the fractions they stand for. Their
// fixed width makes the length of this text the same whatever the bounds are.
void GlbJsonParts::position_bounds(JsonText& j, const PositionBounds& b, bool quantised) {
    for (int which = 0; which < 2; ++which) {
        const double* v = which == 0 ? b.min : b.max;
        j.raw(which == 0 ? ",\"min\":[" : ",\"max\":[");
        for (int k = 0; k < 3; ++k) {
            if (k != 0) j.raw(",");
            if (quantised) {
                j.padded(static_cast<std::int64_t>(v[k]), quantised_width);
            } else {
                j.number(v[k]);
            }
        }
        j.raw("]");
    }
}

// Writes one dot's node into `out` and returns its length. Nothing here checks the room left, so
// the caller must supply dot_node_text_max characters; there is no terminating zero.
std::size_t GlbJsonParts::dot_node_text(const DotRecord& d, std::int64_t number, const Point3& parent, char* out) {
    char* p = out;
    const auto put = [&p](std::string_view text) {
        std::memcpy(p, text.data(), text.size());
        p += text.size();
    };
    // Shortest text that reads back as the same double: 24 characters at most.
    const auto value = [&p](double v) { p = shortest_chars(p, p + 32, v).ptr; };
    put(",{\"name\":\"Dot ");
    p = std::to_chars(p, p + 24, number).ptr;
    put("\",\"mesh\":0,\"translation\":[");
    value(d.x - parent.x);
    *p++ = ',';
    value(d.y - parent.y);
    *p++ = ',';
    value(d.z - parent.z);
    put("],\"scale\":[");
    // The radius is turned into text once and copied twice, as the scale is the same on all three
    // axes and the conversion is the costly part.
    char* const radius = p;
    value(d.r);
    const auto radius_size = static_cast<std::size_t>(p - radius);
    for (int k = 0; k < 2; ++k) {
        *p++ = ',';
        std::memcpy(p, radius, radius_size);
        p += radius_size;
    }
    put("]}");
    return static_cast<std::size_t>(p - out);
}

// Places a piece under its parent: node translations add up down the tree, so the parent's origin
// is taken off first. A quantised piece also needs its scale, since its normalised positions lie
// between -1 and 1, and a piece laid along its link needs its rotation.
void GlbJsonParts::frame(JsonText& j, const Piece& piece, const Point3& parent) const {
    j.raw(",\"translation\":");
    vector(j, piece.origin.x - parent.x, piece.origin.y - parent.y, piece.origin.z - parent.z);
    if (piece.frame == PieceFrame::quantised) {
        j.raw(",\"scale\":");
        vector(j, piece.scale, piece.scale, piece.scale);
    } else if (piece.frame == PieceFrame::along_link) {
        j.raw(",\"rotation\":[");
        // glTF orders a quaternion x, y, z, w, so rotation[3] has to be the w part.
        j.numbers(piece.rotation[0], piece.rotation[1], piece.rotation[2]);
        j.raw(",");
        j.number(piece.rotation[3]);
        j.raw("]");
    }
}

void GlbJsonParts::node_head(JsonText& j, const char* kind, std::int64_t number) const {
    j.raw(",{\"name\":\"");
    j.raw(kind);
    j.raw(" ");
    j.number(number);
    j.raw("\"");
}

// Writes the nodes of one piece, limited by `kind` to the spheres or the cones if asked. A call
// for both puts the spheres first, whereas group_nodes() numbers cone leaves before sphere leaves,
// so grouped output needs separate calls, cones first.
void GlbJsonParts::leaves(JsonText& j, const Piece& piece, const PieceParts& parts, const PieceSlots& slots,
                          const Point3& parent, LeafKind kind) const {
    // Pieces are numbered from 0 and the names in the file from 1.
    const std::int64_t number = piece.number + 1;
    if (kind != LeafKind::cones) {
        if (plan_.layout == SphereLayout::nodes && plan_.spheres) {
            std::int64_t dot = piece.first_sphere;
            for (std::size_t i = 0; i < piece.dots.size(); ++i) {
                // Dots the piece does not own get no node and use up no number: with first_sphere
                // 100 and owned flags 1, 0, 1 the names are Dot 101 and Dot 102.
                if (piece.owned[i] == 0) continue;
                char text[dot_node_text_max];
                j.raw(std::string_view(text, dot_node_text(piece.dots[i], ++dot, parent, text)));
            }        } else if (parts.instances) {
            node_head(j, "Spheres", number);
            j.raw(",\"mesh\":0,\"translation\":");
            vector(j, piece.origin.x - parent.x, piece.origin.y - parent.y, piece.origin.z - parent.z);
            // The instance accessors follow the cones' three, so a piece with slot 10 and cones
            // has its translations in 13 and its scales in 14. Only cones are counted here, which
            // relies on a piece with instances having no sphere primitive.
            const std::int64_t a = slots.accessor + 3 * (parts.cone_primitive ? 1 : 0);
            j.raw(",\"extensions\":{\"EXT_mesh_gpu_instancing\":{\"attributes\":{\"TRANSLATION\":");
            j.number(a);
            j.raw(",\"SCALE\":");
            j.number(a + 1);
            j.raw("}}}}");
        } else if (plan_.grouped && parts.sphere_primitive) {
            node_head(j, "Spheres", number);
            j.raw(",\"mesh\":");
            j.number(slots.mesh);
            frame(j, piece, parent);
            j.raw("}");
        }
    }
    if (kind != LeafKind::spheres) {
        // A combined piece is one node however many primitives its mesh has, and is named after
        // what it holds.
        if (parts.combined && parts.has_vertices()) {
            node_head(j, parts.sphere_primitive && parts.cone_primitive ? "Part"
                         : parts.sphere_primitive                       ? "Spheres"
                                                                        : "Cones",
                      number);
            j.raw(",\"mesh\":");
            j.number(slots.mesh);
            frame(j, piece, parent);
            j.raw("}");
        } else if (!parts.combined && parts.cone_primitive) {
            node_head(j, "Cones", number);
            j.raw(",\"mesh\":");
            // Kept apart, the cones' mesh comes right after the spheres' mesh where there is one,
            // in the order meshes() writes them.
            j.number(slots.mesh + (parts.sphere_primitive ? 1 : 0));
            frame(j, piece, parent);
            j.raw("}");
        }
    }
}

// Names and places cluster `k`, which counts from 0. With grouping its children are the two nodes
// right behind it, so cluster node 4 has children 5 and 6 and the group nodes must be written
// straight after it. Without grouping the leaves hang directly below, as one unbroken run.
void GlbJsonParts::cluster_node(JsonText& j, std::int64_t k, const Point3& offset, const LeafRange& leaves) const {
    j.raw(",{\"name\":\"Cluster ");
    j.number(k + 1);
    j.raw("\",\"translation\":");
    vector(j, offset.x, offset.y, offset.z);
    j.raw(",\"children\":[");
    if (plan_.grouped) {
        range(j, plan_.cluster_node(k) + 1, plan_.cluster_node(k) + 3);
    } else {
        range(j, leaves.first, leaves.first + leaves.spheres + leaves.cones);
    }
    j.raw("]}");
}

// Both group nodes are written even when one is empty, since other nodes count on their numbers;
// only the children key is dropped, as glTF forbids an empty list. With first leaf 3, 2 cones and
// 4 spheres, the cones get 3 and 4 and the spheres 5 to 8.
void GlbJsonParts::group_nodes(JsonText& j, const LeafRange& leaves) const {
    j.raw(",{\"name\":\"Cones\"");
    if (leaves.cones > 0) {
        j.raw(",\"children\":[");
        range(j, leaves.first, leaves.first + leaves.cones);
        j.raw("]");
    }
    j.raw("},{\"name\":\"Spheres\"");
    if (leaves.spheres > 0) {
        j.raw(",\"children\":[");
        range(j, leaves.first + leaves.cones, leaves.first + leaves.cones + leaves.spheres);
        j.raw("]");
    }
    j.raw("}");
}

// Relies on vertex_accessors() writing positions, normals and indices as three accessors in a row.
void GlbJsonParts::primitive(JsonText& j, std::int64_t accessor, int material) const {
    j.raw("{\"attributes\":{\"POSITION\":");
    j.number(accessor);
    j.raw(",\"NORMAL\":");
    j.number(accessor + 1);
    j.raw("},\"indices\":");
    j.number(accessor + 2);
    if (material >= 0) {
        j.raw(",\"material\":");
        j.number(material);
    }
    j.raw("}");
}

void GlbJsonParts::meshes(JsonText& j, bool& first, const Piece& piece, const PieceParts& parts,
                          const PieceSlots& slots) const {
    const std::int64_t number = piece.number + 1;
    const std::int64_t sphere_accessor = slots.accessor;
    // The spheres' three accessors come first if there are any, so with slot 10 the cones start at
    // 13, and otherwise at 10.
    const std::int64_t cone_accessor = slots.accessor + (parts.sphere_primitive ? 3 : 0);
    const auto open = [&](const char* kind) {
        comma(j, first);
        j.raw("{\"name\":\"");
        j.raw(kind);
        j.raw(" ");
        j.number(number);
        j.raw("\",\"primitives\":[");
    };
    if (parts.combined) {
        // Returning before open() leaves `first` untouched, so a piece without vertices causes no
        // stray comma.
        if (!parts.has_vertices()) return;
        open(parts.sphere_primitive && parts.cone_primitive ? "Part" : parts.sphere_primitive ? "Spheres" : "Cones");
        if (parts.sphere_primitive) primitive(j, sphere_accessor, materials_.sphere);
        if (parts.sphere_primitive && parts.cone_primitive) j.raw(",");
        if (parts.cone_primitive) primitive(j, cone_accessor, materials_.cone);
        j.raw("]}");
        return;
    }
    if (parts.sphere_primitive) {
        open("Spheres");
        primitive(j, sphere_accessor, materials_.sphere);
        j.raw("]}");
    }
    if (parts.cone_primitive) {
        open("Cones");
        primitive(j, cone_accessor, materials_.cone);
        j.raw("]}");
    }
}

// Writes the three accessors of one primitive. Positions and normals share the piece's interleaved
// view, with `offset` as the byte where this primitive's vertices begin. The index accessor has no
// offset, because each piece reads the shared index view from its start; the indices count from
// the accessor's first vertex, so the same run fits every piece.
void GlbJsonParts::vertex_accessors(JsonText& j, bool& first, const PieceParts& parts, const PieceSlots& slots,
                                    std::uint64_t offset, std::int64_t count, const PositionBounds& bounds,
                                    int index_view, std::int64_t indices, bool quantised) const {
    comma(j, first);
    j.raw("{\"bufferView\":");
    j.number(slots.view);
    if (offset != 0) {
        j.raw(",\"byteOffset\":");
        j.number(offset);
    }
    j.raw(",\"componentType\":");
    j.number(quantised ? short_type : float_type);
    if (quantised) j.raw(",\"normalized\":true");
    j.raw(",\"count\":");
    j.number(count);
    j.raw(",\"type\":\"VEC3\"");
    position_bounds(j, bounds, quantised);
    j.raw("},{\"bufferView\":");
    j.number(slots.view);
    j.raw(",\"byteOffset\":");
    j.number(offset + static_cast<std::uint64_t>(parts.layout.position_bytes()));
    j.raw(",\"componentType\":");
    j.number(normal_type(parts.layout.normals));
    if (parts.layout.normals != NormalForm::float32) j.raw(",\"normalized\":true");
    j.raw(",\"count\":");
    j.number(count);
    j.raw(",\"type\":\"VEC3\"},{\"bufferView\":");
    j.number(index_view);
    j.raw(",\"componentType\":");
    j.number(u16_type);
    j.raw(",\"count\":");
    j.number(indices);
    j.raw(",\"type\":\"SCALAR\"}");
}

void GlbJsonParts::accessors(JsonText& j, bool& first, const Piece& piece, const PieceParts& parts,
                             const PieceSlots& slots, const PositionBounds& spheres,
                             const PositionBounds& cones) const {
    const bool quantised = piece.frame == PieceFrame::quantised;
    if (parts.sphere_primitive) {
        vertex_accessors(j, first, parts, slots, 0, parts.sphere_vertices, spheres, plan_.view_sphere_indices,
                         piece.spheres * plan_.sphere_indices, quantised);
    }
    if (parts.cone_primitive) {
        // Cone vertices lie behind all sphere vertices in the same view: 100 sphere vertices at a
        // stride of 12 put the cones at byte 1200.
        const std::uint64_t offset =
            static_cast<std::uint64_t>(parts.sphere_vertices) * static_cast<std::uint64_t>(parts.layout.stride());
        vertex_accessors(j, first, parts, slots, offset, parts.cone_vertices, cones, plan_.view_cone_indices,
                         piece.links * plan_.link_indices, quantised);
    }
    if (parts.instances) {
        // Instance data has its own view, which comes after the vertex view only if the piece has
        // vertices; views() counts the same way.
        const std::int64_t view = slots.view + (parts.has_vertices() ? 1 : 0);
        for (int which = 0; which < 2; ++which) {
            comma(j, first);
            j.raw("{\"bufferView\":");
            j.number(view);
            // Each instance is 24 bytes, three floats of translation and then three of scale, so
            // the scales start at byte 12.
            if (which == 1) j.raw(",\"byteOffset\":12");
            j.raw(",\"componentType\":");
            j.number(float_type);
            j.raw(",\"count\":");
            j.number(parts.instance_count);
            j.raw(",\"type\":\"VEC3\"}");
        }
    }
}

// Gives the byte ranges in the order the piece's data must lie in the binary chunk: vertices from
// slots.byte on, then instances directly behind them. A piece with neither adds no view.
void GlbJsonParts::views(JsonText& j, const PieceParts& parts, const PieceSlots& slots) const {
    std::uint64_t at = slots.byte;
    if (parts.has_vertices()) {
        j.raw(",{\"buffer\":0,\"byteOffset\":");
        j.number(at);
        j.raw(",\"byteLength\":");
        j.number(parts.vertex_bytes());
        j.raw(",\"byteStride\":");
        j.number(parts.layout.stride());
        j.raw(",\"target\":");
        j.number(vertex_target);
        j.raw("}");
        at += parts.vertex_bytes();
    }
    if (parts.instances) {
        j.raw(",{\"buffer\":0,\"byteOffset\":");
        j.number(at);
        j.raw(",\"byteLength\":");
        j.number(parts.instance_bytes());
        j.raw(",\"byteStride\":24}");
    }
}

}  // namespace vorn
