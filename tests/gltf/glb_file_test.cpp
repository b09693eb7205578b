#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "glb_check.h"
#include "support/run_helpers.h"

namespace vorn::testing {
namespace {

struct FileCase {
    const char* name;
    std::vector<std::string> words;
};

const FileCase file_cases[] = {
    {"single", {}},
    {"instanced", {"gi"}},
    {"multi", {"m"}},
    {"multi_grouped_instanced", {"m", "g", "gi"}},
    {"grouped", {"g"}},
    {"spheres_only", {"so"}},
    {"cones_only", {"co"}},
    {"cones_only_multi", {"co", "m"}},
    {"cones_only_connected", {"co", "c"}},
    {"coarse", {"gs", "3"}},
    {"fine_multi", {"gs256", "m"}},
    {"materials", {"ts", "Red", "tc", "Blue", "n", "Thing"}},
};

std::string helix_dots() { return read_file(std::string(VORN_SOURCE_DIR) + "/examples/helix.vrn"); }

class GlbFiles : public ::testing::TestWithParam<FileCase> {};

TEST_P(GlbFiles, ContainerAndDataAreConsistent) {
    for (const std::string& dots : {std::string(mixed_dots), helix_dots()}) {
        const GlbFile f = convert_glb(dots, GetParam().words);
        ASSERT_EQ(f.problem, "");
        EXPECT_EQ(f.json["asset"]["version"].text, "2.0");
        for (const std::string& p : check_glb_data(f)) ADD_FAILURE() << p;
    }
}

INSTANTIATE_TEST_SUITE_P(OptionSets, GlbFiles, ::testing::ValuesIn(file_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A cluster of more links than one 16-bit chunk holds is cut into several
// primitives; each is bounded by its own vertices, all share one index run.
TEST(GlbChunks, LongChainSpansSeveralBoundedPrimitives) {
    std::string dots;
    for (int i = 0; i < 3000; ++i) {
        dots += std::to_string(i) + " " + std::to_string(i % 7) + " 0 " + (i % 2 ? "0.4" : "0.6") + "\n";
    }
    const GlbFile f = convert_glb(dots, {});
    ASSERT_EQ(f.problem, "");
    const Json& prims = f.json["meshes"][1]["primitives"];
    ASSERT_EQ(prims.size(), 3u);  // 1365 links of 48 vertices a chunk
    std::int64_t vertices = 0;
    for (std::size_t p = 0; p < prims.size(); ++p) {
        vertices += f.json["accessors"][static_cast<std::size_t>(prims[p]["attributes"]["POSITION"].integer())]["count"]
                        .integer();
        EXPECT_FALSE(f.json["accessors"][static_cast<std::size_t>(prims[p]["indices"].integer())].has("byteOffset"))
            << "every chunk reads the index run from its start";
    }
    EXPECT_EQ(vertices, 2999 * 48);
    for (const std::string& p : check_glb_data(f)) ADD_FAILURE() << p;
}

// Capped cones take twice the vertices of open ones: a chunk holds half as
// many links, and still stays below the 16-bit restart value.
TEST(GlbChunks, CappedConesFillSmallerChunks) {
    std::string dots;
    for (int i = 0; i < 3000; ++i) {
        dots += std::to_string(i) + " " + std::to_string(i % 7) + " 0 " + (i % 2 ? "0.4" : "0.6") + "\n";
    }
    const GlbFile f = convert_glb(dots, {"co"});
    ASSERT_EQ(f.problem, "");
    const Json& prims = f.json["meshes"][0]["primitives"];
    ASSERT_EQ(prims.size(), 5u);  // 682 links of 96 vertices a chunk
    std::int64_t vertices = 0;
    for (std::size_t p = 0; p < prims.size(); ++p) {
        const std::int64_t count =
            f.json["accessors"][static_cast<std::size_t>(prims[p]["attributes"]["POSITION"].integer())]["count"]
                .integer();
        EXPECT_LT(count, 65535);
        vertices += count;
    }
    EXPECT_EQ(vertices, 2999 * 96);
    for (const std::string& p : check_glb_data(f)) ADD_FAILURE() << p;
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
// numbers, unit normals and exact bounds.
TEST(GlbFiles, ExtremeButValidDotsGiveAWellFormedFile) {
    const char* const cases[] = {
        "0 0 0 1\n1e-200 0 0 1\n",                       // centres too close to square their distance
        "0 0 0 1\n1e-200 0 0 2\n",                       // the same, one sphere inside the other
        "0 0 0 1\n1e-150 1e-150 0 1\n",
        "0 0 0 1e30\n1 0 0 1e-30\n",                     // radii 60 orders apart
        "0 0 0 1e-30\n1e30 0 0 1e-30\n",                 // threads across a huge space
        "0 0 0 1\n1 0 0 1.0000000000000002\n",           // radii a bit apart: a far apex
        "1e38 1e38 1e38 1e37\n-1e38 -1e38 -1e38 1e37\n",  // near the end of float range
        "0 0 0 1e-40\n1 0 0 1e-40\n",                    // radii among the subnormal floats
    };
    for (const char* dots : cases) {
        for (const std::vector<std::string>& words : {std::vector<std::string>{}, {"gi"}}) {
            const GlbFile f = convert_glb(dots, words);
            ASSERT_EQ(f.problem, "") << dots;
            for (const std::string& p : check_glb_data(f)) ADD_FAILURE() << dots << p;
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
