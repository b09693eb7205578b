// The viewer page shows vorn's .glb in headless Chromium through three.js;
// what the page reads back from its canvas must be the object.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "clients/client_support.h"
#include "clients/inputs.h"
#include "tools/preview/text.h"

namespace vorn::client_testing {
namespace {

namespace fs = std::filesystem;
using preview::join;

// Converts dots to .glb files, has a browser draw them and judges the drawing by the report that
// comes back. show_in_browser runs the checker under node and picks the JSON report out of its
// log; the tests then read single fields from it, such as the count of object pixels, or decode
// its mask to compare two pictures pixel by pixel. Limits are mostly fractions of the frame or of
// a reference picture rather than exact counts. A test asserts that "ok" is true before it trusts
// the other fields.
std::string chromium_missing() {
    if (preview::program_installed("chromium") || preview::program_installed("chromium-browser")) return "";
    return "chromium is not installed (apt-get install chromium)";
}

// The report's mask: a bit a pixel, base64.
std::vector<bool> mask_of(const std::string& json) {
    std::string text = json_field(json, "mask");
    // The field comes with its JSON quotes, which are cut off here.
    if (text.size() >= 2) text = text.substr(1, text.size() - 2);
    std::vector<bool> bits;
    unsigned value = 0;
    int have = 0;
    for (const char c : text) {
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        const char* at = std::strchr(alphabet, c);
        // strchr also finds the terminating zero of the alphabet, so a zero character needs its
        // own test. Padding or a foreign character ends the decoding.
        if (c == '=' || at == nullptr || c == '\0') break;
        value = value << 6 | static_cast<unsigned>(at - alphabet);
        have += 6;
        // Each letter adds six bits, and a byte is taken from the top as soon as eight are there.
        // "AQ==" gives 0 and 16, twelve bits in all: the byte is 16 >> 4 = 1 and four bits stay
        // behind. Older bits shifted out of value no longer matter.
        if (have >= 8) {
            have -= 8;
            const unsigned byte = (value >> have) & 0xFF;
            // The lowest bit is the first pixel, so a byte of 1 sets the first of its eight pixels
            // and clears the other seven.
            for (int k = 0; k < 8; ++k) bits.push_back(((byte >> k) & 1) != 0);
        }
    }
    return bits;
}

// Pixels that only one mask has count as differing, so masks of 5 and 8 pixels are at least 3
// apart, and an empty mask cannot pass for a match.
long long differing(const std::vector<bool>& a, const std::vector<bool>& b) {
    long long count = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) count += a[i] != b[i] ? 1 : 0;
    return count + static_cast<long long>(std::max(a.size(), b.size()) - std::min(a.size(), b.size()));
}

struct PageReport {
    std::string json;  // the report's line, or everything the checker said
    ToolRun run;
};

// `how`: "flatten", "mask" or both, comma separated (see browser_check.mjs).
PageReport show_in_browser(const std::string& glb, int width, int height, const std::string& how = "") {
    PageReport r;
    std::vector<std::string> words{"node", join(web_folder(), "/browser_check.mjs"), glb, preview::integer_text(width),
                                   preview::integer_text(height), "120"};
    // Passed only when a mode is asked for; the "-" then fills the place before it.
    if (!how.empty()) words.insert(words.end(), {"-", how});
    // Runs in the folder of the .glb, which for these tests is the fixture's temporary one.
    r.run = run_tool(fs::path(glb).parent_path().string(), words, 180);
    r.json = json_report(r.run.log);
    return r;
}

// GoogleTest builds a new fixture for each test, so file names such as "out.glb" can be used again
// without meeting another test's output. The checks for node and Chromium stand in SetUp, ahead of
// any test body.
class BrowserView : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_UNLESS_READY(node_tools_missing());
        SKIP_UNLESS_READY(chromium_missing());
    }
    testing::TempDir dir_;
};

TEST_F(BrowserView, CanvasHoldsTheHelix) {
    fs::copy_file(VORN_SOURCE_DIR "/examples/helix.vrn", dir_.file("helix.vrn"));
    run_vorn(dir_.file("helix.vrn"), dir_.file("helix.glb"), {kGlbWord, "n", "Helix", "ts", "Red", "tc", "Gold"});
    const PageReport r = show_in_browser(dir_.file("helix.glb"), 320, 240);
    std::cout << "browser report: " << r.json << " (" << r.run.seconds << " s in all)\n";
    ASSERT_EQ(json_field(r.json, "ok"), "true") << r.run.log;
    EXPECT_EQ(json_field(r.json, "canvas"), "[320,240]");
    // The helix fills a good part of the frame: neither an empty canvas nor
    // one painted over.
    const long long pixels = json_number(r.json, "objectPixels");
    // At 320 by 240 the object must cover more than 3072 and fewer than 38400 pixels.
    EXPECT_GT(pixels, 320 * 240 / 25) << r.json;
    EXPECT_LT(pixels, 320 * 240 / 2) << r.json;
    // Every dot's sphere arrived, and the named object and materials.
    EXPECT_GE(json_number(r.json, "instances"), 72) << r.json;
    EXPECT_EQ(json_field(r.json, "rootName"), "\"Helix\"") << r.json;
    // Compared as text, so the order of the names in the report counts as well.
    EXPECT_EQ(json_field(r.json, "materials"), "[\"Gold\",\"Red\"]") << r.json;

    // The spheres as GPU instances of one mesh: the same picture.
    run_vorn(dir_.file("helix.vrn"), dir_.file("instanced.glb"), {kGlbWord, "gi", "n", "Helix", "ts", "Red", "tc", "Gold"});
    const PageReport gi = show_in_browser(dir_.file("instanced.glb"), 320, 240);
    ASSERT_EQ(json_field(gi.json, "ok"), "true") << gi.run.log;
    // One instanced mesh has to stand for all the spheres; the next check wants the same number of
    // instances as in the plain file, and the last allows the pixel count to move by one percent.
    EXPECT_EQ(json_number(gi.json, "instanced"), 1) << gi.json;
    EXPECT_EQ(json_number(gi.json, "instances"), json_number(r.json, "instances")) << gi.json;
    EXPECT_NEAR(json_number(gi.json, "objectPixels"), pixels, pixels / 100) << gi.json;
}

TEST_F(BrowserView, ClustersEachDrawn) {
    testing::write_file(dir_.file("in.vrn"), kEnclosed);
    run_vorn(dir_.file("in.vrn"), dir_.file("out.glb"), {kGlbWord, "m", "g"});
    const PageReport r = show_in_browser(dir_.file("out.glb"), 200, 150);
    ASSERT_EQ(json_field(r.json, "ok"), "true") << r.run.log;
    EXPECT_GT(json_number(r.json, "objectPixels"), 200 * 150 / 25) << r.json;
    // The input has nine dots, so fewer than nine instances would mean that some sphere was lost.
    EXPECT_GE(json_number(r.json, "instances"), 9) << r.json;
}

// Every layout shows the same object: the same pixels within a few
// hundredths (with m the chain is cut at the clusters: another object).
TEST_F(BrowserView, EveryLayoutDrawsTheSameObject) {
    fs::copy_file(VORN_SOURCE_DIR "/examples/helix.vrn", dir_.file("helix.vrn"));
    // Layouts are compared only within their own group: the first group leaves out m, the second
    // has it throughout.
    const std::vector<std::vector<std::vector<std::string>>> objects = {
        {{}, {"gm"}, {"gi"}, {"gf"}, {"gm", "gf"}, {"gm", "gss", "12"}},
        {{"m"}, {"gm", "m", "g"}, {"gn", "g", "m"}, {"gi", "gf", "m"}},
    };
    // Runs on across both groups, so each layout gets a file of its own, layout0.glb to
    // layout9.glb.
    int file = 0;
    for (const auto& layouts : objects) {
        long long reference = 0;
        for (const std::vector<std::string>& layout : layouts) {
            const std::string label = layout.empty() ? "(default)" : layout[0];
            const std::string glb = dir_.file("layout" + preview::integer_text(file++) + ".glb");
            std::vector<std::string> words{kGlbWord};
            words.insert(words.end(), layout.begin(), layout.end());
            run_vorn(dir_.file("helix.vrn"), glb, words);
            const PageReport r = show_in_browser(glb, 320, 240);
            ASSERT_EQ(json_field(r.json, "ok"), "true") << r.run.log;
            const long long pixels = json_number(r.json, "objectPixels");
            // The first layout of a group sets the reference. Should it draw nothing, the check
            // against an empty canvas below fails.
            if (reference == 0) reference = pixels;
            std::cout << label << ": " << pixels << " pixels\n";
            EXPECT_GT(pixels, 320 * 240 / 25) << r.json;
            // Two percent either way: a reference of 10000 pixels allows 9800 to 10200. Only the
            // counts are compared here, not where the pixels lie.
            EXPECT_NEAR(pixels, reference, reference / 50) << label << r.json;
        }
    }
}

// Far from the origin cones of absolute 32-bit positions break away from
// their spheres (the control: the page flattens them so); vorn's file draws
// the very pixels the same dots draw near the origin.
TEST_F(BrowserView, FarFromTheOriginNothingCracks) {
    // The near copy is made from the far text by moving each dot back by a fixed offset, in
    // double. A 32-bit float near 1e6 moves in steps of 0.0625 and near 3e6 in steps of 0.25,
    // which is coarse enough to pull a cone visibly off its sphere.
    const std::string far = far_out_dots();
    std::string near;
    for (std::size_t at = 0; at < far.size();) {
        const std::size_t end = far.find('\n', at);
        const std::string line = far.substr(at, end - at);
        at = end + 1;
        double x = 0, y = 0, z = 0, r = 0;
        // A line without four numbers becomes an empty one, so both texts keep the same lines in
        // the same places.
        if (std::sscanf(line.c_str(), "%lf %lf %lf %lf", &x, &y, &z, &r) != 4) {
            near += "\n";
            continue;
        }
        char text[96];
        // Four decimals keep the moved position: an x of 1000000.5 is written as 0.5000.
        std::snprintf(text, sizeof text, "%.4f %.4f %.4f %g\n", x - 1e6, y - 2e6, z + 3e6, r);
        near += text;
    }
    testing::write_file(dir_.file("far.vrn"), far);
    testing::write_file(dir_.file("near.vrn"), near);
    for (const std::vector<std::string>& layout : {std::vector<std::string>{}, {"gm"}, {"gi", "m"}}) {
        const std::string label = layout.empty() ? "(default)" : layout[0];
        std::vector<std::string> words{kGlbWord};
        words.insert(words.end(), layout.begin(), layout.end());
        run_vorn(dir_.file("far.vrn"), dir_.file("far.glb"), words);
        run_vorn(dir_.file("near.vrn"), dir_.file("near.glb"), words);
        const PageReport at_far = show_in_browser(dir_.file("far.glb"), 320, 240, "mask");
        const PageReport at_near = show_in_browser(dir_.file("near.glb"), 320, 240, "mask");
        ASSERT_EQ(json_field(at_far.json, "ok"), "true") << at_far.run.log;
        ASSERT_EQ(json_field(at_near.json, "ok"), "true") << at_near.run.log;
        const long long pixels = json_number(at_near.json, "objectPixels");
        const std::vector<bool> near_mask = mask_of(at_near.json);
        // One bit for each pixel, 76800 in all. Without this check two empty masks would agree
        // perfectly.
        ASSERT_EQ(near_mask.size(), 320u * 240u);
        const long long apart = differing(mask_of(at_far.json), near_mask);
        std::cout << label << ": " << pixels << " pixels, " << apart << " differ far out\n";
        EXPECT_GT(pixels, 320 * 240 / 25);
        // Half a percent of the object: with 10000 pixels, at most 50 may differ.
        EXPECT_LE(apart, pixels / 200) << label;
        // The control needs only one layout, so the others stop here.
        if (!layout.empty()) continue;
        const PageReport flat = show_in_browser(dir_.file("far.glb"), 320, 240, "flatten,mask");
        ASSERT_EQ(json_field(flat.json, "ok"), "true") << flat.run.log;
        const long long broken = differing(mask_of(flat.json), near_mask);
        std::cout << "absolute float cones: " << broken << " differ\n";
        // The flattened cones must differ by more than two percent, four times what the real file
        // is allowed, or the comparison could not tell a crack from noise.
        EXPECT_GT(broken, pixels / 50) << "the check sees no cracks";
    }
}

// The check is only as good as the page's honesty about failure.
TEST_F(BrowserView, ReportsAFileItCannotLoad) {
    testing::write_file(dir_.file("broken.glb"), "glTF and then nothing");
    const PageReport r = show_in_browser(dir_.file("broken.glb"), 200, 150);
    // The report has to say "false" itself; a run that merely lacks a "true" is not enough.
    EXPECT_EQ(json_field(r.json, "ok"), "false") << r.run.log;
    EXPECT_NE(json_field(r.json, "error"), "") << r.run.log;
}

}  // namespace
}  // namespace vorn::client_testing
