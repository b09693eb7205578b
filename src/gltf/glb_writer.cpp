/*
 * Writes a whole binary glTF file front to back, walking the input several times instead of
 * keeping its dots. Survey's first walk collects counts and bounds, the plan turns them into
 * positions, and a measuring run of the document gives the JSON length, so that the header can go
 * out first with the final size. The JSON follows, then the binary parts in the order of the
 * plan's offsets, with a further walk for instances and one for cones. The walks must all see the
 * same dots; the checks on sizes and links throw when the totals disagree.
 */
#include "gltf/glb_writer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "gltf/chain_walk.h"
#include "gltf/cone_frustum.h"
#include "gltf/glb_container.h"
#include "gltf/glb_document.h"
#include "gltf/glb_plan.h"
#include "gltf/json_text.h"
#include "gltf/unit_sphere.h"

namespace vorn {

namespace {

// Compares the centres exactly and ignores the radii: a cone between two dots at one point would
// have no axis.
bool same_centre(const DotRecord& a, const DotRecord& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// glTF numbers are 32-bit floats: a sphere's whole surface must stay
// finite there and its radius above 0.
bool fits_float(const DotRecord& d) {
    // The sums are doubles, so values beyond float range can still be compared. A NaN fails the
    // comparisons, and a radius such as 1e-50, which turns into 0 as a float, fails the last one.
    constexpr double limit = std::numeric_limits<float>::max();
    return std::fabs(d.x) + d.r <= limit && std::fabs(d.y) + d.r <= limit && std::fabs(d.z) + d.r <= limit &&
           static_cast<float>(d.r) > 0.0f;
}

bool finite(const Point3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

bool finite(const ConeFrustum& c) {
    return finite(c.start) && finite(c.end) && finite(c.axis) && finite(c.across_1) && finite(c.across_2) &&
           std::isfinite(c.start_radius) && std::isfinite(c.end_radius) && std::isfinite(c.length);
}

// The first pass: counts per cluster and the bounds of the cone vertices
// exactly as they will be written.
class Survey {
public:
    // Room for one link's two rings, with 6 floats per vertex: position, then normal.
    Survey(DotStream& source, const GlbSettings& s, const RingAngles& angles)
        : source_(source), s_(s), angles_(angles), vertices_(static_cast<std::size_t>(angles.count()) * 12) {}

    std::vector<ClusterStats> clusters;
    std::vector<ConeChunk> chunks;
    std::uint64_t dot_nodes_size = 0;

    void cluster_begin() {
        clusters.emplace_back();
        // All clusters share one list of chunks; each finds its own by first index and count.
        clusters.back().first_chunk = static_cast<std::int64_t>(chunks.size());
    }
    void cluster_end() {}
    void dot(const DotRecord& d) {
        if (!fits_float(d)) source_.out_of_range(d);
        ++clusters.back().dots;
        // Needed only when each sphere gets its own node; the document adds this sum when it
        // measures.
        if (s_.spheres && !s_.gpu_instancing) {
            char text[dot_node_text_max];
            dot_nodes_size += dot_node_text(d, text);
        }
    }
    void link(const DotRecord& a, const DotRecord& b) {
        // Comes before the test of the centres: two dots at one point end the run only when cones
        // are wanted.
        if (!s_.cones) return;
        if (same_centre(a, b)) source_.degenerate_link(a, b);
        const ConeFrustum cone = make_cone_frustum(a, b);
        // Its rings lie on the two spheres, which fit in float range: finite
        // frustum values give finite vertices.
        if (!finite(cone)) source_.out_of_range(a);
        // The caps' vertices repeat the rings' positions: the rings' bounds
        // are the link's.
        cone_vertices(cone, angles_, vertices_.data());
        ClusterStats& cluster = clusters.back();
        const std::int64_t most = links_per_chunk(s_.segments, cone_caps(s_.spheres, s_.cones));
        // A new cluster opens its own chunk even if the last one has room, so no chunk spans two
        // clusters. Testing the count first also keeps back() off an empty list. With 16 segments
        // and no caps a chunk is full at 65535 / 32 = 2047 links.
        if (cluster.chunks == 0 || chunks.back().links == most) {
            chunks.emplace_back();
            ++cluster.chunks;
            // The box starts at the first vertex; from the default zeros it would always include
            // the origin.
            std::copy(vertices_.begin(), vertices_.begin() + 3, chunks.back().min);
            std::copy(vertices_.begin(), vertices_.begin() + 3, chunks.back().max);
        }
        ConeChunk& c = chunks.back();
        for (std::size_t v = 0; v < vertices_.size(); v += 6) {
            for (std::size_t k = 0; k < 3; ++k) {
                c.min[k] = std::min(c.min[k], vertices_[v + k]);
                c.max[k] = std::max(c.max[k], vertices_[v + k]);
            }
        }
        ++c.links;
        ++cluster.links;
    }

private:
    DotStream& source_;
    const GlbSettings& s_;
    const RingAngles& angles_;
    std::vector<float> vertices_;
};

// Translation and scale of every sphere, interleaved.
class InstancePass {
public:
    explicit InstancePass(ByteSink& out) : out_(out) {}
    void cluster_begin() {}
    void cluster_end() {}
    void link(const DotRecord&, const DotRecord&) {}
    void dot(const DotRecord& d) {
        // The radius goes out three times as the scale, which makes 24 bytes per dot, the stride
        // of the instance view.
        const float v[6] = {static_cast<float>(d.x), static_cast<float>(d.y), static_cast<float>(d.z),
                            static_cast<float>(d.r), static_cast<float>(d.r), static_cast<float>(d.r)};
        write_floats(out_, v, 6);
    }

private:
    ByteSink& out_;
};

// Writes the cone vertices link by link. It makes the same calls as Survey and so gets the same
// floats, which keeps the chunk bounds in the JSON true. With caps a link takes twice the floats.
class ConePass {
public:
    ConePass(ByteSink& out, const RingAngles& angles, bool caps)
        : out_(out), angles_(angles), caps_(caps),
          vertices_(static_cast<std::size_t>(angles.count()) * (caps ? 24 : 12)) {}
    std::int64_t links = 0;
    void cluster_begin() {}
    void cluster_end() {}
    void dot(const DotRecord&) {}
    void link(const DotRecord& a, const DotRecord& b) {
        const ConeFrustum cone = make_cone_frustum(a, b);
        cone_vertices(cone, angles_, vertices_.data());
        if (caps_) cone_cap_vertices(cone, angles_.count(), vertices_.data());
        write_floats(out_, vertices_.data(), vertices_.size());
        ++links;
    }

private:
    ByteSink& out_;
    const RingAngles& angles_;
    bool caps_;
    std::vector<float> vertices_;
};

// Counts what passes through, to prove the measured sizes were kept.
class CountingSink : public ByteSink {
public:
    explicit CountingSink(ByteSink& out) : out_(out) {}
    void write(const void* bytes, std::size_t size) override {
        out_.write(bytes, size);
        written += size;
    }
    std::uint64_t written = 0;

private:
    ByteSink& out_;
};

}  // namespace

GlbCounts write_glb(DotStream& source, const GlbSettings& settings, const GlbHeader& header, ByteSink& sink) {
    const RingAngles angles = make_ring_angles(settings.segments);
    UnitSphere sphere;
    if (settings.spheres) sphere = make_unit_sphere(settings.segments);
    const ChainRules rules{settings.per_cluster, settings.connect_ends};

    Survey survey(source, settings, angles);
    walk_chains(source, rules, survey);
    const GlbPlan plan = make_glb_plan(settings, survey.clusters, survey.chunks, sphere.vertex_count(), sphere.indices.size());

    JsonText measure(nullptr);
    write_glb_document(measure, settings, header, plan, survey.clusters, survey.chunks, sphere, source,
                       survey.dot_nodes_size);
    const std::uint64_t json_size = measure.size();
    // 1001 bytes of JSON and 1728 of binary data give 12 + 8 + 1004 + 8 + 1728 = 2760.
    const std::uint64_t file_size = glb_file_size(json_size, plan.bin_size);
    // Tested before the first byte reaches the sink; after it the casts to 32 bits lose nothing.
    if (file_size > std::numeric_limits<std::uint32_t>::max()) source.too_large();

    CountingSink out(sink);
    write_glb_header(out, static_cast<std::uint32_t>(file_size));
    write_chunk_header(out, static_cast<std::uint32_t>(padded_to_4(json_size)), glb_json_chunk);
    JsonText json(&out);
    write_glb_document(json, settings, header, plan, survey.clusters, survey.chunks, sphere, source,
                       survey.dot_nodes_size);
    // The measured length already stands in both headers, so the text must match it to the byte.
    if (json.size() != json_size) throw std::logic_error("glb document changed between passes");
    write_json_padding(out, json_size);

    if (plan.bin_size != 0) {
        // Needs no rounding: the plan's parts are multiples of 24 or already padded to 4.
        write_chunk_header(out, static_cast<std::uint32_t>(plan.bin_size), glb_bin_chunk);
        if (plan.spheres) {
            write_floats(out, sphere.vertices.data(), sphere.vertices.size());
            write_u16s(out, sphere.indices.data(), sphere.indices.size());
            write_bin_padding(out, sphere.indices.size() * 2);
        }
        if (plan.instanced) {
            InstancePass instances(out);
            const ChainRules dots_only{settings.per_cluster, false};
            walk_chains(source, dots_only, instances);
        }
        if (plan.cones) {
            ConePass cones(out, angles, plan.caps);
            walk_chains(source, rules, cones);
            if (cones.links != plan.total_links) throw std::logic_error("glb links changed between passes");
            // Holds one link's indices and is refilled for each: the sides first, then any caps
            // behind the 6 * segments side indices.
            std::vector<std::uint16_t> indices(plan.cone_indices_per_link());
            for (std::int64_t k = 0; k < plan.most_links; ++k) {
                // Links are numbered within a chunk, so the base fits 16 bits: with 32 vertices
                // per link it ends at 2046 * 32 = 65472.
                const auto base =
                    static_cast<std::uint16_t>(static_cast<std::uint64_t>(k) * plan.cone_vertices_per_link());
                cone_indices(settings.segments, base, indices.data());
                if (plan.caps) cone_cap_indices(settings.segments, base, indices.data() + 6 * settings.segments);
                write_u16s(out, indices.data(), indices.size());
            }
            write_bin_padding(out, static_cast<std::uint64_t>(plan.most_links) * plan.cone_indices_per_link() * 2);
        }
    }
    if (out.written != file_size) throw std::logic_error("glb size differs from its header");

    GlbCounts counts;
    // Dots are counted even when no spheres are written. Links need no such test, as Survey counts
    // none without cones.
    counts.spheres = plan.spheres ? plan.total_dots : 0;
    counts.cones = plan.total_links;
    counts.file_size = file_size;
    return counts;
}

}  // namespace vorn
