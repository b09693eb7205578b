#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "glb_check.h"
#include "glb_scene.h"
#include "support/run_helpers.h"

namespace vorn::testing {
namespace {

struct FileCase {
    const char* name;
    std::vector<std::string> words;
    int segments = 24;
    int sphere_segments = 24;
};

const FileCase file_cases[] = {
    {"default", {}},
    {"merged", {"gm"}},
    {"nodes", {"gn"}},
    {"instanced", {"gi"}},
    {"multi", {"m"}},
    {"multi_merged_grouped", {"m", "g", "gm"}},
    {"connected_merged", {"c", "gm"}},
    {"coarse_merged_spheres", {"gm", "gss", "5"}, 24, 5},
    {"floats_merged", {"gf", "gm"}},
    {"multi_nodes", {"m", "gn"}},
    {"multi_grouped_instanced", {"m", "g", "gi"}},
    {"grouped", {"g"}},
    {"grouped_nodes", {"g", "gn"}},
    {"spheres_only", {"so"}},
    {"spheres_only_instanced", {"so", "gi"}},
    {"cones_only", {"co"}},
    {"cones_only_multi", {"co", "m"}},
    {"cones_only_connected", {"co", "c"}},
    {"connected", {"c"}},
    {"coarse", {"gs", "3"}, 3, 3},
    {"coarse_spheres", {"gss", "5"}, 24, 5},
    {"fine_multi", {"gs256", "m"}, 256, 256},
    {"fine_nodes", {"gs", "100", "gn"}, 100, 100},
    {"floats", {"gf"}},
    {"floats_nodes", {"gf", "gn"}},
    {"floats_instanced_coarse", {"gf", "gi", "gs", "5"}, 5, 5},
    {"camera", {"gc", "ts", "Red", "tc", "Blue", "n", "Thing"}},
};

std::string helix_dots() { return read_file(std::string(VORN_SOURCE_DIR) + "/examples/helix.vrn"); }

class GlbFiles : public ::testing::TestWithParam<FileCase> {};

bool has(const std::vector<std::string>& words, const char* word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// Each layout holds every sphere and link of the chains, in file order,
// every vertex where a reader places it within 0.1% of its radius of the
// exact surface, sphere normals true to a fraction of a degree.
TEST_P(GlbFiles, ContainerDataAndSurfacesAreRight) {
    const FileCase& c = GetParam();
    for (const std::string& dots : {std::string(mixed_dots), helix_dots()}) {
        const GlbFile f = convert_glb(dots, c.words);
        ASSERT_EQ(f.problem, "");
        EXPECT_EQ(f.json["asset"]["version"].text, "2.0");
        for (const std::string& p : check_glb_data(f)) ADD_FAILURE() << p;
        const bool spheres = !has(c.words, "co"), cones = !has(c.words, "so");
        const SurfaceReport r = check_surfaces(f, read_chains(dots, has(c.words, "m"), has(c.words, "c")),
                                               c.sphere_segments, c.segments, spheres, cones);
        for (const std::string& p : r.problems) ADD_FAILURE() << p;
        EXPECT_LE(r.worst_sphere, 0.001);
        EXPECT_LE(r.worst_cone, 0.001);
        EXPECT_LE(r.worst_normal, 0.01);
    }
}

INSTANTIATE_TEST_SUITE_P(OptionSets, GlbFiles, ::testing::ValuesIn(file_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A dense chain far longer than one piece holds: every piece stays within
// 16-bit indices, each reads the one index run of its kind from its start,
// and together they hold every sphere and link.
TEST(GlbPieces, VertexLimitsCutLongChains) {
    std::string dots;
    for (int i = 0; i < 3000; ++i) {
        dots += std::to_string(i * 0.005) + " " + std::to_string((i % 7) * 0.01) + " 0 " + (i % 2 ? "0.4" : "0.6") + "\n";
    }
    struct Case {
        std::vector<std::string> words;
        std::int64_t per_link;
        std::int64_t per_sphere;  // in the pieces' own meshes
        std::size_t pieces;       // 246 spheres, 1365 links, 682 capped links at most
    };
    const Case cases[] = {{{"gm"}, 48, 266, 13}, {{}, 48, 0, 3}, {{"co"}, 96, 0, 5}};
    for (const Case& c : cases) {
        const GlbFile f = convert_glb(dots, c.words);
        ASSERT_EQ(f.problem, "");
        std::int64_t link_vertices = 0, sphere_vertices = 0;
        std::size_t pieces = 0;
        std::set<std::int64_t> index_views;
        for (const Json& mesh : f.json["meshes"].items) {
            if (mesh["name"].text == "Sphere") continue;
            ++pieces;
            for (std::size_t p = 0; p < mesh["primitives"].size(); ++p) {
                const Json& prim = mesh["primitives"][p];
                const Json& position = f.json["accessors"][static_cast<std::size_t>(prim["attributes"]["POSITION"].integer())];
                const Json& indices = f.json["accessors"][static_cast<std::size_t>(prim["indices"].integer())];
                EXPECT_LE(position["count"].integer(), 65535);
                EXPECT_FALSE(indices.has("byteOffset")) << "every piece reads its index run from its start";
                index_views.insert(indices["bufferView"].integer());
                const bool spheres = c.per_sphere > 0 && p == 0;
                (spheres ? sphere_vertices : link_vertices) += position["count"].integer();
            }
        }
        EXPECT_EQ(pieces, c.pieces);
        EXPECT_EQ(index_views.size(), c.per_sphere > 0 ? 2u : 1u);
        EXPECT_EQ(link_vertices, 2999 * c.per_link);
        EXPECT_EQ(sphere_vertices, 3000 * c.per_sphere);
        for (const std::string& p : check_glb_data(f)) ADD_FAILURE() << p;
    }
}

using Point = std::vector<double>;

// Without spheres every cone is a closed solid: within each link's vertices
// (rings, then end discs) every edge, matched by position, is crossed once
// each way by the triangles, and every triangle faces the way its first
// corner's normal does.
TEST(GlbCaps, ConesOnlyAreClosedAndFaceOutwards) {
    struct Case {
        std::vector<std::string> words;
        std::int64_t segments;
    };
    const Case cases[] = {{{"co"}, 24}, {{"co", "m"}, 24}, {{"co", "c", "gs3"}, 3}};
    for (const std::string& dots : {std::string(mixed_dots), helix_dots()}) {
        for (const Case& c : cases) {
            const GlbFile f = convert_glb(dots, c.words);
            ASSERT_EQ(f.problem, "") << c.words.size();
            std::int64_t links = 0;
            for (const Json& mesh : f.json["meshes"].items) {
                for (const Json& prim : mesh["primitives"].items) {
                    const auto position = static_cast<std::size_t>(prim["attributes"]["POSITION"].integer());
                    const auto normal = static_cast<std::size_t>(prim["attributes"]["NORMAL"].integer());
                    const auto index = static_cast<std::size_t>(prim["indices"].integer());
                    const std::int64_t per_link = 4 * c.segments;
                    const std::int64_t count = f.json["accessors"][position]["count"].integer();
                    ASSERT_EQ(count % per_link, 0);
                    links += count / per_link;
                    std::map<std::tuple<std::int64_t, Point, Point>, int> edges;
                    const std::int64_t corners = f.json["accessors"][index]["count"].integer();
                    for (std::int64_t t = 0; t < corners; t += 3) {
                        std::uint64_t at[3];
                        Point p[3];
                        for (int k = 0; k < 3; ++k) {
                            at[k] = static_cast<std::uint64_t>(
                                accessor_element(f, index, static_cast<std::uint64_t>(t + k))[0]);
                            p[k] = accessor_element(f, position, at[k]);
                        }
                        const std::int64_t link = static_cast<std::int64_t>(at[0]) / per_link;
                        ASSERT_EQ(static_cast<std::int64_t>(at[1]) / per_link, link);
                        ASSERT_EQ(static_cast<std::int64_t>(at[2]) / per_link, link);
                        const Point n = accessor_element(f, normal, at[0]);
                        const double u[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
                        const double w[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
                        const double face = (u[1] * w[2] - u[2] * w[1]) * n[0] + (u[2] * w[0] - u[0] * w[2]) * n[1] +
                                            (u[0] * w[1] - u[1] * w[0]) * n[2];
                        EXPECT_GT(face, 0.0) << "triangle " << t / 3 << " of link " << link << " faces inwards";
                        for (int k = 0; k < 3; ++k) ++edges[{link, p[k], p[(k + 1) % 3]}];
                    }
                    for (const auto& [edge, crossings] : edges) {
                        const auto& [link, from, to] = edge;
                        EXPECT_EQ(crossings, 1) << "link " << link << ": edge crossed twice the same way";
                        const auto back = edges.find({link, to, from});
                        EXPECT_TRUE(back != edges.end() && back->second == 1) << "link " << link << ": open edge";
                    }
                }
            }
            EXPECT_GT(links, 0);
        }
    }
}

// Where double arithmetic is at its edges the file still holds only finite
// numbers, unit normals and exact bounds, and its vertices stay on their
// spheres wherever a reader's doubles can tell them apart at all.
TEST(GlbFiles, ExtremeButValidDotsGiveAWellFormedFile) {
    struct Case {
        const char* dots;
        bool drawable;  // every sphere larger than a double's step at its centre
    };
    const Case cases[] = {
        {"0 0 0 1\n1e-200 0 0 1\n", true},                       // centres too close to square their distance
        {"0 0 0 1\n1e-200 0 0 2\n", true},                       // the same, one sphere inside the other
        {"0 0 0 1\n1e-150 1e-150 0 1\n", true},
        {"0 0 0 1e30\n1 0 0 1e-30\n", false},                    // radii 60 orders apart
        {"0 0 0 1e-30\n1e30 0 0 1e-30\n", false},                // threads across a huge space
        {"0 0 0 1\n1 0 0 1.0000000000000002\n", true},           // radii a bit apart: a far apex
        {"1e38 1e38 1e38 1e37\n-1e38 -1e38 -1e38 1e37\n", true},  // near the end of float range
        {"0 0 0 1e-40\n1 0 0 1e-40\n", false},                   // radii among the subnormal floats
        {"0 0 0 1\n-3 1e-9 2 1\n", true},                        // a link along -x
        {"1e6 2e6 -3e6 0.3\n1000100 2000000.5 -3000000 0.3\n", true},  // a thin link far out
    };
    for (const Case& c : cases) {
        for (const std::vector<std::string>& words : {std::vector<std::string>{}, {"gi"}, {"gn"}, {"gf"}}) {
            const std::string label = std::string(c.dots) + (words.empty() ? "" : words[0]);
            const GlbFile f = convert_glb(c.dots, words);
            ASSERT_EQ(f.problem, "") << label;
            for (const std::string& p : check_glb_data(f)) ADD_FAILURE() << label << p;
            const SurfaceReport r = check_surfaces(f, read_chains(c.dots, false, false), 24, 24, true, true);
            for (const std::string& p : r.problems) ADD_FAILURE() << label << p;
            if (!c.drawable) continue;
            EXPECT_LE(r.worst_sphere, 0.001) << label;
            EXPECT_LE(r.worst_cone, 0.001) << label;
        }
    }
}

// Raw bytes as the container defines them: little-endian header, JSON
// padded with spaces, the binary chunk with zeros.
TEST(GlbContainer, HeaderAndPaddingBytes) {
    // Names of different lengths move the JSON's end through all paddings.
    for (const char* name : {"A", "AB", "ABC", "ABCD"}) {
        const RunResult r = convert(mixed_dots, {"glb", "n", name});
        ASSERT_EQ(r.status, 0) << r.messages;
        const std::string& b = r.output;
        ASSERT_GE(b.size(), 28u);
        EXPECT_EQ(b.substr(0, 4), "glTF");
        EXPECT_EQ(b.substr(4, 4), std::string("\x02\0\0\0", 4));
        const auto u32 = [&](std::size_t at) {
            return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
                   static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
                   static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
                   static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
        };
        EXPECT_EQ(u32(8), b.size());
        const std::uint32_t json = u32(12);
        EXPECT_EQ(json % 4, 0u);
        EXPECT_EQ(b.substr(16, 4), "JSON");
        const std::size_t close = b.rfind('}', 20 + json);
        EXPECT_EQ(b.substr(close + 1, 20 + json - close - 1), std::string(20 + json - close - 1, ' '));
        EXPECT_EQ(b.substr(24 + json, 4), std::string("BIN\0", 4));
        EXPECT_EQ(28 + json + u32(20 + json), b.size());
        EXPECT_EQ(read_glb(b).problem, "");
    }
}

}  // namespace
}  // namespace vorn::testing

namespace vorn::testing {
namespace {

// Dots of radius 0.3 around (1e6, 2e6, -3e6): 32-bit floats there step by
// 0.0625 to 0.25, most of the radius; every vertex must still lie within
// 0.1% of its radius of its sphere, in every layout.
TEST(GlbFarOut, VerticesKeepTheirPlaceFarFromTheOrigin) {
    std::string dots;
    double x = 1e6, y = 2e6, z = -3e6, worst_float = 0.0;
    std::mt19937 random(9);
    std::uniform_real_distribution<double> step(-0.5, 0.5);
    char line[128];
    for (int i = 0; i < 1500; ++i) {
        if (i != 0 && i % 500 == 0) dots += "\n";
        std::snprintf(line, sizeof line, "%.4f %.4f %.4f 0.3\n", x, y, z);
        dots += line;
        // Where a plain float would put the top of the sphere as written.
        double at[3];
        std::sscanf(line, "%lf %lf %lf", &at[0], &at[1], &at[2]);
        for (const double c : at) {
            worst_float = std::max(worst_float, std::fabs(static_cast<double>(static_cast<float>(c + 0.3)) - (c + 0.3)) / 0.3);
        }
        x += step(random);
        y += step(random);
        z += step(random);
    }
    // The control: floats at these coordinates would be far off.
    EXPECT_GT(worst_float, 0.1);
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{}, {"gn"}, {"gi"}, {"gf"}, {"m"}, {"m", "g", "gs", "8"}, {"co"}}) {
        const std::string label = words.empty() ? "(default)" : words[0];
        const GlbFile f = convert_glb(dots, words);
        ASSERT_EQ(f.problem, "") << label;
        const bool multi = std::find(words.begin(), words.end(), "m") != words.end();
        const bool spheres = std::find(words.begin(), words.end(), "co") == words.end();
        const int segments = std::find(words.begin(), words.end(), "8") != words.end() ? 8 : 24;
        const SurfaceReport r = check_surfaces(f, read_chains(dots, multi, false), segments, segments, spheres, true);
        for (const std::string& p : r.problems) ADD_FAILURE() << label << ": " << p;
        EXPECT_LE(r.worst_sphere, 0.001) << label;
        EXPECT_LE(r.worst_cone, 0.001) << label;
        EXPECT_GT(r.links, 1000u) << label;
    }
}

}  // namespace
}  // namespace vorn::testing

namespace vorn::testing {
namespace {

// The passes after the first read the pieces it kept in TMPDIR; where no
// file can be kept there they read and cut the input again, and the file
// is the same, byte for byte.
TEST(GlbPasses, TheSameFileWithOrWithoutThePiecesKept) {
    TempDir dir;
    ChangeDir here(dir.path());
    write_file("in.vrn", read_file(std::string(VORN_SOURCE_DIR) + "/examples/helix.vrn") + "\n" + mixed_dots);
    const char* saved = std::getenv("TMPDIR");
    const std::string kept = saved != nullptr ? saved : "";
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{}, {"m", "g"}, {"gm", "m", "g"}, {"gi", "c"}, {"co", "m"}, {"gm", "gf"}}) {
        std::vector<std::string> all{"i", "in.vrn", "o", "out.glb", "qt", "glb"};
        all.insert(all.end(), words.begin(), words.end());
        ASSERT_EQ(run_words(all).status, 0);
        const std::string with_pieces = read_file("out.glb");
        ::setenv("TMPDIR", (dir.path() + "/no such folder").c_str(), 1);
        const RunResult r = run_words(all);
        if (saved != nullptr) {
            ::setenv("TMPDIR", kept.c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
        ASSERT_EQ(r.status, 0) << r.messages;
        EXPECT_TRUE(read_file("out.glb") == with_pieces) << (words.empty() ? "(default)" : words[0]);
    }
}

}  // namespace
}  // namespace vorn::testing
