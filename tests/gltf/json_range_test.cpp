#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "gltf/glb_json_parts.h"
#include "gltf/piece_ring.h"

namespace vorn {
namespace {

// A list of consecutive integers, written as each number's own text joined
// by commas, and measured as long as it is written: across the carries
// (9 to 10, 999999 to 1000000), across many blocks of text, and empty.
TEST(JsonRange, ConsecutiveIntegersAsEachOnesText) {
    struct Case {
        std::int64_t from;
        std::int64_t to;
    };
    const Case cases[] = {{0, 1},      {0, 12},      {5, 5},          {7, 3},           {9, 11},
                          {95, 1005},  {1, 200000},  {999990, 1000011}, {4294967290, 4294967300}};
    for (const Case& c : cases) {
        std::string expected;
        for (std::int64_t i = c.from; i < c.to; ++i) {
            if (i != c.from) expected += ',';
            expected += std::to_string(i);
        }
        std::string text;
        StringSink sink(text);
        JsonText written(&sink);
        GlbJsonParts::range(written, c.from, c.to);
        JsonText measured(nullptr);
        GlbJsonParts::range(measured, c.from, c.to);
        EXPECT_TRUE(text == expected) << c.from << " to " << c.to << ": " << text.substr(0, 80);
        EXPECT_EQ(written.size(), expected.size()) << c.from << " to " << c.to;
        EXPECT_EQ(measured.size(), expected.size()) << c.from << " to " << c.to;
    }
}

}  // namespace
}  // namespace vorn
