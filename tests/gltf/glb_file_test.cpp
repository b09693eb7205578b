#include <gtest/gtest.h>

#include <string>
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
