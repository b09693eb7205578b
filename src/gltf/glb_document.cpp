/*
 * Writes the whole JSON chunk of a binary glTF file, from the asset header to the cameras and
 * lights. Whatever depends only on the plan and the settings is written here, while the elements
 * that need a walk over the input come from DocumentWalks at fixed points inside the same arrays.
 * glTF elements refer to each other by array index, so the order of writing within each array has
 * to match the numbers the plan handed out. A flag `first` is passed along where either side may
 * write an array's first element.
 */
#include "gltf/glb_document.h"

#include "gltf/scene_extras.h"

namespace vorn {

namespace {

constexpr int index_target = 34963;

class Document {
public:
    // Only references are kept, so the document, its plan and the walks have to outlive this
    // object; write_glb_document() uses it within a single statement.
    Document(JsonText& json, const GlbDocument& d, DocumentWalks& walks)
        : json_(json), document_(d), plan_(d.plan), walks_(walks), parts_(d.plan, d.materials) {}

    void write() {
        json_.raw("{\"asset\":{\"version\":\"2.0\",\"generator\":\"VORN 3.0\"}");
        extensions();
        json_.raw(",\"scene\":0,\"scenes\":[{\"nodes\":[0");
        if (document_.viewpoint != nullptr) {
            json_.raw(",");
            // The viewpoint's three nodes stand beside node 0 in the scene, not under it, so the
            // root's translation does not move them.
            GlbJsonParts::range(json_, plan_.first_extra_node, plan_.first_extra_node + 3);
        }
        json_.raw("],\"extras\":");
        write_scene_extras(json_, document_.settings, document_.header);
        json_.raw("}],\"nodes\":[");
        nodes();
        json_.raw("],\"meshes\":[");
        meshes();
        json_.raw("],\"materials\":");
        write_materials(json_, document_.materials);
        json_.raw(",\"accessors\":[");
        accessors();
        json_.raw("],\"bufferViews\":[");
        views();
        // The single buffer has no uri, which in a binary glTF makes it the file's own binary
        // chunk.
        json_.raw("],\"buffers\":[{\"byteLength\":");
        json_.number(plan_.bin_size);
        json_.raw("}]");
        if (document_.viewpoint != nullptr) {
            json_.raw(",\"cameras\":");
            write_camera(json_, *document_.viewpoint);
            json_.raw(",\"extensions\":{\"KHR_lights_punctual\":");
            write_lights(json_);
            json_.raw("}");
        }
        json_.raw("}");
    }

private:
    void extensions() {
        const bool quantised = plan_.quantised;
        const bool instanced = plan_.spheres && plan_.layout == SphereLayout::instanced;
        const bool lights = document_.viewpoint != nullptr;
        // With nothing to declare both keys are left out, since glTF does not allow an empty array
        // here.
        if (!quantised && !instanced && !lights) return;
        // Each call starts its own `first`, so the commas come out right whichever names are
        // switched off.
        const auto list = [&](bool with_lights) {
            bool first = true;
            const auto name = [&](bool on, const char* text) {
                if (!on) return;
                if (!first) json_.raw(",");
                first = false;
                json_.raw(text);
            };
            json_.raw("[");
            name(quantised, "\"KHR_mesh_quantization\"");
            name(instanced, "\"EXT_mesh_gpu_instancing\"");
            name(with_lights && lights, "\"KHR_lights_punctual\"");
            json_.raw("]");
        };
        json_.raw(",\"extensionsUsed\":");
        list(true);
        // A reader without these would read the numbers or the spheres
        // wrong; one without lights loses only the lights.
        if (quantised || instanced) {
            json_.raw(",\"extensionsRequired\":");
            // Lights are dropped from this list, and the condition around it keeps a file with
            // lights alone from getting an empty one.
            list(false);
        }
    }

    // Array position is node number: the root is 0, then come the cluster or group nodes, then the
    // leaves, then the viewpoint's nodes. Moving one of these steps would make the children lists
    // and the scene's list point at the wrong nodes.
    void nodes() {
        const Point3& r = document_.root_origin;
        json_.raw("{\"name\":");
        json_.string(document_.settings.root_name);
        json_.raw(",\"translation\":[");
        json_.numbers(r.x, r.y, r.z);
        json_.raw("],\"children\":[");
        const GlbTotals& t = plan_.totals;
        if (plan_.per_cluster) {
            // Cluster numbers are asked for one by one because they need not be consecutive: with
            // grouping, each cluster node is followed by its two group nodes.
            for (std::int64_t k = 0; k < t.clusters; ++k) {
                if (k != 0) json_.raw(",");
                json_.number(plan_.cluster_node(k));
            }
        } else if (plan_.grouped) {
            // Nodes 1 and 2 are the Cones and Spheres groups that group_nodes() writes right after
            // the root.
            GlbJsonParts::range(json_, 1, 3);
        } else {
            GlbJsonParts::range(json_, plan_.first_leaf, plan_.first_leaf + t.sphere_leaves + t.cone_leaves);
        }
        json_.raw("]}");
        if (plan_.per_cluster) {
            walks_.cluster_nodes(json_);
        } else if (plan_.grouped) {
            parts_.group_nodes(json_, LeafRange{plan_.first_leaf, t.sphere_leaves, t.cone_leaves});
        }
        walks_.leaf_nodes(json_);
        if (document_.viewpoint != nullptr) write_viewpoint_nodes(json_, *document_.viewpoint);
    }

    void meshes() {
        bool first = true;
        // The shared sphere has to be mesh 0 with accessors 0, 1 and 2, because the leaves that
        // use it name mesh 0 outright. The pieces' own meshes follow it.
        if (plan_.unit_sphere()) {
            first = false;
            json_.raw("{\"name\":\"Sphere\",\"primitives\":[{\"attributes\":{\"POSITION\":0,\"NORMAL\":1},\"indices\":2");
            // A negative material number means none: the key is left out and glTF's default
            // material applies.
            if (document_.materials.sphere >= 0) {
                json_.raw(",\"material\":");
                json_.number(document_.materials.sphere);
            }
            json_.raw("}]}");
        }
        walks_.piece_meshes(json_, first);
    }

    void accessors() {
        bool first = true;
        if (plan_.unit_sphere()) {
            first = false;
            // Positions and normals are interleaved in one view: both accessors name it, and the
            // normals start position_bytes() into each vertex. The indices are 16-bit and have a
            // view of their own.
            const VertexLayout& u = plan_.unit_layout;
            const bool quantised = !u.float_positions;
            json_.raw("{\"bufferView\":");
            json_.number(plan_.view_unit_vertices);
            json_.raw(quantised ? ",\"componentType\":5122,\"normalized\":true" : ",\"componentType\":5126");
            json_.raw(",\"count\":");
            json_.number(plan_.sphere_vertices);
            json_.raw(",\"type\":\"VEC3\"");
            GlbJsonParts::position_bounds(json_, document_.unit_bounds, quantised);
            json_.raw("},{\"bufferView\":");
            json_.number(plan_.view_unit_vertices);
            json_.raw(",\"byteOffset\":");
            json_.number(u.position_bytes());
            json_.raw(u.normals == NormalForm::int8    ? ",\"componentType\":5120,\"normalized\":true"
                   : u.normals == NormalForm::int16 ? ",\"componentType\":5122,\"normalized\":true"
                                                    : ",\"componentType\":5126");
            json_.raw(",\"count\":");
            json_.number(plan_.sphere_vertices);
            json_.raw(",\"type\":\"VEC3\"},{\"bufferView\":");
            json_.number(plan_.view_unit_indices);
            json_.raw(",\"componentType\":5123,\"count\":");
            json_.number(plan_.sphere_indices);
            json_.raw(",\"type\":\"SCALAR\"}");
        }
        walks_.piece_accessors(json_, first);
    }

    // A stride of 0 leaves byteStride out, as index views need, since glTF allows it only on
    // vertex data.
    void view(std::uint64_t offset, std::uint64_t length, int stride, int target, bool& first) {
        if (!first) json_.raw(",");
        first = false;
        json_.raw("{\"buffer\":0,\"byteOffset\":");
        json_.number(offset);
        json_.raw(",\"byteLength\":");
        json_.number(length);
        if (stride != 0) {
            json_.raw(",\"byteStride\":");
            json_.number(stride);
        }
        json_.raw(",\"target\":");
        json_.number(target);
        json_.raw("}");
    }

    void views() {
        bool first = true;
        const GlbTotals& t = plan_.totals;
        if (plan_.unit_sphere()) {
            const VertexLayout& u = plan_.unit_layout;
            view(plan_.unit_vertex_offset, static_cast<std::uint64_t>(plan_.sphere_vertices * u.stride()), u.stride(),
                 34962, first);
            view(plan_.unit_index_offset, static_cast<std::uint64_t>(plan_.sphere_indices) * 2, 0, index_target, first);
        }
        // All pieces share one run of sphere indices, long enough for the piece with the most
        // spheres; a smaller piece uses only its front. With 60 indices a sphere and at most 1000
        // spheres a piece, the view holds 60000 indices, or 120000 bytes, and a piece of 10
        // spheres reads the first 600. The cones below work the same way.
        if (plan_.view_sphere_indices >= 0) {
            view(plan_.sphere_index_offset, static_cast<std::uint64_t>(t.most_spheres * plan_.sphere_indices) * 2, 0,
                 index_target, first);
        }
        if (plan_.view_cone_indices >= 0) {
            view(plan_.cone_index_offset, static_cast<std::uint64_t>(t.most_links * plan_.link_indices) * 2, 0,
                 index_target, first);
        }
        // No `first` is passed here: GlbJsonParts::views() opens each element with a comma, so at
        // least one view must already have been written above.
        walks_.piece_views(json_);
    }

    JsonText& json_;
    const GlbDocument& document_;
    const GlbPlan& plan_;
    DocumentWalks& walks_;
    GlbJsonParts parts_;
};

}  // namespace

void write_glb_document(JsonText& json, const GlbDocument& document, DocumentWalks& walks) {
    Document(json, document, walks).write();
}

}  // namespace vorn
