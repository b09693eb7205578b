// Whole conversions in-process, in chunks and in file order: the same
// bytes to the output up to any failure, the same failure, the same calls
// on the screen, for every layout and input the chunks may take.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "chunk_fixture.h"
#include "support/dot_chains.h"

namespace vorn {
namespace {

using testing::Conversion;
using testing::convert_with;

using Words = std::vector<std::string>;

const std::vector<Words> every_layout = {
    {},         {"g"},        {"m"},        {"c"},   {"so"},   {"co"},           {"b"},
    {"m", "b"}, {"m", "g"},   {"g", "b", "f", "10"}, {"v"},    {"v", "m"},       {"p"},
    {"p", "m", "b"},          {"sv", "cv"}, {"qs", "qc"},      {"b", "bs", "bv"}, {"d", "3"},
    {"vxa"},    {"sc"},       {"glb"},
};

// For the larger files: one of each kind of walk through the clusters.
const std::vector<Words> some_layouts = {{}, {"g"}, {"c"}, {"m", "b"}, {"v", "m"}, {"p"}};

// The layouts the crew walks in pieces, beside the batches (b, m).
const std::vector<Words> wide_layouts = {{}, {"p"}, {"v", "c", "n", "Thing"}, {"so"}, {"p", "co"},
                                         {"v", "g"}, {"b"}, {"m"}};

enum class Taken { always, never, maybe };

struct ConversionCase {
    const char* name;
    std::string dots;
    Taken taken;
    std::vector<std::uint64_t> chunk_sizes;
    const std::vector<Words>* layouts = &every_layout;
};

void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }

// Dots in a row; see dot_chain.
std::string chain(int count, int break_every = 0, int repeat = -1) {
    return testing::dot_chain(count, break_every, repeat, true);
}

const std::vector<ConversionCase>& cases() {
    static const std::vector<ConversionCase> all = {
        {"clusters", chain(40, 6), Taken::always, {1, 9}},
        {"assignments_at_the_top",
         "R = 0.5\nY = -0\n\n" + [] {
             std::string dots;
             for (int i = 0; i < 30; ++i) dots += std::to_string(i) + ", Y, 0, R\n" + (i % 5 == 4 ? "\n" : "");
             return dots;
         }(),
         Taken::always, {1, 9}},
        {"common_values", "1 2 3 1\n1 2 3 1\n\n4 2 3 1\n5 2 3 1\n\n6 2 3 1\n7 2 3 1\n", Taken::always, {1, 5}},
        // Past the first batches of spheres and links.
        {"degenerate_link_deep", chain(3000, 0, 2600), Taken::always, {256, 997}, &some_layouts},
        {"degenerate_link_deep_in_clusters", chain(3000, 50, 2213), Taken::always, {256, 997}, &some_layouts},
        {"degenerate_link_in_a_small_file", chain(30, 4, 18), Taken::always, {1, 7}},
        // The layout's own number fails: bounds too large to write.
        {"bounds_too_large", chain(30, 5) + "\n1e308 0 0 5e307\n1.1e308 0 0 5e307\n\n" + chain(30, 5), Taken::always,
         {1, 16}},
        // Values that change as the file goes on: the writer pass in order.
        {"counter", "C = 0\n" + [] {
             std::string dots;
             for (int i = 0; i < 20; ++i) dots += "C = C + 1\n" + std::to_string(i) + ", C, 0, 1\n";
             return dots;
         }(),
         Taken::maybe, {1, 16}},
        // Done on every read: the survey stores 1, the writer pass 2, and
        // the radius is 0 there.
        {"radius_zero_on_the_writer_pass", chain(20) + "C = C + 1\n100, 1, 1, 2 - C\n" + chain(20), Taken::maybe,
         {1, 16}},
        {"bad_line_late", chain(40) + "1 1 1\n" + chain(5), Taken::never, {1, 16}},
        // Loose readings all through the file, and a variable read before
        // its first assignment, which stores the value it had, 0: the
        // warnings of the survey in order, whatever chunks read which line
        // when.
        {"loose_readings", [] {
             std::string dots;
             for (int i = 0; i < 60; ++i) {
                 const std::string x = std::to_string(i);
                 if (i == 41) dots += "Q = 0\n";
                 if (i % 7 == 3) dots += x + "x 0 0 1\n";
                 else if (i % 11 == 5) dots += x + ", Q, 0, 1\n";
                 else if (i % 13 == 8) dots += x + " 1 0 1 extra\n";
                 else dots += x + " 0 0 1\n";
                 if (i % 9 == 8) dots += "\n";
             }
             return dots;
         }(),
         Taken::always, {1, 16, 97}},
        // Warnings of the lines before a failure, from the survey in order.
        {"loose_then_bad_line", chain(20) + "5x 5 5 1\n" + chain(10) + "1 1 1\n" + chain(5), Taken::never, {1, 16}},
        // Under m, for the survey in order to report.
        {"lone_dot", chain(10, 2) + "\n50 50 50 1\n\n" + chain(10, 2), Taken::maybe, {1, 16}},
        // Short lines in chunks of the usual size: a chunk's scene outgrows
        // the room its walk has, and goes out in parts.
        {"scene_past_a_chunks_room",
         [] {
             std::string dots;
             for (int i = 0; i < 70000; ++i) {
                 dots += std::to_string(i % 1000) + " " + std::to_string(i / 1000) + " 0 1\n";
                 if (i % 5000 == 4999) dots += "\n";
             }
             return dots;
         }(),
         Taken::always, {std::uint64_t{256} << 10}, &wide_layouts},
    };
    return all;
}

class ChunkedConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ChunkedConversion, GivesWhatTheRunInFileOrderGives) {
    const ConversionCase& c = GetParam();
    for (const Words& words : *c.layouts) {
        const Conversion want = convert_with(c.dots, words, 0, 0);
        testing::expect_totals_kept(want, std::find(words.begin(), words.end(), "glb") != words.end());
        for (const std::uint64_t chunk_bytes : c.chunk_sizes) {
            for (const int threads : {2, 5}) {
                SCOPED_TRACE(::testing::PrintToString(words) + " cut every " + std::to_string(chunk_bytes) +
                             ", threads " + std::to_string(threads));
                const Conversion got = convert_with(c.dots, words, threads, chunk_bytes);
                // Under m a file of one cluster is for the survey in order.
                const bool multi = std::find(words.begin(), words.end(), "m") != words.end();
                if (c.taken == Taken::always && !multi) {
                    EXPECT_FALSE(got.declined);
                }
                if (c.taken == Taken::never) {
                    EXPECT_TRUE(got.declined);
                }
                testing::expect_same_conversion(got, want);
            }
        }
    }
}

// The survey tells the screen the share of the file it has read: every
// few thousand lines in file order, each chunk's as it finishes over
// chunks, the whole at the end.
TEST(SurveyShare, GrowsToTheWholeFile) {
    const std::string dots = chain(10000);
    const Conversion in_order = convert_with(dots, {}, 0, 0);
    ASSERT_EQ(in_order.shares.size(), 2u);
    EXPECT_EQ(in_order.shares[0].second, dots.size());
    EXPECT_LT(in_order.shares[0].first, in_order.shares[1].first);
    const Conversion chunked = convert_with(dots, {}, 5, 4096);
    ASSERT_FALSE(chunked.declined);
    ASSERT_GE(chunked.shares.size(), 2u);
    EXPECT_EQ(chunked.shares.back(), std::make_pair(std::uint64_t{dots.size()}, std::uint64_t{dots.size()}));
}

INSTANTIATE_TEST_SUITE_P(Inputs, ChunkedConversion, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<ConversionCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace vorn
