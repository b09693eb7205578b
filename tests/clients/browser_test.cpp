// The viewer page shows vorn's .glb in headless Chromium through three.js;
// what the page reads back from its canvas must be the object.
#include <filesystem>

#include "clients/client_support.h"
#include "clients/inputs.h"
#include "tools/preview/text.h"

namespace vorn::client_testing {
namespace {

namespace fs = std::filesystem;
using preview::join;

std::string chromium_missing() {
    if (preview::program_installed("chromium") || preview::program_installed("chromium-browser")) return "";
    return "chromium is not installed (apt-get install chromium)";
}

struct PageReport {
    std::string json;  // the report's line, or everything the checker said
    ToolRun run;
};

PageReport show_in_browser(const std::string& glb, int width, int height) {
    PageReport r;
    r.run = run_tool(fs::path(glb).parent_path().string(),
                     {"node", join(web_folder(), "/browser_check.mjs"), glb, preview::integer_text(width),
                      preview::integer_text(height), "120"},
                     180);
    r.json = json_report(r.run.log);
    return r;
}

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
    EXPECT_GT(pixels, 320 * 240 / 25) << r.json;
    EXPECT_LT(pixels, 320 * 240 / 2) << r.json;
    // Every dot's sphere arrived, and the named object and materials.
    EXPECT_GE(json_number(r.json, "instances"), 72) << r.json;
    EXPECT_EQ(json_field(r.json, "rootName"), "\"Helix\"") << r.json;
    EXPECT_EQ(json_field(r.json, "materials"), "[\"Gold\",\"Red\"]") << r.json;

    // The spheres as GPU instances of one mesh: the same picture.
    run_vorn(dir_.file("helix.vrn"), dir_.file("instanced.glb"), {kGlbWord, "gi", "n", "Helix", "ts", "Red", "tc", "Gold"});
    const PageReport gi = show_in_browser(dir_.file("instanced.glb"), 320, 240);
    ASSERT_EQ(json_field(gi.json, "ok"), "true") << gi.run.log;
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
    EXPECT_GE(json_number(r.json, "instances"), 9) << r.json;
}

// The check is only as good as the page's honesty about failure.
TEST_F(BrowserView, ReportsAFileItCannotLoad) {
    testing::write_file(dir_.file("broken.glb"), "glTF and then nothing");
    const PageReport r = show_in_browser(dir_.file("broken.glb"), 200, 150);
    EXPECT_EQ(json_field(r.json, "ok"), "false") << r.run.log;
    EXPECT_NE(json_field(r.json, "error"), "") << r.run.log;
}

}  // namespace
}  // namespace vorn::client_testing
