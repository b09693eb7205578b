/*
 * Works out where the vertices of a parsed glTF scene end up, in double, and measures them against
 * the dots they were made from. placed_primitives walks the node tree to get a world matrix per
 * node, then place decodes the mesh data through it. read_chains builds the expected dots and
 * links from the dots text, in the glTF file's frame. check_surfaces walks both results side by
 * side: the nth sphere met belongs to the nth dot and the nth cone to the nth link, so the order
 * in which primitives come out matters as much as their positions.
 */
#include "glb_scene.h"

#include <array>
#include <cmath>
#include <map>

#include "gltf/unit_sphere.h"
#include "input/dot_reader.h"
#include "input/file_lines.h"

namespace vorn::testing {

namespace {

// Column-major 4x4, as glTF writes matrices.
using Matrix = std::array<double, 16>;

Matrix identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

// The product applies b first and a second, so a parent's matrix goes on the left.
Matrix multiply(const Matrix& a, const Matrix& b) {
    Matrix m{};
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            double s = 0.0;
            // Row r of column c lives at c * 4 + r; the translation is therefore at 12, 13 and 14.
            for (int k = 0; k < 4; ++k) s += a[static_cast<std::size_t>(k * 4 + r)] * b[static_cast<std::size_t>(c * 4 + k)];
            m[static_cast<std::size_t>(c * 4 + r)] = s;
        }
    }
    return m;
}

// Composes translation * rotation * scale, with the glTF defaults for whichever of the three the
// node leaves out.
Matrix local_matrix(const Json& node) {
    double t[3] = {0, 0, 0}, q[4] = {0, 0, 0, 1}, s[3] = {1, 1, 1};
    if (node.has("translation")) for (std::size_t k = 0; k < 3; ++k) t[k] = node["translation"][k].number;
    if (node.has("rotation")) for (std::size_t k = 0; k < 4; ++k) q[k] = node["rotation"][k].number;
    if (node.has("scale")) for (std::size_t k = 0; k < 3; ++k) s[k] = node["scale"][k].number;
    // The quaternion is x, y, z, w and must be of unit length for this to be a pure rotation.
    // Scale multiplies whole columns, so it acts before the rotation. A quarter turn about z has
    // q[2] = q[3] = 0.7071: the first column becomes (1 - 2 * 0.5, 2 * 0.5, 0) = (0, 1, 0), which
    // turns x into y.
    return {(1 - 2 * (q[1] * q[1] + q[2] * q[2])) * s[0], (2 * (q[0] * q[1] + q[2] * q[3])) * s[0],
            (2 * (q[0] * q[2] - q[1] * q[3])) * s[0], 0,
            (2 * (q[0] * q[1] - q[2] * q[3])) * s[1], (1 - 2 * (q[0] * q[0] + q[2] * q[2])) * s[1],
            (2 * (q[1] * q[2] + q[0] * q[3])) * s[1], 0,
            (2 * (q[0] * q[2] + q[1] * q[3])) * s[2], (2 * (q[1] * q[2] - q[0] * q[3])) * s[2],
            (1 - 2 * (q[0] * q[0] + q[1] * q[1])) * s[2], 0,
            t[0], t[1], t[2], 1};
}

// With w = 1 the translation is added, with w = 0 it is left out. The output must not be the input
// array, because out[0] is written before v[0] is read for the next row.
void apply(const Matrix& m, const double* v, double w, double* out) {
    for (int r = 0; r < 3; ++r) {
        out[r] = m[static_cast<std::size_t>(r)] * v[0] + m[static_cast<std::size_t>(4 + r)] * v[1] +
                 m[static_cast<std::size_t>(8 + r)] * v[2] + m[static_cast<std::size_t>(12 + r)] * w;
    }
}

// Normals go through the inverse transpose; for the rotations and uniform
// scales of these files that is the matrix itself, then normalised. Others
// are handled through the cofactors, which are the inverse transpose times
// the determinant.
void normal_through(const Matrix& m, const double* n, double* out) {
    const auto a = [&](int r, int c) { return m[static_cast<std::size_t>(c * 4 + r)]; };
    double cof[3][3];
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            // Taking the other two rows and columns cyclically builds the cofactor's sign in: for
            // r = 0, c = 1 this is a(1,2) * a(2,0) - a(1,0) * a(2,2), already the negated minor.
            cof[r][c] = a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1);
        }
    }
    double len = 0.0;
    for (int r = 0; r < 3; ++r) {
        out[r] = cof[r][0] * n[0] + cof[r][1] * n[1] + cof[r][2] * n[2];
        len += out[r] * out[r];
    }
    // A uniform scale of 0.3 makes the cofactors 0.09 times those of the bare rotation; dividing
    // by the length takes that out again.
    len = std::sqrt(len);
    for (int r = 0; r < 3; ++r) out[r] /= len;
}

// Appends one entry per primitive of the node's mesh. The world matrix must already include the
// node's own transform, since nothing of the node but its name and mesh is read here.
void place(const GlbFile& f, const Json& node, const Matrix& world, std::vector<PlacedPrimitive>& out) {
    const Json& mesh = f.json["meshes"][static_cast<std::size_t>(node["mesh"].integer())];
    for (std::size_t p = 0; p < mesh["primitives"].size(); ++p) {
        const Json& prim = mesh["primitives"][p];
        PlacedPrimitive placed;
        placed.node = node.has("name") ? node["name"].text : "";
        placed.mesh = static_cast<std::size_t>(node["mesh"].integer());
        placed.primitive = p;
        placed.material = prim.has("material") ? prim["material"].integer() : -1;
        const auto position = static_cast<std::size_t>(prim["attributes"]["POSITION"].integer());
        const auto normal = static_cast<std::size_t>(prim["attributes"]["NORMAL"].integer());
        // The count of the positions drives the reading of the normals too, so both accessors need
        // the same number of elements.
        const auto count = static_cast<std::uint64_t>(f.json["accessors"][position]["count"].integer());
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::vector<double> p3 = accessor_value(f, position, i);
            const std::vector<double> n3 = accessor_value(f, normal, i);
            PlacedVertex v{};
            apply(world, p3.data(), 1.0, v.p);
            normal_through(world, n3.data(), v.n);
            placed.vertices.push_back(v);
        }
        const auto index = static_cast<std::size_t>(prim["indices"].integer());
        const auto corners = static_cast<std::uint64_t>(f.json["accessors"][index]["count"].integer());
        for (std::uint64_t i = 0; i < corners; ++i) {
            // Indices are kept as stored: they count from the start of this primitive's own
            // vertices, not across the whole result.
            placed.indices.push_back(static_cast<std::uint32_t>(accessor_element(f, index, i)[0]));
        }
        out.push_back(std::move(placed));
    }
}

}  // namespace

// Works in two passes: the first walks down from the roots of scene 0 to fill the world matrices,
// the second emits primitives by node index. Nodes that the scene does not reach draw nothing.
std::vector<PlacedPrimitive> placed_primitives(const GlbFile& f) {
    const Json& nodes = f.json["nodes"];
    std::vector<Matrix> world(nodes.size(), identity());
    std::vector<bool> reached(nodes.size(), false);
    // Parents before children, from the scene's roots.
    std::vector<std::size_t> order;
    for (const Json& root : f.json["scenes"][0]["nodes"].items) {
        std::vector<std::size_t> stack{static_cast<std::size_t>(root.integer())};
        // A root has no parent, so its local matrix is its world matrix.
        world[stack.back()] = local_matrix(nodes[stack.back()]);
        while (!stack.empty()) {
            const std::size_t n = stack.back();
            stack.pop_back();
            reached[n] = true;
            order.push_back(n);
            if (!nodes[n].has("children")) continue;
            for (const Json& c : nodes[n]["children"].items) {
                const auto child = static_cast<std::size_t>(c.integer());
                // The parent's matrix is final by now, because it was set before the parent was
                // pushed. That holds at any depth, whatever order the stack yields the siblings
                // in.
                world[child] = multiply(world[n], local_matrix(nodes[child]));
                stack.push_back(child);
            }
        }
    }
    std::vector<PlacedPrimitive> out;
    // Going by index rather than by the order of the walk keeps the output independent of the
    // stack, which takes the last child first.
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        const Json& node = nodes[n];
        if (!reached[n] || !node.has("mesh")) continue;
        if (node.has("extensions") && node["extensions"].has("EXT_mesh_gpu_instancing")) {
            const Json& attributes = node["extensions"]["EXT_mesh_gpu_instancing"]["attributes"];
            const auto t = static_cast<std::size_t>(attributes["TRANSLATION"].integer());
            const auto s = static_cast<std::size_t>(attributes["SCALE"].integer());
            // The number of translations is the number of instances; the scales are read with the
            // same index and must match in number.
            const auto count = static_cast<std::uint64_t>(f.json["accessors"][t]["count"].integer());
            for (std::uint64_t i = 0; i < count; ++i) {
                // The instance's translation and scale are dressed up as a small JSON node so that
                // local_matrix can turn them into a matrix.
                Json instance;
                instance.kind = Json::Kind::object;
                Json& tr = instance.members["translation"];
                Json& sc = instance.members["scale"];
                tr.kind = sc.kind = Json::Kind::array;
                for (const double v : accessor_value(f, t, i)) tr.items.push_back(Json{Json::Kind::number, false, v, {}, {}, {}});
                for (const double v : accessor_value(f, s, i)) sc.items.push_back(Json{Json::Kind::number, false, v, {}, {}, {}});
                Json named = node;
                // The instance's transform acts within the node's own space, hence on the right of
                // the node's world matrix.
                place(f, named, multiply(world[n], local_matrix(instance)), out);
            }
        } else {
            place(f, node, world[n], out);
        }
    }
    return out;
}

Chains read_chains(const std::string& text, bool per_cluster, bool connect_ends) {
    FileLines source;
    source.file.open_memory(text);
    source.decimal_places = -1;
    Chains c;
    DotRecord d;
    bool after_break = false;
    std::size_t chain_start = 0;
    for (;;) {
        const LineKind kind = read_dot_line(source, d);
        if (kind == LineKind::end_of_input) break;
        if (kind == LineKind::blank) {
            // The break is only remembered, and takes effect at the next dot. Several blank lines
            // in a row count as one, and one at the end of the text changes nothing.
            after_break = true;
            continue;
        }
        if (kind != LineKind::data) continue;
        // Subtracting from 0.0 turns a zero into +0.0, where a plain minus sign would give -0.0.
        d.z = 0.0 - d.z;
        const bool new_chain = per_cluster && after_break;
        after_break = false;
        if (new_chain) chain_start = c.dots.size();
        // The dot is not in the list yet, so the current size is the index it is about to get.
        // Three dots in one chain give the links (0, 1) and (1, 2).
        if (!c.dots.empty() && !new_chain) c.links.emplace_back(c.dots.size() - 1, c.dots.size());
        c.dots.push_back(d);
    }
    (void)chain_start;
    // The closing link runs from the last dot back to the first, and a single dot gets none.
    if (connect_ends && !per_cluster && c.dots.size() > 1) c.links.emplace_back(c.dots.size() - 1, 0);
    return c;
}

namespace {

double distance(const double* p, const DotRecord& d) {
    const double dx = p[0] - d.x, dy = p[1] - d.y, dz = p[2] - d.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// A rfind that starts at position 0 is a test for a prefix. The space at its end matters: the
// group nodes called plainly "Spheres" and "Cones" do not match.
bool sphere_node(const std::string& name) { return name.rfind("Dot ", 0) == 0 || name.rfind("Spheres ", 0) == 0; }
bool cone_node(const std::string& name) { return name.rfind("Cones ", 0) == 0; }
bool part_node(const std::string& name) { return name.rfind("Part ", 0) == 0; }

}  // namespace

SurfaceReport check_surfaces(const GlbFile& f, const Chains& chains, int sphere_segments, int segments,
                             bool spheres, bool cones) {
    SurfaceReport r;
    const auto per_sphere = static_cast<std::size_t>(sphere_vertex_count(sphere_segments));
    // A link has two rings of vertices when spheres are drawn and four when they are not: 48 or 96
    // vertices at 24 segments.
    const std::size_t per_link = static_cast<std::size_t>((spheres ? 2 : 4) * segments);
    const std::size_t ring = static_cast<std::size_t>(segments);
    for (const PlacedPrimitive& p : placed_primitives(f)) {
        // In a Part node the first primitive is taken for the spheres and the second for the
        // cones.
        const bool is_sphere = sphere_node(p.node) || (part_node(p.node) && p.primitive == 0);
        const bool is_cone = cone_node(p.node) || (part_node(p.node) && p.primitive == 1);
        if (is_sphere) {
            if (p.vertices.size() % per_sphere != 0) {
                r.problems.push_back(p.node + ": not a whole number of spheres");
                continue;
            }
            // r.spheres is both the count reported and the cursor into the dots, and it runs on
            // from one primitive to the next.
            for (std::size_t at = 0; at < p.vertices.size(); at += per_sphere, ++r.spheres) {
                // Must come before the dot is looked up, as the cursor may have run past the end.
                if (r.spheres >= chains.dots.size()) {
                    r.problems.push_back(p.node + ": more spheres than dots");
                    return r;
                }
                const DotRecord& d = chains.dots[r.spheres];
                for (std::size_t v = at; v < at + per_sphere; ++v) {
                    const PlacedVertex& x = p.vertices[v];
                    const double off = distance(x.p, d);
                    // Relative to the radius: a vertex 0.505 from the centre of a dot of radius
                    // 0.5 counts as 0.01.
                    r.worst_sphere = std::max(r.worst_sphere, std::fabs(off - d.r) / d.r);
                    double cosine = 0.0;
                    for (int k = 0; k < 3; ++k) cosine += x.n[k] * (x.p[k] - (&d.x)[k]) / off;
                    // Rounding can lift the cosine a little above 1, where acos gives NaN; the
                    // clamp prevents that.
                    r.worst_normal = std::max(r.worst_normal, std::acos(std::min(1.0, cosine)));
                }
            }
        } else if (is_cone) {
            if (p.vertices.size() % per_link != 0) {
                r.problems.push_back(p.node + ": not a whole number of links");
                continue;
            }
            for (std::size_t at = 0; at < p.vertices.size(); at += per_link, ++r.links) {
                if (r.links >= chains.links.size()) {
                    r.problems.push_back(p.node + ": more links than the chains hold");
                    return r;
                }
                const DotRecord& a = chains.dots[chains.links[r.links].first];
                const DotRecord& b = chains.dots[chains.links[r.links].second];
                for (std::size_t v = 0; v < per_link; ++v) {
                    // The rings alternate between the two ends of the link. At 24 segments,
                    // vertices 0 to 23 belong to a, 24 to 47 to b, and 48 to 71 to a again.
                    const DotRecord& on = (v / ring) % 2 == 0 ? a : b;
                    r.worst_cone = std::max(r.worst_cone, std::fabs(distance(p.vertices[at + v].p, on) - on.r) / on.r);
                }
            }
        }
    }
    // A surplus is caught in the loop above, so a difference here means too few. It is reported
    // only for the kinds the caller expects to be drawn.
    if (spheres && r.spheres != chains.dots.size()) r.problems.push_back("spheres missing");
    if (cones && r.links != chains.links.size()) r.problems.push_back("links missing");
    return r;
}

}  // namespace vorn::testing
