#include "gltf/glb_document.h"

#include "gltf/scene_extras.h"

namespace vorn {

namespace {

constexpr int index_target = 34963;

class Document {
public:
    Document(JsonText& json, const GlbDocument& d, DocumentWalks& walks)
        : j_(json), d_(d), p_(d.plan), walks_(walks), parts_(d.plan, d.materials) {}

    void write() {
        j_.raw("{\"asset\":{\"version\":\"2.0\",\"generator\":\"VORN 3.0\"}");
        extensions();
        j_.raw(",\"scene\":0,\"scenes\":[{\"nodes\":[0");
        if (d_.viewpoint != nullptr) {
            j_.raw(",");
            GlbJsonParts::range(j_, p_.first_extra_node, p_.first_extra_node + 3);
        }
        j_.raw("],\"extras\":");
        write_scene_extras(j_, d_.settings, d_.header);
        j_.raw("}],\"nodes\":[");
        nodes();
        j_.raw("],\"meshes\":[");
        meshes();
        j_.raw("],\"materials\":");
        write_materials(j_, d_.materials);
        j_.raw(",\"accessors\":[");
        accessors();
        j_.raw("],\"bufferViews\":[");
        views();
        j_.raw("],\"buffers\":[{\"byteLength\":");
        j_.number(p_.bin_size);
        j_.raw("}]");
        if (d_.viewpoint != nullptr) {
            j_.raw(",\"cameras\":");
            write_camera(j_, *d_.viewpoint);
            j_.raw(",\"extensions\":{\"KHR_lights_punctual\":");
            write_lights(j_);
            j_.raw("}");
        }
        j_.raw("}");
    }

private:
    void extensions() {
        const bool quantised = p_.quantised;
        const bool instanced = p_.spheres && p_.layout == SphereLayout::instanced;
        const bool lights = d_.viewpoint != nullptr;
        if (!quantised && !instanced && !lights) return;
        const auto list = [&](bool with_lights) {
            bool first = true;
            const auto name = [&](bool on, const char* text) {
                if (!on) return;
                if (!first) j_.raw(",");
                first = false;
                j_.raw(text);
            };
            j_.raw("[");
            name(quantised, "\"KHR_mesh_quantization\"");
            name(instanced, "\"EXT_mesh_gpu_instancing\"");
            name(with_lights && lights, "\"KHR_lights_punctual\"");
            j_.raw("]");
        };
        j_.raw(",\"extensionsUsed\":");
        list(true);
        // A reader without these would read the numbers or the spheres
        // wrong; one without lights loses only the lights.
        if (quantised || instanced) {
            j_.raw(",\"extensionsRequired\":");
            list(false);
        }
    }

    void nodes() {
        const Point3& r = d_.root_origin;
        j_.raw("{\"name\":");
        j_.string(d_.settings.root_name);
        j_.raw(",\"translation\":[");
        j_.numbers(r.x, r.y, r.z);
        j_.raw("],\"children\":[");
        const GlbTotals& t = p_.totals;
        if (p_.per_cluster) {
            for (std::int64_t k = 0; k < t.clusters; ++k) {
                if (k != 0) j_.raw(",");
                j_.number(p_.cluster_node(k));
            }
        } else if (p_.grouped) {
            GlbJsonParts::range(j_, 1, 3);
        } else {
            GlbJsonParts::range(j_, p_.first_leaf, p_.first_leaf + t.sphere_leaves + t.cone_leaves);
        }
        j_.raw("]}");
        if (p_.per_cluster) {
            walks_.cluster_nodes(j_);
        } else if (p_.grouped) {
            parts_.group_nodes(j_, LeafRange{p_.first_leaf, t.sphere_leaves, t.cone_leaves});
        }
        walks_.leaf_nodes(j_);
        if (d_.viewpoint != nullptr) write_viewpoint_nodes(j_, *d_.viewpoint);
    }

    void meshes() {
        bool first = true;
        if (p_.unit_sphere()) {
            first = false;
            j_.raw("{\"name\":\"Sphere\",\"primitives\":[{\"attributes\":{\"POSITION\":0,\"NORMAL\":1},\"indices\":2");
            if (d_.materials.sphere >= 0) {
                j_.raw(",\"material\":");
                j_.number(d_.materials.sphere);
            }
            j_.raw("}]}");
        }
        walks_.piece_meshes(j_, first);
    }

    void accessors() {
        bool first = true;
        if (p_.unit_sphere()) {
            first = false;
            const VertexLayout& u = p_.unit_layout;
            const bool quantised = !u.float_positions;
            j_.raw("{\"bufferView\":");
            j_.number(p_.view_unit_vertices);
            j_.raw(quantised ? ",\"componentType\":5122,\"normalized\":true" : ",\"componentType\":5126");
            j_.raw(",\"count\":");
            j_.number(p_.sphere_vertices);
            j_.raw(",\"type\":\"VEC3\"");
            GlbJsonParts::position_bounds(j_, d_.unit_bounds, quantised);
            j_.raw("},{\"bufferView\":");
            j_.number(p_.view_unit_vertices);
            j_.raw(",\"byteOffset\":");
            j_.number(u.position_bytes());
            j_.raw(u.normals == NormalForm::int8    ? ",\"componentType\":5120,\"normalized\":true"
                   : u.normals == NormalForm::int16 ? ",\"componentType\":5122,\"normalized\":true"
                                                    : ",\"componentType\":5126");
            j_.raw(",\"count\":");
            j_.number(p_.sphere_vertices);
            j_.raw(",\"type\":\"VEC3\"},{\"bufferView\":");
            j_.number(p_.view_unit_indices);
            j_.raw(",\"componentType\":5123,\"count\":");
            j_.number(p_.sphere_indices);
            j_.raw(",\"type\":\"SCALAR\"}");
        }
        walks_.piece_accessors(j_, first);
    }

    void view(std::uint64_t offset, std::uint64_t length, int stride, int target, bool& first) {
        if (!first) j_.raw(",");
        first = false;
        j_.raw("{\"buffer\":0,\"byteOffset\":");
        j_.number(offset);
        j_.raw(",\"byteLength\":");
        j_.number(length);
        if (stride != 0) {
            j_.raw(",\"byteStride\":");
            j_.number(stride);
        }
        j_.raw(",\"target\":");
        j_.number(target);
        j_.raw("}");
    }

    void views() {
        bool first = true;
        const GlbTotals& t = p_.totals;
        if (p_.unit_sphere()) {
            const VertexLayout& u = p_.unit_layout;
            view(p_.unit_vertex_offset, static_cast<std::uint64_t>(p_.sphere_vertices * u.stride()), u.stride(),
                 34962, first);
            view(p_.unit_index_offset, static_cast<std::uint64_t>(p_.sphere_indices) * 2, 0, index_target, first);
        }
        if (p_.view_sphere_indices >= 0) {
            view(p_.sphere_index_offset, static_cast<std::uint64_t>(t.most_spheres * p_.sphere_indices) * 2, 0,
                 index_target, first);
        }
        if (p_.view_cone_indices >= 0) {
            view(p_.cone_index_offset, static_cast<std::uint64_t>(t.most_links * p_.link_indices) * 2, 0,
                 index_target, first);
        }
        walks_.piece_views(j_);
    }

    JsonText& j_;
    const GlbDocument& d_;
    const GlbPlan& p_;
    DocumentWalks& walks_;
    GlbJsonParts parts_;
};

}  // namespace

void write_glb_document(JsonText& json, const GlbDocument& document, DocumentWalks& walks) {
    Document(json, document, walks).write();
}

}  // namespace vorn
