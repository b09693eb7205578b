/*
 * Converts the same small input, mixed_dots, under different option words and checks the JSON of
 * the resulting glTF file: the node tree and its names, transforms, extensions, materials, scene
 * extras, camera, lights and string escaping. Each test first asserts that the file has no
 * problem, since the lookups after it index straight into the JSON. The helpers follow glTF's
 * integer references from the scene to its nodes. Expected positions are worked out by hand from
 * the extents of the input, in the file's frame with z turned around.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/colour_names.h"
#include "glb_check.h"
#include "glb_scene.h"

namespace vorn::testing {
namespace {

// glTF refers to nodes by their index in the top-level array. The reference returned points into
// f, which must outlive it.
const Json& node(const GlbFile& f, std::int64_t i) { return f.json["nodes"][static_cast<std::size_t>(i)]; }

// Keeps the order of the children array, so that comparing the result checks the order as well as
// the names.
std::vector<std::string> child_names(const GlbFile& f, const Json& parent) {
    std::vector<std::string> names;
    for (const Json& c : parent["children"].items) names.push_back(node(f, c.integer())["name"].text);
    return names;
}

std::vector<double> vec3(const Json& a) { return {a[0].number, a[1].number, a[2].number}; }

// The size is asserted first because the loop indexes both vectors by the length of one. A failed
// ASSERT leaves only this helper; the calling test carries on.
void expect_near(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-12) << k;
}

// The object's root is the first root of the scene. With a camera, the camera and the lights
// follow it as further roots.
const Json& root_of(const GlbFile& f) { return node(f, f.json["scenes"][0]["nodes"][0].integer()); }

// mixed_dots spans x -1 ... 7, y -1 ... 7, z -2 ... 6; the file has z turned around.
const std::vector<double> mixed_centre{3, 3, -2};

// Runs through the ways of dividing the object into nodes and checks that the root is the same in
// all of them, while its children differ.
TEST(GlbStructure, RootIsAPlainNodeAtTheCentreAboveEveryPart) {
    struct Case {
        std::vector<std::string> words;
        std::vector<std::string> children;  // of the root
    };
    const std::vector<std::string> dots{"Dot 1", "Dot 2", "Dot 3", "Dot 4", "Dot 5", "Dot 6", "Dot 7"};
    // The cones before the dots: Blender makes their objects far sooner.
    std::vector<std::string> dots_and_cones{"Cones 1"};
    // Seven dots make eight children here: the one piece of cones, then a node per dot.
    dots_and_cones.insert(dots_and_cones.end(), dots.begin(), dots.end());
    // The chain runs on across the blank line, all in one piece.
    const Case cases[] = {
        {{}, dots_and_cones},
        {{"gn"}, dots_and_cones},
        {{"gm"}, {"Part 1"}},
        {{"gi"}, {"Cones 1", "Spheres 1"}},
        {{"g"}, {"Cones", "Spheres"}},
        {{"m"}, {"Cluster 1", "Cluster 2"}},
        {{"so"}, dots},
        {{"so", "gm"}, {"Spheres 1"}},
        {{"co"}, {"Cones 1"}},
    };
    for (const Case& c : cases) {
        const GlbFile f = convert_glb(mixed_dots, c.words);
        ASSERT_EQ(f.problem, "") << c.words.size();
        const Json& root = root_of(f);
        EXPECT_EQ(root["name"].text, "Your_Thing");
        // The root only carries the name and the position; the geometry hangs below it.
        EXPECT_FALSE(root.has("mesh"));
        // The centre is the middle of the extents: (-1 + 7) / 2 = 3 for x and y, and (-6 + 2) / 2
        // = -2 for the turned z. These are exact in binary, so no tolerance is needed.
        EXPECT_EQ(vec3(root["translation"]), mixed_centre);
        // Cases that share their first word, such as the two with "so", get the same label in a
        // failure message.
        EXPECT_EQ(child_names(f, root), c.children) << (c.words.empty() ? "" : c.words[0]);
    }
}

// Follows one dot down through its cluster to show that the translations are relative to the
// parent and that the radius is carried by the node's scale.
TEST(GlbStructure, DotNodesAreNamedInFileOrderAndPlaceTheUnitSphere) {
    const GlbFile f = convert_glb(mixed_dots, {"gn", "m"});
    ASSERT_EQ(f.problem, "");
    // Cluster 2's spheres span (4.7, 4.7, -6) to (7, 7, -4): its dots are
    // placed from its centre.
    const Json& cluster = node(f, root_of(f)["children"][1].integer());
    EXPECT_EQ(cluster["name"].text, "Cluster 2");
    // The cluster's centre is (5.85, 5.85, -5); less the root's (3, 3, -2) that leaves (2.85,
    // 2.85, -3).
    expect_near(vec3(cluster["translation"]), {2.85, 2.85, -3});
    EXPECT_EQ(child_names(f, cluster), (std::vector<std::string>{"Cones 2", "Dot 5", "Dot 6", "Dot 7"}));
    // Child 0 is the cluster's cones, so the first dot is child 1.
    const Json& dot5 = node(f, cluster["children"][1].integer());
    // The dot draws mesh 0, the unit sphere, rather than a mesh of its own size.
    EXPECT_EQ(dot5["mesh"].integer(), 0);
    EXPECT_EQ(f.json["meshes"][0]["name"].text, "Sphere");
    // Dot 5 has its centre at (5, 5, -5), and 5 - 5.85 = -0.85. The subtraction rounds, hence the
    // tolerance, while the scale below is the radius itself and is compared exactly.
    expect_near(vec3(dot5["translation"]), {-0.85, -0.85, 0});
    EXPECT_EQ(vec3(dot5["scale"]), (std::vector<double>{0.3, 0.3, 0.3}));
}

// A cluster turns about its own centre: its node stands there, and a part
// that holds the whole cluster has its origin there too.
TEST(GlbStructure, ClustersAndTheirPartsStandAtTheirCentres) {
    const GlbFile f = convert_glb(mixed_dots, {"m", "gm"});
    ASSERT_EQ(f.problem, "");
    // Cluster 1's spheres span (-1, -1, -2) to (5, 4.2, 2), cluster 2's
    // (4.7, 4.7, -6) to (7, 7, -4); the root stands at (3, 3, -2).
    const std::vector<std::vector<double>> offsets{{-1, -1.4, 2}, {2.85, 2.85, -3}};
    const Json& root = root_of(f);
    // Asserted rather than expected, because the loop indexes two children.
    ASSERT_EQ(root["children"].size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        const Json& cluster = node(f, root["children"][k].integer());
        expect_near(vec3(cluster["translation"]), offsets[k]);
        ASSERT_EQ(cluster["children"].size(), 1u);
        const Json& part = node(f, cluster["children"][0].integer());
        // Parts are numbered across the whole file, not afresh within each cluster.
        EXPECT_EQ(part["name"].text, "Part " + std::to_string(k + 1));
        // The cluster's node already carries the whole offset, so the part adds none.
        EXPECT_EQ(vec3(part["translation"]), (std::vector<double>{0, 0, 0}));
    }
}

// The same pair of groups must appear under whatever holds the parts: the root alone, or each
// cluster when the clusters are kept apart.
TEST(GlbStructure, GroupsHoldSpheresAndConesApart) {
    for (const bool multi : {false, true}) {
        const GlbFile f = convert_glb(mixed_dots, multi ? std::vector<std::string>{"g", "m", "gm"}
                                                        : std::vector<std::string>{"g", "gm"});
        ASSERT_EQ(f.problem, "");
        // Pointers into f, which lives as long as this turn of the loop.
        std::vector<const Json*> holders;
        if (multi) {
            for (const Json& c : root_of(f)["children"].items) holders.push_back(&node(f, c.integer()));
        } else {
            holders.push_back(&root_of(f));
        }
        std::size_t sphere_nodes = 0, cone_nodes = 0;
        for (const Json* holder : holders) {
            // Fixes the order as well, which the two lookups below rely on: the cones at 0, the
            // spheres at 1.
            ASSERT_EQ(child_names(f, *holder), (std::vector<std::string>{"Cones", "Spheres"}));
            const Json& cones = node(f, (*holder)["children"][0].integer());
            const Json& spheres = node(f, (*holder)["children"][1].integer());
            // The group adds no offset of its own, so its children are placed relative to the
            // holder.
            EXPECT_FALSE(spheres.has("translation"));
            for (const std::string& name : child_names(f, spheres)) EXPECT_EQ(name.rfind("Spheres ", 0), 0u) << name;
            for (const std::string& name : child_names(f, cones)) EXPECT_EQ(name.rfind("Cones ", 0), 0u) << name;
            sphere_nodes += spheres["children"].size();
            cone_nodes += cones["children"].size();
        }
        // One piece per cluster: two when the clusters are kept apart, otherwise a single one.
        EXPECT_EQ(sphere_nodes, multi ? 2u : 1u);
        EXPECT_EQ(cone_nodes, multi ? 2u : 1u);
    }
}

// A glTF reader must refuse a file whose required extensions it does not know, while one that is
// merely used may be ignored. Quantised numbers and instances cannot be read without support, so
// they belong in both lists; lights appear only among those used.
TEST(GlbStructure, ExtensionsAreDeclaredAsUsed) {
    struct Case {
        std::vector<std::string> words;
        std::vector<std::string> used;
        std::vector<std::string> required;
    };
    const Case cases[] = {
        {{}, {"KHR_mesh_quantization"}, {"KHR_mesh_quantization"}},
        {{"gi"}, {"KHR_mesh_quantization", "EXT_mesh_gpu_instancing"}, {"KHR_mesh_quantization", "EXT_mesh_gpu_instancing"}},
        {{"gc"}, {"KHR_mesh_quantization", "KHR_lights_punctual"}, {"KHR_mesh_quantization"}},
        {{"gf", "gi"}, {"EXT_mesh_gpu_instancing"}, {"EXT_mesh_gpu_instancing"}},
        {{"gf"}, {}, {}},
    };
    for (const Case& c : cases) {
        const GlbFile f = convert_glb(mixed_dots, c.words);
        ASSERT_EQ(f.problem, "");
        // A missing key gives an empty list, so a case that expects none passes when the file
        // leaves the key out.
        const auto names = [&](const char* key) {
            std::vector<std::string> out;
            if (f.json.has(key)) for (const Json& e : f.json[key].items) out.push_back(e.text);
            return out;
        };
        EXPECT_EQ(names("extensionsUsed"), c.used) << c.words[0 % std::max<std::size_t>(1, c.words.size())];
        EXPECT_EQ(names("extensionsRequired"), c.required);
        // Without quantisation every number is a float.
        if (!c.words.empty() && c.words[0] == "gf") {
            for (const Json& a : f.json["accessors"].items) {
                const std::int64_t type = a["componentType"].integer();
                // In glTF 5126 is float and 5123 is unsigned short. The latter is let through for
                // the vertex indices, which glTF does not allow to be floats.
                EXPECT_TRUE(type == 5126 || type == 5123) << type;
            }
        }
    }
}

// The names and colours are in the order of the file's materials array, one colour per name.
struct MaterialCase {
    std::vector<std::string> words;
    std::vector<std::string> names;
    std::vector<std::vector<double>> colours;  // linear
    const char* sphere;                       // material of the sphere primitive, "" without one
    const char* cone;
};

// Spheres and cones are told apart in every file; a texture named as a
// common colour is that colour, metals metallic.
TEST(GlbStructure, MaterialsColourSpheresAndConesApart) {
    const std::vector<double> sphere_default{0.9, 0.45, 0.3}, cone_default{0.95, 0.78, 0.3};
    // Turns a named colour from sRGB into the linear values that glTF stores. The name must be a
    // known one, as the result of the lookup is dereferenced unchecked.
    const auto linear = [](const char* name) {
        const Rgb c = linear_from_srgb(find_named_colour(name)->srgb);
        return std::vector<double>{c.red, c.green, c.blue};
    };
    const MaterialCase cases[] = {
        {{"gm"}, {"Spheres", "Cones"}, {sphere_default, cone_default}, "Spheres", "Cones"},
        {{"gm", "ts", "Red", "tc", "Blue"}, {"Red", "Blue"}, {{1, 0, 0}, {0, 0, 1}}, "Red", "Blue"},
        {{"gm", "tc", "gold"}, {"Spheres", "gold"}, {sphere_default, linear("gold")}, "Spheres", "gold"},
        {{"gm", "tu", "Wood"}, {"Wood"}, {sphere_default}, "Wood", "Wood"},
        {{"gm", "ts", "Glass", "tc", "Stone"}, {"Glass", "Stone"}, {sphere_default, cone_default}, "Glass", "Stone"},
        {{"gm", "ts", "Same", "tc", "Same"}, {"Same"}, {sphere_default}, "Same", "Same"},
        {{"gm", "so", "ts", "Forest_Green"}, {"Forest_Green"}, {linear("forestgreen")}, "Forest_Green", ""},
    };
    for (const MaterialCase& c : cases) {
        // The last word tells the cases apart better than the first, which is "gm" in all of them.
        const std::string label = c.words.back();
        const GlbFile f = convert_glb(mixed_dots, c.words);
        ASSERT_EQ(f.problem, "") << label;
        std::vector<std::string> names;
        std::vector<std::vector<double>> colours;
        for (const Json& m : f.json["materials"].items) {
            names.push_back(m["name"].text);
            const Json& factor = m["pbrMetallicRoughness"]["baseColorFactor"];
            colours.push_back({factor[0].number, factor[1].number, factor[2].number});
            EXPECT_EQ(factor[3].number, 1.0);
            // The expected metalness follows from the material's name alone: 1 for a colour marked
            // as metal, 0 for other colours and for names that are none.
            const bool metal = find_named_colour(m["name"].text) != nullptr && find_named_colour(m["name"].text)->metal;
            EXPECT_EQ(m["pbrMetallicRoughness"]["metallicFactor"].number, metal ? 1.0 : 0.0) << m["name"].text;
        }
        EXPECT_EQ(names, c.names) << label;
        // Guards the indexing of both lists in the loop below.
        ASSERT_EQ(colours.size(), c.colours.size()) << label;
        for (std::size_t i = 0; i < colours.size(); ++i) {
            for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(colours[i][k], c.colours[i][k], 1e-12) << label;
        }
        // The first part's mesh holds spheres, then cones.
        const Json& prims = f.json["meshes"][0]["primitives"];
        // Goes from a primitive's material index to the name; at() throws if the index points past
        // the materials.
        const auto material_of = [&](std::size_t p) {
            return names.at(static_cast<std::size_t>(prims[p]["material"].integer()));
        };
        if (*c.sphere != '\0') {
            EXPECT_EQ(material_of(0), c.sphere) << label;
        }
        if (*c.cone != '\0') {
            // The cones are the last primitive rather than number 1, so the check does not depend
            // on how many come before.
            EXPECT_EQ(material_of(prims.size() - 1), c.cone) << label;
        }
    }
    // The shared sphere of a node per dot carries the spheres' material.
    const GlbFile nodes = convert_glb(mixed_dots, {"ts", "Red"});
    ASSERT_EQ(nodes.problem, "");
    EXPECT_EQ(nodes.json["meshes"][0]["name"].text, "Sphere");
    EXPECT_EQ(nodes.json["materials"][static_cast<std::size_t>(nodes.json["meshes"][0]["primitives"][0]["material"].integer())]["name"].text, "Red");
}

// The measures are checked in both frames, that of the input and that of the file, and must sit in
// the scene's extras, not in the asset's.
TEST(GlbStructure, HeaderMeasuresGoIntoTheSceneExtras) {
    const GlbFile f = convert_glb(mixed_dots, {"m", "n", "Named", "ts", "Red"});
    ASSERT_EQ(f.problem, "");
    EXPECT_FALSE(f.json["asset"].has("extras"));
    const Json& x = f.json["scenes"][0]["extras"];
    EXPECT_EQ(x["total_coordinates"].integer(), 7);
    EXPECT_EQ(x["source_file"].text, "in.vrn");
    EXPECT_EQ(x["destination_file"].text, "out.glb");
    EXPECT_EQ(x["item_name"].text, "Named");
    EXPECT_EQ(x["textures"]["spheres"].text, "Red");
    // Only the spheres were given a texture; an unset one is written as the text "None".
    EXPECT_EQ(x["textures"]["general"].text, "None");
    // The input's frame: x from 0 - 1 to 6 + 1, y from -1 to 6 + 1, z from
    // -2 (the enclosing sphere) to 6; the file's has z turned around.
    EXPECT_EQ(vec3(x["extents"]["min"]), (std::vector<double>{-1, -1, -2}));
    EXPECT_EQ(vec3(x["extents"]["max"]), (std::vector<double>{7, 7, 6}));
    // Turning z around swaps its ends as well: -2 to 6 becomes -6 to 2, so the new minimum is the
    // old maximum negated.
    EXPECT_EQ(vec3(x["extents_in_file"]["min"]), (std::vector<double>{-1, -1, -6}));
    EXPECT_EQ(vec3(x["extents_in_file"]["max"]), (std::vector<double>{7, 7, 2}));
    // The translation that would bring the centre to the origin, hence -3 for a centre at x = 3.
    EXPECT_EQ(x["centre_translation"][0].number, -3.0);
    // The depth along z: 6 - (-2) = 8.
    EXPECT_EQ(x["dimensions"][2].number, 8.0);
    EXPECT_EQ(x["normalization"]["all"].number, 0.25);
    EXPECT_EQ(x["options"]["unions_found"].integer(), 2);
    EXPECT_EQ(x["options"]["segments"].integer(), 24);
    EXPECT_EQ(x["options"]["sphere_layout"].text, "nodes");
}

// The camera looks at the centre of the extents from the front, right and
// above, with every corner in view; the lights shine onto the centre.
TEST(GlbStructure, CameraAndLightsFrameTheObject) {
    const GlbFile f = convert_glb(mixed_dots, {"gc"});
    ASSERT_EQ(f.problem, "");
    const Json& scene_nodes = f.json["scenes"][0]["nodes"];
    // The object, the camera and two lights, in that order; the indices below depend on it.
    ASSERT_EQ(scene_nodes.size(), 4u);
    const Json& camera = node(f, scene_nodes[1].integer());
    EXPECT_EQ(camera["camera"].integer(), 0);
    const Json& perspective = f.json["cameras"][0]["perspective"];
    const double yfov = perspective["yfov"].number, aspect = perspective["aspectRatio"].number;
    EXPECT_NEAR(aspect, 4.0 / 3.0, 1e-15);
    // Turn (0, 0, -1) by the camera's rotation: it must point at the centre.
    const auto turn = [](const Json& q, std::vector<double> v) {
        const double x = q[0].number, y = q[1].number, z = q[2].number, w = q[3].number;
        const double t[3] = {2 * (y * v[2] - z * v[1]), 2 * (z * v[0] - x * v[2]), 2 * (x * v[1] - y * v[0])};
        return std::vector<double>{v[0] + w * t[0] + (y * t[2] - z * t[1]), v[1] + w * t[1] + (z * t[0] - x * t[2]),
                                   v[2] + w * t[2] + (x * t[1] - y * t[0])};
    };
    const std::vector<double> eye = vec3(camera["translation"]);
    // A glTF camera looks along its own -z with +y up, so turning these two axes gives its view
    // direction and its upright.
    const std::vector<double> forward = turn(camera["rotation"], {0, 0, -1});
    const std::vector<double> up = turn(camera["rotation"], {0, 1, 0});
    std::vector<double> to_centre(3);
    double length = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        to_centre[k] = mixed_centre[k] - eye[k];
        length += to_centre[k] * to_centre[k];
    }
    length = std::sqrt(length);
    // Compares directions only; how far away the camera stands is settled by the corner checks
    // below.
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(forward[k], to_centre[k] / length, 1e-12);
    EXPECT_GT(up[1], 0.8);  // upright
    EXPECT_GT(eye[0], mixed_centre[0]);   // from the right
    EXPECT_GT(eye[1], mixed_centre[1]);   // above
    EXPECT_GT(eye[2], mixed_centre[2]);   // the front: +z in the file, -z in the input
    // Every corner of the extents inside the frustum.
    const std::vector<double> right = turn(camera["rotation"], {1, 0, 0});
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the counter choose the high or low end of x, y and z, in the file's
        // frame: corner 5 is (7, -1, 2).
        const double p[3] = {(corner & 1) != 0 ? 7.0 : -1.0, (corner & 2) != 0 ? 7.0 : -1.0, (corner & 4) != 0 ? 2.0 : -6.0};
        double d[3], depth = 0, across = 0, high = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            // Splits the way from the eye to the corner into its parts along the camera's three
            // axes.
            d[k] = p[k] - eye[k];
            depth += d[k] * forward[k];
            across += d[k] * right[k];
            high += d[k] * up[k];
        }
        // yfov is the full vertical angle, so at a given depth the view reaches depth * tan(yfov /
        // 2) up and down, and aspect times that sideways.
        EXPECT_LT(std::fabs(high) / depth, std::tan(yfov / 2)) << corner;
        EXPECT_LT(std::fabs(across) / depth, std::tan(yfov / 2) * aspect) << corner;
        // Also makes the two ratios above meaningful: a corner behind the eye would have a
        // negative depth, and a negative ratio passes them.
        EXPECT_GT(depth, perspective["znear"].number);
        EXPECT_LT(depth, perspective["zfar"].number);
    }
    const Json& lights = f.json["extensions"]["KHR_lights_punctual"]["lights"];
    ASSERT_EQ(lights.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(lights[i]["type"].text, "directional");
        // The lights are the scene's roots 2 and 3, after the object and the camera.
        const Json& light = node(f, scene_nodes[2 + i].integer());
        EXPECT_EQ(light["extensions"]["KHR_lights_punctual"]["light"].integer(), static_cast<std::int64_t>(i));
        // Directional lights shine along their node's -z, as cameras look.
        const std::vector<double> shine = turn(light["rotation"], {0, 0, -1});
        const std::vector<double> at = vec3(light["translation"]);
        double toward = 0, norm = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            toward += shine[k] * (mixed_centre[k] - at[k]);
            norm += (mixed_centre[k] - at[k]) * (mixed_centre[k] - at[k]);
        }
        // The dot product over the distance is the cosine of the angle between the light's
        // direction and the way to the centre; 1 means it points straight there.
        EXPECT_NEAR(toward / std::sqrt(norm), 1.0, 1e-12) << i;
    }
    EXPECT_GT(lights[0]["intensity"].number, lights[1]["intensity"].number);
}

// The name holds a quote, a backslash, a control character and a byte that is not valid UTF-8, and
// is compared after the JSON has been parsed again.
TEST(GlbStructure, NamesAreValidJsonWhateverTheirBytes) {
    const GlbFile f = convert_glb(mixed_dots, {"n", "Quote\"Back\\slash\x01\xff"});
    ASSERT_EQ(f.problem, "");
    // The first three come back unchanged. The stray byte 0xff comes back as U+FFFD, the
    // replacement character, whose UTF-8 form is EF BF BD.
    EXPECT_EQ(root_of(f)["name"].text, "Quote\"Back\\slash\x01\xEF\xBF\xBD");
}

}  // namespace
}  // namespace vorn::testing
