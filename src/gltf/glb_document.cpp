#include "gltf/glb_document.h"

#include <charconv>
#include <cstring>
#include <string>

#include "base/float_chars.h"
#include "gltf/asset_extras.h"
#include "gltf/chain_walk.h"

namespace vorn {

namespace {

constexpr int float_type = 5126;
constexpr int u16_type = 5123;
constexpr int vertex_target = 34962;
constexpr int index_target = 34963;

class Document {
public:
    Document(JsonText& json, const GlbSettings& s, const GlbHeader& h, const GlbPlan& p,
             const std::vector<ClusterStats>& c, const std::vector<ConeChunk>& chunks, const UnitSphere& sphere,
             DotStream& source, std::uint64_t dot_nodes_size)
        : j_(json), s_(s), h_(h), p_(p), c_(c), chunks_(chunks), sphere_(sphere), source_(source),
          dot_nodes_size_(dot_nodes_size) {}

    void write() {
        bool first = true;
        j_.raw("{");
        j_.key("asset", first);
        j_.raw("{\"version\":\"2.0\",\"generator\":\"VORN 3.0\",\"extras\":");
        write_asset_extras(j_, s_, h_, p_.instanced);
        j_.raw("}");
        if (p_.instanced) {
            j_.key("extensionsUsed", first);
            j_.raw("[\"EXT_mesh_gpu_instancing\"]");
            // Without it a client would show one sphere where there are many.
            j_.key("extensionsRequired", first);
            j_.raw("[\"EXT_mesh_gpu_instancing\"]");
        }
        j_.key("scene", first);
        j_.raw("0");
        j_.key("scenes", first);
        j_.raw("[{\"nodes\":[0]}]");
        j_.key("nodes", first);
        nodes();
        j_.key("meshes", first);
        meshes();
        if (!p_.materials.empty()) {
            j_.key("materials", first);
            materials();
        }
        j_.key("accessors", first);
        accessors();
        j_.key("bufferViews", first);
        buffer_views();
        j_.key("buffers", first);
        j_.raw("[{\"byteLength\":");
        j_.number(p_.bin_size);
        j_.raw("}]}");
    }

    // A node per dot, in the order of the input.
    void cluster_begin() {}
    void cluster_end() {}
    void link(const DotRecord&, const DotRecord&) {}
    void dot(const DotRecord& d) {
        char text[dot_node_text_max];
        j_.raw(std::string_view(text, dot_node_text(d, text)));
    }

private:
    void floats(const float* v) {
        j_.raw("[");
        j_.numbers(v[0], v[1], v[2]);
        j_.raw("]");
    }
    void open_node(bool& comma) {
        if (comma) j_.raw(",");
        comma = true;
        j_.raw("{");
    }
    void name(std::string_view text, bool& first) {
        j_.key("name", first);
        j_.string(text);
    }
    void dot_children(std::int64_t k, bool& first) {
        j_.key("children", first);
        j_.raw("[");
        const std::int64_t from = p_.first_dot_node + p_.dot_start[static_cast<std::size_t>(k)];
        const std::int64_t count = c_[static_cast<std::size_t>(k)].dots;
        for (std::int64_t i = 0; i < count; ++i) {
            if (i != 0) j_.raw(",");
            j_.number(from + i);
        }
        j_.raw("]");
    }
    void instanced_mesh(std::int64_t k, bool& first) {
        j_.key("mesh", first);
        j_.raw("0");
        j_.key("extensions", first);
        const std::int64_t base = p_.instance_accessor(k, c_[static_cast<std::size_t>(k)]);
        j_.raw("{\"EXT_mesh_gpu_instancing\":{\"attributes\":{\"TRANSLATION\":");
        j_.number(base);
        j_.raw(",\"SCALE\":");
        j_.number(base + 1);
        j_.raw("}}}");
    }
    void cone_mesh(std::int64_t k, bool& first) {
        j_.key("mesh", first);
        j_.number(p_.cone_mesh(k));
    }

    // The body of cluster k's node: the whole object's without option m.
    void cluster_body(std::int64_t k, bool& first) {
        if (s_.group_by_kind) {
            j_.key("children", first);
            j_.raw("[");
            for (std::int64_t e = 0; e < p_.extra_nodes_per_cluster; ++e) {
                if (e != 0) j_.raw(",");
                j_.number(p_.extra_node(k, static_cast<int>(e)));
            }
            j_.raw("]");
            return;
        }
        if (p_.cones) cone_mesh(k, first);
        if (p_.instanced) {
            j_.key("children", first);
            j_.raw("[");
            j_.number(p_.extra_node(k, 0));
            j_.raw("]");
        } else if (p_.spheres) {
            dot_children(k, first);
        }
    }

    void nodes() {
        bool comma = false;
        j_.raw("[");
        open_node(comma);
        bool first = true;
        name(s_.root_name, first);
        if (s_.per_cluster) {
            j_.key("children", first);
            j_.raw("[");
            for (std::int64_t k = 0; k < p_.clusters; ++k) {
                if (k != 0) j_.raw(",");
                j_.number(1 + k);
            }
            j_.raw("]}");
            for (std::int64_t k = 0; k < p_.clusters; ++k) {
                open_node(comma);
                bool f = true;
                name("Cluster " + std::to_string(k + 1), f);
                cluster_body(k, f);
                j_.raw("}");
            }
        } else {
            cluster_body(0, first);
            j_.raw("}");
        }
        for (std::int64_t k = 0; k < p_.clusters; ++k) {
            if (s_.group_by_kind) {
                if (p_.spheres) {
                    open_node(comma);
                    bool f = true;
                    name("Spheres", f);
                    if (p_.instanced) {
                        instanced_mesh(k, f);
                    } else {
                        dot_children(k, f);
                    }
                    j_.raw("}");
                }
                if (p_.cones) {
                    open_node(comma);
                    bool f = true;
                    name("Cones", f);
                    cone_mesh(k, f);
                    j_.raw("}");
                }
            } else if (p_.instanced) {
                open_node(comma);
                bool f = true;
                name("Spheres", f);
                instanced_mesh(k, f);
                j_.raw("}");
            }
        }
        if (p_.spheres && !p_.instanced) {
            if (j_.measuring()) {
                j_.add_measured(dot_nodes_size_);
            } else {
                ChainRules rules{s_.per_cluster, false};
                walk_chains(source_, rules, *this);
            }
        }
        j_.raw("]");
    }

    void primitive(std::int64_t position, std::int64_t indices, int material) {
        j_.raw("{\"attributes\":{\"POSITION\":");
        j_.number(position);
        j_.raw(",\"NORMAL\":");
        j_.number(position + 1);
        j_.raw("},\"indices\":");
        j_.number(indices);
        if (material >= 0) {
            j_.raw(",\"material\":");
            j_.number(material);
        }
        j_.raw("}");
    }

    void meshes() {
        bool comma = false;
        j_.raw("[");
        if (p_.spheres) {
            comma = true;
            j_.raw("{\"name\":\"Sphere\",\"primitives\":[");
            primitive(0, 2, p_.sphere_material);
            j_.raw("]}");
        }
        if (p_.cones) {
            for (std::int64_t k = 0; k < p_.clusters; ++k) {
                if (comma) j_.raw(",");
                comma = true;
                j_.raw("{\"name\":");
                j_.string(s_.per_cluster ? "Cones " + std::to_string(k + 1) : std::string("Cones"));
                j_.raw(",\"primitives\":[");
                const ClusterStats& c = c_[static_cast<std::size_t>(k)];
                for (std::int64_t chunk = 0; chunk < c.chunks; ++chunk) {
                    if (chunk != 0) j_.raw(",");
                    const std::int64_t first = p_.chunk_accessor(k, c, chunk);
                    primitive(first, first + 2, p_.cone_material);
                }
                j_.raw("]}");
            }
        }
        j_.raw("]");
    }

    void materials() {
        j_.raw("[");
        for (std::size_t i = 0; i < p_.materials.size(); ++i) {
            if (i != 0) j_.raw(",");
            j_.raw("{\"name\":");
            j_.string(p_.materials[i]);
            // A neutral grey dielectric, to be re-coloured by name.
            j_.raw(",\"pbrMetallicRoughness\":{\"baseColorFactor\":[0.8,0.8,0.8,1],\"metallicFactor\":0,"
                   "\"roughnessFactor\":0.5}}");
        }
        j_.raw("]");
    }

    void accessor(int view, std::uint64_t offset, int type, std::uint64_t count, const char* shape,
                  const float* min, const float* max, bool& comma) {
        if (comma) j_.raw(",");
        comma = true;
        j_.raw("{\"bufferView\":");
        j_.number(view);
        if (offset != 0) {
            j_.raw(",\"byteOffset\":");
            j_.number(offset);
        }
        j_.raw(",\"componentType\":");
        j_.number(type);
        j_.raw(",\"count\":");
        j_.number(count);
        j_.raw(",\"type\":\"");
        j_.raw(shape);
        j_.raw("\"");
        if (min != nullptr) {
            j_.raw(",\"min\":");
            floats(min);
            j_.raw(",\"max\":");
            floats(max);
        }
        j_.raw("}");
    }

    void accessors() {
        bool comma = false;
        j_.raw("[");
        if (p_.spheres) {
            accessor(p_.view_sphere_vertices, 0, float_type, p_.sphere_vertices, "VEC3", sphere_.min, sphere_.max,
                     comma);
            accessor(p_.view_sphere_vertices, 12, float_type, p_.sphere_vertices, "VEC3", nullptr, nullptr, comma);
            accessor(p_.view_sphere_indices, 0, u16_type, p_.sphere_indices, "SCALAR", nullptr, nullptr, comma);
        }
        const std::uint64_t link_bytes = p_.cone_vertices_per_link() * 24;
        for (std::int64_t k = 0; k < p_.clusters; ++k) {
            const ClusterStats& c = c_[static_cast<std::size_t>(k)];
            const auto dots = static_cast<std::uint64_t>(c.dots);
            if (p_.instanced) {
                const std::uint64_t at = static_cast<std::uint64_t>(p_.dot_start[static_cast<std::size_t>(k)]) * 24;
                accessor(p_.view_instances, at, float_type, dots, "VEC3", nullptr, nullptr, comma);
                accessor(p_.view_instances, at + 12, float_type, dots, "VEC3", nullptr, nullptr, comma);
            }
            for (std::int64_t i = c.first_chunk; i < c.first_chunk + c.chunks; ++i) {
                const ConeChunk& chunk = chunks_[static_cast<std::size_t>(i)];
                const auto links = static_cast<std::uint64_t>(chunk.links);
                const std::uint64_t at =
                    static_cast<std::uint64_t>(p_.chunk_links[static_cast<std::size_t>(i)]) * link_bytes;
                const std::uint64_t vertices = links * p_.cone_vertices_per_link();
                accessor(p_.view_cone_vertices, at, float_type, vertices, "VEC3", chunk.min, chunk.max, comma);
                accessor(p_.view_cone_vertices, at + 12, float_type, vertices, "VEC3", nullptr, nullptr, comma);
                // Every chunk's links are numbered from 0: one index run serves all.
                accessor(p_.view_cone_indices, 0, u16_type, links * p_.cone_indices_per_link(), "SCALAR", nullptr,
                         nullptr, comma);
            }
        }
        j_.raw("]");
    }

    void view(std::uint64_t offset, std::uint64_t length, int stride, int target, bool& comma) {
        if (comma) j_.raw(",");
        comma = true;
        j_.raw("{\"buffer\":0,\"byteOffset\":");
        j_.number(offset);
        j_.raw(",\"byteLength\":");
        j_.number(length);
        if (stride != 0) {
            j_.raw(",\"byteStride\":");
            j_.number(stride);
        }
        if (target != 0) {
            j_.raw(",\"target\":");
            j_.number(target);
        }
        j_.raw("}");
    }

    void buffer_views() {
        bool comma = false;
        j_.raw("[");
        if (p_.spheres) {
            view(p_.sphere_vertex_offset, p_.sphere_vertices * 24, 24, vertex_target, comma);
            view(p_.sphere_index_offset, p_.sphere_indices * 2, 0, index_target, comma);
        }
        if (p_.instanced) {
            view(p_.instance_offset, static_cast<std::uint64_t>(p_.total_dots) * 24, 24, 0, comma);
        }
        if (p_.cones) {
            view(p_.cone_vertex_offset,
                 static_cast<std::uint64_t>(p_.total_links) * p_.cone_vertices_per_link() * 24, 24, vertex_target,
                 comma);
            view(p_.cone_index_offset, static_cast<std::uint64_t>(p_.most_links) * p_.cone_indices_per_link() * 2,
                 0, index_target, comma);
        }
        j_.raw("]");
    }

    JsonText& j_;
    const GlbSettings& s_;
    const GlbHeader& h_;
    const GlbPlan& p_;
    const std::vector<ClusterStats>& c_;
    const std::vector<ConeChunk>& chunks_;
    const UnitSphere& sphere_;
    DotStream& source_;
    std::uint64_t dot_nodes_size_;
};

}  // namespace

void write_glb_document(JsonText& json, const GlbSettings& settings, const GlbHeader& header,
                        const GlbPlan& plan, const std::vector<ClusterStats>& clusters,
                        const std::vector<ConeChunk>& chunks, const UnitSphere& sphere, DotStream& source,
                        std::uint64_t dot_nodes_size) {
    Document(json, settings, header, plan, clusters, chunks, sphere, source, dot_nodes_size).write();
}

std::size_t dot_node_text(const DotRecord& d, char* out) {
    char* p = out;
    const auto put = [&p](std::string_view text) {
        std::memcpy(p, text.data(), text.size());
        p += text.size();
    };
    // Shortest text that reads back as the same double: 24 characters at most.
    const auto number = [&p](double v) { p = shortest_chars(p, p + 32, v).ptr; };
    put(",{\"mesh\":0,\"translation\":[");
    number(d.x);
    *p++ = ',';
    number(d.y);
    *p++ = ',';
    number(d.z);
    put("],\"scale\":[");
    char* const radius = p;
    number(d.r);
    const std::size_t radius_size = static_cast<std::size_t>(p - radius);
    for (int k = 0; k < 2; ++k) {
        *p++ = ',';
        std::memcpy(p, radius, radius_size);
        p += radius_size;
    }
    put("]}");
    return static_cast<std::size_t>(p - out);
}

}  // namespace vorn
