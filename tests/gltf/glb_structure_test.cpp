#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "glb_check.h"

namespace vorn::testing {
namespace {

// mixed_dots: a cluster of 4 dots, then one of 3.
constexpr std::int64_t cluster_dots[] = {4, 3};
constexpr std::int64_t ring = 2 * 24;  // cone vertices a link at the default detail

const Json& node(const GlbFile& f, std::int64_t i) { return f.json["nodes"][static_cast<std::size_t>(i)]; }

std::int64_t vertex_count(const GlbFile& f, const Json& mesh) {
    std::int64_t n = 0;
    for (const Json& p : mesh["primitives"].items) {
        n += f.json["accessors"][static_cast<std::size_t>(p["attributes"]["POSITION"].integer())]["count"].integer();
    }
    return n;
}

std::int64_t cone_vertices_of(const GlbFile& f, const Json& n) {
    return vertex_count(f, f.json["meshes"][static_cast<std::size_t>(n["mesh"].integer())]);
}

// The dots a node places: its children that carry the shared sphere, read
// back from their translation and scale.
std::vector<std::vector<double>> placed_spheres(const GlbFile& f, const Json& parent) {
    std::vector<std::vector<double>> out;
    for (const Json& c : parent["children"].items) {
        const Json& child = node(f, c.integer());
        EXPECT_EQ(child["mesh"].integer(), 0);
        out.push_back({child["translation"][0].number, child["translation"][1].number,
                       child["translation"][2].number, child["scale"][0].number});
        EXPECT_EQ(child["scale"][1].number, child["scale"][0].number);
        EXPECT_EQ(child["scale"][2].number, child["scale"][0].number);
    }
    return out;
}

// The dots of mixed_dots in glTF's right-handed frame: z turned around.
const std::vector<std::vector<double>> all_dots = {{0, 0, 0, 1},    {3, 0, 0, 0.5},  {3, 2, 0, 0.5}, {3, 2.2, 0, 2},
                                                   {5, 5, -5, 0.3}, {6, 5, -5, 0.3}, {6, 6, -5, 1}};

TEST(GlbStructure, OneObjectCarriesTheConesAndANodePerDot) {
    const GlbFile f = convert_glb(mixed_dots, {});
    ASSERT_EQ(f.problem, "");
    EXPECT_EQ(f.json["scenes"][0]["nodes"][0].integer(), 0);
    const Json& root = node(f, 0);
    EXPECT_EQ(root["name"].text, "Your_Thing");
    EXPECT_EQ(placed_spheres(f, root), all_dots);
    // Without m the chain runs on across the blank line: 6 links.
    EXPECT_EQ(cone_vertices_of(f, root), 6 * ring);
    EXPECT_FALSE(f.json.has("materials"));
    EXPECT_FALSE(f.json.has("extensionsUsed"));
}

TEST(GlbStructure, ConnectEndsAddsTheClosingLink) {
    const GlbFile f = convert_glb(mixed_dots, {"c", "n", "Loop"});
    ASSERT_EQ(f.problem, "");
    EXPECT_EQ(node(f, 0)["name"].text, "Loop");
    EXPECT_EQ(cone_vertices_of(f, node(f, 0)), 7 * ring);
}

TEST(GlbStructure, MultiGivesANodePerClusterWithItsOwnChain) {
    const GlbFile f = convert_glb(mixed_dots, {"m"});
    ASSERT_EQ(f.problem, "");
    const Json& root = node(f, 0);
    ASSERT_EQ(root["children"].size(), 2u);
    std::size_t first = 0;
    for (std::size_t k = 0; k < 2; ++k) {
        const Json& cluster = node(f, root["children"][k].integer());
        EXPECT_EQ(cluster["name"].text, "Cluster " + std::to_string(k + 1));
        const auto spheres = placed_spheres(f, cluster);
        EXPECT_EQ(spheres, std::vector<std::vector<double>>(all_dots.begin() + static_cast<long>(first),
                                                            all_dots.begin() + static_cast<long>(first) +
                                                                cluster_dots[k]));
        EXPECT_EQ(cone_vertices_of(f, cluster), (cluster_dots[k] - 1) * ring);
        first += static_cast<std::size_t>(cluster_dots[k]);
    }
}

TEST(GlbStructure, GroupedPutsSpheresAndConesInNodesOfTheirOwn) {
    for (const bool multi : {false, true}) {
        const GlbFile f = convert_glb(mixed_dots, multi ? std::vector<std::string>{"g", "m"}
                                                        : std::vector<std::string>{"g"});
        ASSERT_EQ(f.problem, "");
        std::vector<std::int64_t> groups;
        if (multi) {
            for (const Json& c : node(f, 0)["children"].items) groups.push_back(c.integer());
        } else {
            groups.push_back(0);
        }
        std::int64_t spheres = 0;
        std::int64_t cone_vertices = 0;
        for (std::int64_t g : groups) {
            const Json& group = node(f, g);
            EXPECT_FALSE(group.has("mesh"));
            ASSERT_EQ(group["children"].size(), 2u);
            const Json& s = node(f, group["children"][0].integer());
            const Json& c = node(f, group["children"][1].integer());
            EXPECT_EQ(s["name"].text, "Spheres");
            EXPECT_EQ(c["name"].text, "Cones");
            spheres += static_cast<std::int64_t>(placed_spheres(f, s).size());
            cone_vertices += cone_vertices_of(f, c);
        }
        EXPECT_EQ(spheres, 7);
        EXPECT_EQ(cone_vertices, (multi ? 5 : 6) * ring);
    }
}

TEST(GlbStructure, InstancingPlacesEverySphereFromOneNode) {
    const GlbFile f = convert_glb(mixed_dots, {"gi"});
    ASSERT_EQ(f.problem, "");
    EXPECT_EQ(f.json["extensionsUsed"][0].text, "EXT_mesh_gpu_instancing");
    EXPECT_EQ(f.json["extensionsRequired"][0].text, "EXT_mesh_gpu_instancing");
    const Json& root = node(f, 0);
    ASSERT_EQ(root["children"].size(), 1u);
    const Json& spheres = node(f, root["children"][0].integer());
    EXPECT_EQ(spheres["mesh"].integer(), 0);
    const Json& attributes = spheres["extensions"]["EXT_mesh_gpu_instancing"]["attributes"];
    const auto t = static_cast<std::size_t>(attributes["TRANSLATION"].integer());
    const auto s = static_cast<std::size_t>(attributes["SCALE"].integer());
    ASSERT_EQ(f.json["accessors"][t]["count"].integer(), 7);
    for (std::size_t i = 0; i < all_dots.size(); ++i) {
        const std::vector<double> at = accessor_element(f, t, i);
        const std::vector<double> scale = accessor_element(f, s, i);
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(at[k], static_cast<float>(all_dots[i][k])) << i;
            EXPECT_EQ(scale[k], static_cast<float>(all_dots[i][3])) << i;
        }
    }
    EXPECT_EQ(f.json["nodes"].size(), 2u);
}

TEST(GlbStructure, OneKindOnly) {
    const GlbFile spheres = convert_glb(mixed_dots, {"so"});
    ASSERT_EQ(spheres.problem, "");
    EXPECT_EQ(spheres.json["meshes"].size(), 1u);
    EXPECT_FALSE(node(spheres, 0).has("mesh"));
    EXPECT_EQ(placed_spheres(spheres, node(spheres, 0)), all_dots);

    const GlbFile cones = convert_glb(mixed_dots, {"co"});
    ASSERT_EQ(cones.problem, "");
    EXPECT_EQ(cones.json["meshes"].size(), 1u);
    EXPECT_FALSE(node(cones, 0).has("children"));
    // Without spheres each cone is closed by two end discs: twice the vertices.
    EXPECT_EQ(cone_vertices_of(cones, node(cones, 0)), 6 * 2 * ring);
    EXPECT_EQ(cones.json["nodes"].size(), 1u);
}

struct MaterialCase {
    std::vector<std::string> words;
    std::vector<std::string> names;
    const char* sphere;  // material name of the spheres, "" for none
    const char* cone;
};

TEST(GlbStructure, TextureNamesBecomeNamedMaterials) {
    const MaterialCase cases[] = {
        {{"tu", "Gold"}, {"Gold"}, "Gold", "Gold"},
        {{"ts", "Red", "tc", "Blue"}, {"Red", "Blue"}, "Red", "Blue"},
        {{"tc", "Blue"}, {"Blue"}, "", "Blue"},
        {{"ts", "Same", "tc", "Same"}, {"Same"}, "Same", "Same"},
    };
    for (const MaterialCase& c : cases) {
        const GlbFile f = convert_glb(mixed_dots, c.words);
        ASSERT_EQ(f.problem, "") << c.words[0];
        std::vector<std::string> names;
        for (const Json& m : f.json["materials"].items) {
            names.push_back(m["name"].text);
            EXPECT_EQ(m["pbrMetallicRoughness"]["metallicFactor"].number, 0.0);
        }
        EXPECT_EQ(names, c.names) << c.words[0];
        const auto material_of = [&](std::size_t mesh) -> std::string {
            const Json& p = f.json["meshes"][mesh]["primitives"][0];
            return p.has("material") ? names.at(static_cast<std::size_t>(p["material"].integer())) : "";
        };
        EXPECT_EQ(material_of(0), c.sphere) << c.words[0];
        EXPECT_EQ(material_of(1), c.cone) << c.words[0];
    }
}

// Every cone in the file, in order, starts on the sphere of its first dot
// and ends on the sphere of its second: links follow the chain rules of
// each layout, across blank lines without m, within clusters with it.
TEST(GlbStructure, EachConeSitsOnTheSpheresItJoins) {
    using Link = std::pair<std::size_t, std::size_t>;
    struct Case {
        std::vector<std::string> words;
        std::vector<Link> links;
    };
    const Case cases[] = {
        {{}, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}}},
        {{"c"}, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 0}}},
        {{"m"}, {{0, 1}, {1, 2}, {2, 3}, {4, 5}, {5, 6}}},
        {{"co", "m"}, {{0, 1}, {1, 2}, {2, 3}, {4, 5}, {5, 6}}},
    };
    for (const Case& c : cases) {
        const GlbFile f = convert_glb(mixed_dots, c.words);
        ASSERT_EQ(f.problem, "");
        std::vector<std::size_t> positions;
        for (std::size_t m = 0; m < f.json["meshes"].size(); ++m) {
            if (f.json["meshes"][m]["name"].text == "Sphere") continue;
            for (const Json& p : f.json["meshes"][m]["primitives"].items) {
                positions.push_back(static_cast<std::size_t>(p["attributes"]["POSITION"].integer()));
            }
        }
        std::size_t link = 0;
        std::uint64_t in_chunk = 0;
        std::size_t chunk = 0;
        const auto next_vertex = [&]() {
            while (in_chunk == static_cast<std::uint64_t>(f.json["accessors"][positions.at(chunk)]["count"].integer())) {
                ++chunk;
                in_chunk = 0;
            }
            return accessor_element(f, positions.at(chunk), in_chunk++);
        };
        // Without spheres the end discs follow the rings, on the same spheres.
        const int rings = c.words.empty() || c.words[0] != "co" ? 2 : 4;
        for (; link < c.links.size(); ++link) {
            for (int ring = 0; ring < rings; ++ring) {
                const std::vector<double>& dot = all_dots[ring % 2 == 0 ? c.links[link].first : c.links[link].second];
                for (int j = 0; j < 24; ++j) {
                    const std::vector<double> v = next_vertex();
                    const double d = std::sqrt((v[0] - dot[0]) * (v[0] - dot[0]) + (v[1] - dot[1]) * (v[1] - dot[1]) +
                                               (v[2] - dot[2]) * (v[2] - dot[2]));
                    ASSERT_NEAR(d, dot[3], 1e-5) << c.words.size() << " link " << link << " ring " << ring;
                }
            }
        }
        EXPECT_EQ(chunk + 1, positions.size());
    }
}

TEST(GlbStructure, DetailSetsTheSegmentsAround) {
    for (const int segments : {3, 8, 256}) {
        const GlbFile f = convert_glb(mixed_dots, {"gs" + std::to_string(segments)});
        ASSERT_EQ(f.problem, "");
        EXPECT_EQ(cone_vertices_of(f, node(f, 0)), 6 * 2 * segments);
        // The sphere: a seam column more than the segments, half as many bands plus one.
        const std::int64_t bands = std::max(2, segments / 2);
        EXPECT_EQ(vertex_count(f, f.json["meshes"][0]), (segments + 1) * (bands + 1));
    }
}

TEST(GlbStructure, HeaderMeasuresGoIntoTheAssetExtras) {
    const GlbFile f = convert_glb(mixed_dots, {"m", "n", "Named", "ts", "Red"});
    ASSERT_EQ(f.problem, "");
    const Json& x = f.json["asset"]["extras"];
    EXPECT_EQ(x["total_coordinates"].integer(), 7);
    EXPECT_EQ(x["source_file"].text, "in.vrn");
    EXPECT_EQ(x["destination_file"].text, "out.glb");
    EXPECT_EQ(x["item_name"].text, "Named");
    EXPECT_EQ(x["textures"]["spheres"].text, "Red");
    EXPECT_EQ(x["textures"]["general"].text, "None");
    // Extents reach every sphere's surface: x from 0 - 1 to 6 + 1, y from
    // -1 to 6 + 1, z from -2 (the enclosing sphere) to 6.
    const std::vector<double> min{x["extents"]["min"][0].number, x["extents"]["min"][1].number,
                                  x["extents"]["min"][2].number};
    const std::vector<double> max{x["extents"]["max"][0].number, x["extents"]["max"][1].number,
                                  x["extents"]["max"][2].number};
    EXPECT_EQ(min, (std::vector<double>{-1, -1, -2}));
    EXPECT_EQ(max, (std::vector<double>{7, 7, 6}));
    EXPECT_EQ(x["centre_translation"][0].number, -3.0);
    EXPECT_EQ(x["dimensions"][2].number, 8.0);
    EXPECT_EQ(x["normalization"]["all"].number, 0.25);
    EXPECT_EQ(x["options"]["unions_found"].integer(), 2);
    EXPECT_EQ(x["options"]["segments"].integer(), 24);
}

TEST(GlbStructure, NamesAreValidJsonWhateverTheirBytes) {
    const GlbFile f = convert_glb(mixed_dots, {"n", "Quote\"Back\\slash\x01\xff"});
    ASSERT_EQ(f.problem, "");
    EXPECT_EQ(node(f, 0)["name"].text, "Quote\"Back\\slash\x01\xEF\xBF\xBD");
}

}  // namespace
}  // namespace vorn::testing
