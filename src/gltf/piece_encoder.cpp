/*
 * Turns a piece's dots into vertex bytes, each vertex a position then a normal, with the spheres'
 * vertices ahead of the links', and works out the smallest and largest positions those bytes hold.
 * All arithmetic stays in doubles about the piece's origin until the last step rounds it to 16-bit
 * integers or floats. Encoding and bounds follow the same formulas, so a change to one must be
 * made in the other. Both may write a link into the scratch buffer `link_`, so two threads cannot
 * share one encoder. The index runs at the end count vertices in the order the encoding writes
 * them.
 */
#include "gltf/piece_encoder.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "gltf/vertex_encoding.h"

namespace vorn {

namespace {

// The scale is half the piece's widest side, so an offset as long as the scale lands on 32767.
// With a scale of 2, an offset of 1 becomes 16383.5 before rounding. The scale must not be zero.
double factor_of(const Piece& piece) { return 32767.0 / piece.scale; }

// A normal's bytes, of a size known here so that the copy is a move or two.
void copy_normal(const unsigned char* from, unsigned char* to, std::size_t bytes) {
    // Each constant size lets memcpy compile to plain moves. Any size other than 4 or 8 copies 12
    // bytes, so no other size may be passed.
    switch (bytes) {
        case 4: std::memcpy(to, from, 4); break;
        case 8: std::memcpy(to, from, 8); break;
        default: std::memcpy(to, from, 12); break;
    }
}

}  // namespace

// The plan, the sphere and the angles are held by reference and must outlive the encoder.
PieceEncoder::PieceEncoder(const GlbPlan& plan, const UnitSphere& sphere, const RingAngles& angles)
    : plan_(plan), sphere_(sphere), angles_(angles),
      link_(static_cast<std::size_t>(plan.link_vertices > 0 ? plan.link_vertices : 1)) {
    VertexLayout layout;
    layout.normals = plan.normals;
    const auto bytes = static_cast<std::size_t>(layout.normal_bytes());
    // A sphere's normals depend on neither its centre nor its radius, so they are encoded once
    // here and copied for every sphere. This holds only while the pieces' layouts use the plan's
    // normal form.
    sphere_normals_.resize(static_cast<std::size_t>(sphere.vertex_count()) * bytes);
    for (std::size_t v = 0; v < sphere.vertex_count(); ++v) {
        // On a unit sphere about the origin a point is also its own normal.
        put_normal(sphere_normals_.data() + v * bytes, sphere.points.data() + 3 * v, plan.normals);
    }
}

// A coordinate relative to the piece's origin as the file stores it.
double PieceEncoder::stored(const Piece& piece, double relative) const {
    // The integer comes back as a double, so that one bounds type serves both kinds of frame.
    if (piece.frame == PieceFrame::quantised) return quantise_position(relative * factor_of(piece));
    return float_value(relative);
}

void PieceEncoder::link_vertices(const Piece& piece, const DotRecord& first, const DotRecord& second) {
    // In this frame the link lies along x, so the dots are not read and the cap axis is simply
    // plus or minus x, by the piece's sign.
    if (piece.frame == PieceFrame::along_link) {
        cone_local_vertices(piece.link, angles_, piece.sign, link_.data());
        if (plan_.caps) cone_cap_vertices({piece.sign, 0.0, 0.0}, plan_.segments, link_.data());
        return;
    }
    const ConeFrustum cone = make_cone_frustum(first, second);
    // The rings go in before the caps: the cap call is given no positions, only an axis and the
    // buffer that already holds the rings.
    cone_vertices(cone, angles_, piece.origin, link_.data());
    if (plan_.caps) cone_cap_vertices(cone.axis, plan_.segments, link_.data());
}

void PieceEncoder::encode(const Piece& piece, const PieceParts& parts, std::vector<unsigned char>& out) {
    const std::size_t before = out.size();
    out.resize(before + parts.vertex_bytes());
    // Taken after the resize, which may move the buffer. `vertex_bytes` must equal what the loops
    // below write, as nothing checks `at` against the end.
    unsigned char* at = out.data() + before;
    const int position_bytes = parts.layout.position_bytes();
    const auto stride = static_cast<std::size_t>(parts.layout.stride());
    const auto put_position = [&](unsigned char* v, const double* p) {
        if (parts.layout.float_positions) {
            for (int k = 0; k < 3; ++k) put_float(v + 4 * k, static_cast<float>(p[k]));
        } else {
            for (int k = 0; k < 3; ++k) put_i16(v + 2 * k, static_cast<std::int16_t>(p[k]));
            // The fourth component pads three 16-bit values from 6 to 8 bytes, as glTF wants
            // vertex attributes to start on multiples of four.
            put_i16(v + 6, 0);
        }
    };
    if (parts.sphere_primitive) {
        const bool quantised = piece.frame == PieceFrame::quantised;
        const double f = quantised ? factor_of(piece) : 1.0;
        const auto normal_bytes = static_cast<std::size_t>(parts.layout.normal_bytes());
        for (std::size_t i = 0; i < piece.dots.size(); ++i) {
            if (piece.owned[i] == 0) continue;
            const DotRecord& d = piece.dots[i];
            // Centre and radius are scaled once per sphere, which leaves one multiply and add per
            // coordinate. With origin x 10, scale 2, a dot at x 11 and radius 0.5, `a` is 16383.5
            // and `b` 8191.75, so the vertex at unit x 1 comes to 24575.25 before rounding.
            const double a[3] = {(d.x - piece.origin.x) * f, (d.y - piece.origin.y) * f, (d.z - piece.origin.z) * f};
            const double b = d.r * f;
            for (std::size_t v = 0; v < sphere_.vertex_count(); ++v) {
                const double* u = sphere_.points.data() + 3 * v;
                double p[3];
                for (int k = 0; k < 3; ++k) {
                    const double x = a[k] + b * u[k];
                    p[k] = quantised ? quantise_position(x) : static_cast<float>(x);
                }
                put_position(at, p);
                copy_normal(sphere_normals_.data() + v * normal_bytes, at + position_bytes, normal_bytes);
                at += stride;
            }
        }
    }
    if (parts.cone_primitive) {
        const auto n = static_cast<std::size_t>(plan_.segments);
        const auto normal_bytes = static_cast<std::size_t>(parts.layout.normal_bytes());
        const auto position_offset = static_cast<std::size_t>(position_bytes);
        const bool quantised = piece.frame == PieceFrame::quantised;
        const double f = quantised ? factor_of(piece) : 1.0;
        // Every two consecutive dots are a link: three dots give links 0-1 and 1-2, and a single
        // dot gives none. Writing the test as `i + 1 < size` also keeps an empty span from
        // wrapping below zero.
        for (std::size_t i = 0; i + 1 < piece.dots.size(); ++i) {
            link_vertices(piece, piece.dots[i], piece.dots[i + 1]);
            // `v` walks over the positions while `at` stays at the link's first vertex, because
            // the normals are filled in afterwards from there.
            unsigned char* v = at;
            if (quantised) {
                for (const SurfaceVertex& sv : link_) {
                    for (int k = 0; k < 3; ++k) put_i16(v + 2 * k, quantise_position(sv.p[k] * f));
                    put_i16(v + 6, 0);
                    v += stride;
                }
            } else {
                for (const SurfaceVertex& sv : link_) {
                    for (int k = 0; k < 3; ++k) put_float(v + 4 * k, static_cast<float>(sv.p[k]));
                    v += stride;
                }
            }
            // Along one line of the frustum the normal is one: both rings
            // share it, and each cap has one.
            for (std::size_t j = 0; j < n; ++j) {
                // Vertex `j` of the first ring pairs with vertex `j + n` of the second: with 8
                // segments, the normal of vertex 3 is copied to vertex 11.
                unsigned char* first = at + j * stride + position_offset;
                if (parts.layout.normals == NormalForm::int8) {
                    put_normal_int8(first, link_[j].n);
                } else {
                    put_normal(first, link_[j].n, parts.layout.normals);
                }
                copy_normal(first, first + n * stride, normal_bytes);
            }
            // Blocks 0 and 1 are the rings, and later blocks of `n` vertices are caps. With 8
            // segments and 32 vertices the caps start at vertices 16 and 24; with 16 vertices the
            // loop does not run.
            for (std::size_t cap = 2; cap * n < link_.size(); ++cap) {
                unsigned char* first = at + cap * n * stride + position_offset;
                put_normal(first, link_[cap * n].n, parts.layout.normals);
                for (std::size_t j = 1; j < n; ++j) copy_normal(first, first + j * stride, normal_bytes);
            }
            at += link_.size() * stride;
        }
    }
}

// Stored coordinates grow with the computed ones (rounding keeps order):
// the extremes of the doubles give the extremes of what is stored.
void PieceEncoder::bounds(const Piece& piece, const PieceParts& parts, PositionBounds& spheres,
                          PositionBounds& cones) {
    // Starting from the infinities lets the first value replace both ends. A primitive with
    // nothing in it would leave them infinite, so each one needs at least one sphere or link.
    constexpr double far = std::numeric_limits<double>::infinity();
    if (parts.sphere_primitive) {
        // Each sphere's extremes along an axis are the unit sphere's.
        const bool quantised = piece.frame == PieceFrame::quantised;
        const double f = quantised ? factor_of(piece) : 1.0;
        double low[3] = {far, far, far}, high[3] = {-far, -far, -far};
        for (std::size_t i = 0; i < piece.dots.size(); ++i) {
            if (piece.owned[i] == 0) continue;
            const DotRecord& d = piece.dots[i];
            const double a[3] = {(d.x - piece.origin.x) * f, (d.y - piece.origin.y) * f, (d.z - piece.origin.z) * f};
            const double b = d.r * f;
            for (int k = 0; k < 3; ++k) {
                // If the unit sphere's least x is -0.98, a radius of 2 at offset 10 gives 8.04.
                // Using -1 instead would claim a bound that no vertex reaches.
                low[k] = std::min(low[k], a[k] + b * sphere_.min[k]);
                high[k] = std::max(high[k], a[k] + b * sphere_.max[k]);
            }
        }
        for (int k = 0; k < 3; ++k) {
            spheres.min[k] = quantised ? quantise_position(low[k]) : float_value(low[k]);
            spheres.max[k] = quantised ? quantise_position(high[k]) : float_value(high[k]);
        }
    }
    if (parts.cone_primitive) {
        double low[3] = {far, far, far}, high[3] = {-far, -far, -far};
        if (piece.frame == PieceFrame::along_link) {
            // The caps repeat the rings' positions.
            cone_local_vertices(piece.link, angles_, piece.sign, link_.data());
            // Only the two rings are scanned, so the caps are not built here.
            for (std::size_t v = 0; v < 2 * static_cast<std::size_t>(plan_.segments); ++v) {
                for (int k = 0; k < 3; ++k) {
                    low[k] = std::min(low[k], link_[v].p[k]);
                    high[k] = std::max(high[k], link_[v].p[k]);
                }
            }
        } else {
            for (std::size_t i = 0; i + 1 < piece.dots.size(); ++i) {
                // `low` and `high` are carried from link to link, so after the loop they span the
                // whole piece.
                cone_position_bounds(make_cone_frustum(piece.dots[i], piece.dots[i + 1]), angles_, piece.origin, low,
                                     high);
            }
        }
        for (int k = 0; k < 3; ++k) {
            // Unlike the spheres' extremes above, these are still unscaled, and `stored` applies
            // the quantising factor as well as the rounding.
            cones.min[k] = stored(piece, low[k]);
            cones.max[k] = stored(piece, high[k]);
        }
    }
}

void PieceEncoder::encode_instances(const Piece& piece, std::vector<unsigned char>& out) const {
    const std::size_t before = out.size();
    // An instance is 24 bytes: three floats of translation and three of scale. `piece.spheres`
    // must match the number of owned dots, or the loop would write past the room made here.
    out.resize(before + static_cast<std::size_t>(piece.spheres) * 24);
    unsigned char* at = out.data() + before;
    for (std::size_t i = 0; i < piece.dots.size(); ++i) {
        if (piece.owned[i] == 0) continue;
        const DotRecord& d = piece.dots[i];
        // The origin is subtracted in doubles, before the cast. Near 100000 floats are about 0.008
        // apart, so an offset of 0.001 would be lost if the coordinates were cast first.
        put_float(at, static_cast<float>(d.x - piece.origin.x));
        put_float(at + 4, static_cast<float>(d.y - piece.origin.y));
        put_float(at + 8, static_cast<float>(d.z - piece.origin.z));
        // The shared sphere has radius 1, so the dot's radius is its scale on all three axes.
        for (int k = 0; k < 3; ++k) put_float(at + 12 + 4 * k, static_cast<float>(d.r));
        at += 24;
    }
}

void PieceEncoder::encode_unit_sphere(std::vector<unsigned char>& out) const {
    const VertexLayout& layout = plan_.unit_layout;
    // Replaces what `out` held, where the other encoders append. The zeros fill the bytes that the
    // loop leaves unwritten, such as the padding after three 16-bit components.
    out.assign(static_cast<std::size_t>(sphere_.vertex_count()) * static_cast<std::size_t>(layout.stride()), 0);
    unsigned char* at = out.data();
    for (std::size_t v = 0; v < sphere_.vertex_count(); ++v) {
        const double* u = sphere_.points.data() + 3 * v;
        if (layout.float_positions) {
            for (int k = 0; k < 3; ++k) put_float(at + 4 * k, static_cast<float>(u[k]));
        } else {
            // A normalised 16-bit value is read back divided by 32767, so 1 is stored as 32767 and
            // -1 as -32767.
            for (int k = 0; k < 3; ++k) put_i16(at + 2 * k, quantise_position(u[k] * 32767.0));
        }
        put_normal(at + layout.position_bytes(), u, layout.normals);
        at += layout.stride();
    }
}

PositionBounds PieceEncoder::unit_sphere_bounds() const {
    PositionBounds b;
    for (int k = 0; k < 3; ++k) {
        if (plan_.unit_layout.float_positions) {
            b.min[k] = float_value(sphere_.min[k]);
            b.max[k] = float_value(sphere_.max[k]);
        } else {
            // Scaled and rounded just as the vertices are, so that the bounds match the stored
            // integers exactly.
            b.min[k] = quantise_position(sphere_.min[k] * 32767.0);
            b.max[k] = quantise_position(sphere_.max[k] * 32767.0);
        }
    }
    return b;
}

std::vector<std::uint16_t> sphere_index_run(const UnitSphere& sphere, std::int64_t count) {
    std::vector<std::uint16_t> run;
    run.reserve(static_cast<std::size_t>(count) * sphere.indices.size());
    for (std::int64_t k = 0; k < count; ++k) {
        // Each sphere's indices are shifted past the vertices before it: with 42 vertices a
        // sphere, index 5 of the third becomes 89. The total must stay within 65536 vertices, or
        // the 16-bit cast wraps round to earlier ones.
        const auto base = static_cast<std::uint32_t>(k) * sphere.vertex_count();
        for (const std::uint16_t i : sphere.indices) run.push_back(static_cast<std::uint16_t>(base + i));
    }
    return run;
}

std::vector<std::uint16_t> cone_index_run(int segments, bool caps, std::int64_t count) {
    const std::size_t side = 6 * static_cast<std::size_t>(segments);
    // The side takes two triangles per segment, and each of the two caps takes `segments - 2`.
    // Eight segments give 48 indices for the side and 36 for the caps.
    const std::size_t per_link = side + (caps ? 6 * static_cast<std::size_t>(segments - 2) : 0);
    const std::uint32_t vertices = static_cast<std::uint32_t>((caps ? 4 : 2) * segments);
    std::vector<std::uint16_t> run(static_cast<std::size_t>(count) * per_link);
    for (std::int64_t k = 0; k < count; ++k) {
        // Steps by the vertices of one link, 32 for eight segments with caps, which must agree
        // with what the encoder writes per link.
        const auto base = static_cast<std::uint16_t>(static_cast<std::uint32_t>(k) * vertices);
        std::uint16_t* out = run.data() + static_cast<std::size_t>(k) * per_link;
        cone_indices(segments, base, out);
        if (caps) cone_cap_indices(segments, base, out + side);
    }
    return run;
}

}  // namespace vorn
