/*
 * Runs the converter on small dot texts and checks its exit status, its messages and what it wrote
 * when the target is glb. Faults go through convert, whose result holds the raw status, messages
 * and output; successful files go through convert_glb or read_glb, whose problem text must be
 * empty before the parsed JSON is looked at. Messages are mostly compared whole, so wording, blank
 * lines and line ends are part of what is tested. Each run gets its own input and words, so the
 * tests share no changing state.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "glb_check.h"
#include "support/run_helpers.h"

namespace vorn::testing {
namespace {

std::string unsupported(const std::string& keyword, const std::string& target) {
    return "\nVORN ERR: VORN does not support the /" + keyword + " parameter for " + target + " in this version.\n";
}

// The order of a and b is the one the program prints, not the one typed: both "gm co" and "co gn"
// are expected to name co first.
std::string conflict(const std::string& a, const std::string& b) {
    return "\nVORN ERR: /" + a + " and /" + b + " cannot be combined\n";
}

// words must hold at least one entry, since the failure text indexes words[0] and takes a
// remainder by the size.
struct Refusal {
    std::vector<std::string> words;
    std::string message;
};

// Everything that only shapes scene text is refused for glb, before any
// output is made; the glb words are refused for the scene text targets.
TEST(GlbOptions, RefusedWithTheirMessage) {
    const std::string glb = "glTF";
    // Where a row names no target word, as in "gs 12", the message is expected to name POV-Ray. A
    // number joined to its word is dropped from the message, so gs8 is reported as gs, while sv1
    // is a word of its own and keeps its digit. Invalid options are the one kind here without a
    // leading blank line.
    const Refusal cases[] = {
        {{"glb", "sv"}, unsupported("sv", glb)},
        {{"glb", "sv1"}, unsupported("sv1", glb)},
        {{"sv2", "glb"}, unsupported("sv2", glb)},
        {{"glb", "cv"}, unsupported("cv", glb)},
        {{"glb", "qs"}, unsupported("qs", glb)},
        {{"glb", "qc"}, unsupported("qc", glb)},
        {{"glb", "sc"}, unsupported("sc", glb)},
        {{"glb", "d"}, unsupported("d", glb)},
        {{"glb", "vxa"}, unsupported("vxa", glb)},
        {{"glb", "vxx"}, unsupported("vxx", glb)},
        {{"glb", "vxy"}, unsupported("vxy", glb)},
        {{"glb", "vxz"}, unsupported("vxz", glb)},
        {{"glb", "vxr"}, unsupported("vxr", glb)},
        {{"glb", "3"}, unsupported("3", glb)},
        {{"6", "glb"}, unsupported("6", glb)},
        {{"glb", "b"}, unsupported("b", glb)},
        {{"glb", "bs"}, unsupported("bs", glb)},
        {{"glb", "bv"}, unsupported("bv", glb)},
        {{"glb", "f", "10"}, unsupported("f", glb)},
        {{"glb", "v"}, conflict("glb", "v")},
        {{"p", "glb"}, conflict("p", "glb")},
        {{"gs", "12"}, unsupported("gs", "POV-Ray")},
        {{"v", "gi"}, unsupported("gi", "Vivid")},
        {{"p", "gs8"}, unsupported("gs", "Polyray")},
        // The rules every target keeps.
        {{"glb", "c", "m"}, conflict("c", "m")},
        {{"glb", "so", "co"}, conflict("so", "co")},
        {{"glb", "so", "g"}, conflict("so", "g")},
        {{"glb", "gi", "co"}, conflict("co", "gi")},
        {{"glb", "co", "gn"}, conflict("co", "gn")},
        {{"glb", "gm", "co"}, conflict("co", "gm")},
        {{"glb", "co", "gss", "8"}, conflict("co", "gss")},
        {{"glb", "gn", "gi"}, conflict("gn", "gi")},
        {{"glb", "gm", "gn"}, conflict("gn", "gm")},
        {{"glb", "gi", "gm"}, conflict("gi", "gm")},
        {{"gn"}, unsupported("gn", "POV-Ray")},
        {{"v", "gm"}, unsupported("gm", "Vivid")},
        {{"p", "gss", "8"}, unsupported("gss", "Polyray")},
        {{"gf"}, unsupported("gf", "POV-Ray")},
        {{"p", "gc"}, unsupported("gc", "Polyray")},
        {{"glb", "tu", "A", "ts", "B"}, conflict("tu", "ts")},
        // Words that only look like the new ones.
        {{"glbx"}, "VORN ERR: Invalid option: glbx\n"},
        {{"gl"}, "VORN ERR: Invalid option: gl\n"},
        {{"gix"}, "VORN ERR: Invalid option: gix\n"},
        {{"gnx"}, "VORN ERR: Invalid option: gnx\n"},
        {{"gcc"}, "VORN ERR: Invalid option: gcc\n"},
        {{"gfm"}, "VORN ERR: Invalid option: gfm\n"},
    };
    for (const Refusal& r : cases) {
        const RunResult result = convert(mixed_dots, r.words);
        // The remainder picks the second word if there is one; for a single word 1 % 1 is 0, so
        // that word is printed twice instead of reading past the end.
        EXPECT_EQ(result.status, 1) << r.words[0] << " " << r.words[1 % r.words.size()];
        EXPECT_EQ(result.messages, r.message) << r.words[0] << " " << r.words[1 % r.words.size()];
        // Stricter than an empty output: the words must be refused before the file is even
        // created.
        EXPECT_FALSE(result.output_exists) << r.words[0];
    }
}

TEST(GlbOptions, SegmentCountMustBeAWholeNumberInRange) {
    const std::string message = "\nVORN ERR: Segment count (gs) must be a whole number from 3 to 256\n";
    // 2 and 257 lie just outside the two ends. 1e2 would be 100, within range, but only plain
    // digits count as a whole number; 99999999999 does not fit 32 bits and must not wrap round
    // into the range.
    for (const char* bad : {"2", "257", "-8", "8x", "", "1e2", "99999999999"}) {
        const RunResult r = convert(mixed_dots, {"glb", "gs", bad});
        EXPECT_EQ(r.status, 1) << bad;
        EXPECT_EQ(r.messages, message) << bad;
    }
    EXPECT_EQ(convert(mixed_dots, {"glb", "gs"}).messages, "\nVORN ERR: Missing segment count\n");
    const std::string sphere_message = "\nVORN ERR: Sphere segment count (gss) must be a whole number from 3 to 256\n";
    for (const char* bad : {"2", "257", "x", "", "8.5"}) {
        const RunResult r = convert(mixed_dots, {"glb", "gss", bad});
        EXPECT_EQ(r.status, 1) << bad;
        EXPECT_EQ(r.messages, sphere_message) << bad;
    }
    EXPECT_EQ(convert(mixed_dots, {"glb", "gss"}).messages, "\nVORN ERR: Missing segment count\n");
    // gss sets the spheres' segments alone; gs both, unless gss says otherwise.
    for (const auto& [words, cone, sphere] :
         std::vector<std::tuple<std::vector<std::string>, int, int>>{{{"gss6"}, 24, 6},
                                                                     {{"GSS", "6", "gs", "9"}, 9, 6},
                                                                     {{"gs", "9"}, 9, 9}}) {
        // In the second row gss comes before gs and still keeps its 6, so the order of the two
        // words must not matter. In the first, the cones stay at 24 because gss leaves them alone.
        const GlbFile f = convert_glb(mixed_dots, words);
        ASSERT_EQ(f.problem, "") << words[0];
        EXPECT_EQ(f.json["scenes"][0]["extras"]["options"]["segments"].integer(), cone) << words[0];
        EXPECT_EQ(f.json["scenes"][0]["extras"]["options"]["sphere_segments"].integer(), sphere) << words[0];
    }
    // Both ends of the range, the number joined or apart, either case, and a leading dash or
    // slash. Only the status is checked, so 016 is shown to be accepted, not which value it gives.
    const std::vector<std::string> good[] = {{"gs3"}, {"GS256"}, {"-gs", "16"}, {"/Gs", "016"}};
    for (const std::vector<std::string>& words : good) {
        std::vector<std::string> all{"glb"};
        all.insert(all.end(), words.begin(), words.end());
        const RunResult r = convert(mixed_dots, all);
        EXPECT_EQ(r.status, 0) << words[0] << r.messages;
    }
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"GLB", "-GI", "/Glb"}, {"glb", "/GN"}, {"glb", "-gM", "Gf", "GC"}}) {
        const RunResult mixed_case = convert(mixed_dots, words);
        EXPECT_EQ(mixed_case.status, 0) << words[1] << mixed_case.messages;
    }
}

// The same input faults stop a glb run with the same messages as the
// scene text.
TEST(GlbOptions, InputErrorsMatchTheSceneText) {
    const std::string inputs[] = {
        "0 0 0 1\n1 1 1 1\n1 1 1 2\n",  // two consecutive dots share a centre
        "0 0 0 1\n",                     // a single dot
        "; nothing\n",
        "0 0 0 1\n1 0 0 -1\n",
        "0 0 0 1\n1, 2\n",
        "0 0 0 1\n1 0 0 1\nA = 1 / 0\n",
    };
    for (const std::string& dots : inputs) {
        const RunResult text = convert(dots, {});
        const RunResult glb = convert(dots, {"glb"});
        // Both statuses are checked first, since two runs that wrongly succeeded could also have
        // equal messages.
        EXPECT_EQ(text.status, 1) << dots;
        EXPECT_EQ(glb.status, 1) << dots;
        EXPECT_EQ(glb.messages, text.messages) << dots;
    }
    const std::string lone = "0 0 0 1\n1 0 0 1\n\n2 0 0 1\n";
    EXPECT_EQ(convert(lone, {"glb", "m"}).messages, convert(lone, {"m"}).messages);
    // Without cones repeated centres are no fault, as in the scene text.
    EXPECT_EQ(convert("0 0 0 1\n0 0 0 2\n", {"glb", "so"}).status, 0);
    // A radius too small for six places of text is still a float sphere.
    const std::string tiny = "0 0 0 0.0000001\n1 0 0 1\n";
    // With six places 0.0000001 would be written as 0.000000.
    EXPECT_EQ(convert(tiny, {}).status, 1);
    const GlbFile f = convert_glb(tiny, {"gn"});
    ASSERT_EQ(f.problem, "");
    EXPECT_EQ(f.json["nodes"][2]["name"].text, "Dot 1");
    // An exact comparison: the JSON has to carry the radius as typed, as 1e-7 rounded to a float
    // and widened again is a different double.
    EXPECT_EQ(f.json["nodes"][2]["scale"][0].number, 0.0000001);
}

// glTF holds 32-bit floats and 32-bit lengths: what does not fit is refused
// before a byte is written, not written wrong.
TEST(GlbOptions, WhatGltfCannotHoldIsRefusedBeforeWriting) {
    // The largest float is about 3.4e38 and the smallest above zero about 1.4e-45. In the last
    // case 3e38 fits, but 3e38 + 1e38 = 4e38 does not.
    const char* const out_of_range[] = {
        "0 0 0 1\n1e39 0 0 1\n",   // a centre beyond float
        "0 0 0 1\n1 0 0 1e-50\n",  // a radius that rounds to 0
        "0 0 0 1\n3e38 0 0 1e38\n",  // the centre fits, the sphere's far side does not
    };
    for (const char* dots : out_of_range) {
        const RunResult r = convert(dots, {"glb"});
        EXPECT_EQ(r.status, 1) << dots;
        // rfind with position 0 can match only at the start, so this tests the prefix and leaves
        // the dot's own text open.
        EXPECT_EQ(r.messages.rfind("\nVORN ERR: A dot is out of the range of glTF's numbers:\n   ", 0), 0u)
            << r.messages;
        EXPECT_TRUE(r.output.empty()) << dots;
    }
    const RunResult located = convert("0 0 0 1\n1e39 0 0 1\n", {"glb"});
    EXPECT_EQ(located.messages, "\nVORN ERR: A dot is out of the range of glTF's numbers:\n   1e+39 0 0 1\n");
    EXPECT_EQ(located.errors.rfind("vorn: in.vrn:2: glTF holds 32-bit floats", 0), 0u) << located.errors;

    // 32,514 vertices of 16 bytes a sphere at 256 segments: 9,000 merged
    // spheres pass 4 GiB.
    std::string dots;
    // Centres on a grid of 100 by 90, so no two dots coincide: dot 100 is at 0 1 0. The vertices
    // alone take 9,000 x 32,514 x 16 = 4,682,016,000 bytes, against a limit of 4,294,967,296.
    for (int i = 0; i < 9000; ++i) dots += std::to_string(i % 100) + " " + std::to_string(i / 100) + " 0 0.4\n";
    const RunResult big = convert(dots, {"glb", "gm", "gs", "256"});
    EXPECT_EQ(big.status, 1);
    EXPECT_EQ(big.messages,
              "\nVORN ERR: The glTF file would be larger than 4 GiB; use fewer dots or fewer segments (gs)\n");
    EXPECT_TRUE(big.output.empty());
}

TEST(GlbOptions, DefaultOutputNameEndsInGlb) {
    TempDir dir;
    // No output word is given below, so the file lands in the working directory, which therefore
    // has to be the temporary one.
    ChangeDir here(dir.path());
    write_file("in.vrn", mixed_dots);
    const RunResult r = run_words({"i", "in.vrn", "glb", "qt"});
    ASSERT_EQ(r.status, 0) << r.messages;
    EXPECT_EQ(read_glb(read_file("VORN.GLB")).problem, "");
    EXPECT_FALSE(std::filesystem::exists("VORN.INC"));
}

}  // namespace
}  // namespace vorn::testing
