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

// The raw text after "key": in the page's one-line JSON report.
std::string field(const std::string& json, const std::string& key) {
    const std::string head = join("\"", key, "\":");
    const std::size_t at = json.find(head);
    if (at == std::string::npos) return "";
    std::size_t end = at + head.size();
    int depth = 0;
    bool quoted = false;
    for (; end < json.size(); ++end) {
        const char c = json[end];
        if (quoted) {
            if (c == '\\') ++end;
            else if (c == '"') quoted = false;
            continue;
        }
        if (c == '"') quoted = true;
        else if (c == '[' || c == '{') ++depth;
        else if (c == ']' || c == '}') {
            if (depth == 0) break;
            --depth;
        } else if (c == ',' && depth == 0) break;
    }
    return json.substr(at + head.size(), end - at - head.size());
}

long long number(const std::string& json, const std::string& key) {
    const std::string text = field(json, key);
    return text.empty() ? -1 : std::atoll(text.c_str());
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
    const std::size_t at = r.run.log.rfind("\n{\"ok\":");
    const std::size_t start = at == std::string::npos ? (r.run.log.starts_with("{\"ok\":") ? 0 : std::string::npos) : at + 1;
    r.json = start == std::string::npos ? r.run.log : r.run.log.substr(start, r.run.log.find('\n', start) - start);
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
    ASSERT_EQ(field(r.json, "ok"), "true") << r.run.log;
    EXPECT_EQ(field(r.json, "canvas"), "[320,240]");
    // The helix fills a good part of the frame: neither an empty canvas nor
    // one painted over.
    const long long pixels = number(r.json, "objectPixels");
    EXPECT_GT(pixels, 320 * 240 / 25) << r.json;
    EXPECT_LT(pixels, 320 * 240 / 2) << r.json;
    // Every dot's sphere arrived, and the named object and materials.
    EXPECT_GE(number(r.json, "instances"), 72) << r.json;
    EXPECT_EQ(field(r.json, "rootName"), "\"Helix\"") << r.json;
    EXPECT_EQ(field(r.json, "materials"), "[\"Gold\",\"Red\"]") << r.json;

    // The spheres as GPU instances of one mesh: the same picture.
    run_vorn(dir_.file("helix.vrn"), dir_.file("instanced.glb"), {kGlbWord, "gi", "n", "Helix", "ts", "Red", "tc", "Gold"});
    const PageReport gi = show_in_browser(dir_.file("instanced.glb"), 320, 240);
    ASSERT_EQ(field(gi.json, "ok"), "true") << gi.run.log;
    EXPECT_EQ(number(gi.json, "instanced"), 1) << gi.json;
    EXPECT_EQ(number(gi.json, "instances"), number(r.json, "instances")) << gi.json;
    EXPECT_NEAR(number(gi.json, "objectPixels"), pixels, pixels / 100) << gi.json;
}

TEST_F(BrowserView, ClustersEachDrawn) {
    testing::write_file(dir_.file("in.vrn"), kEnclosed);
    run_vorn(dir_.file("in.vrn"), dir_.file("out.glb"), {kGlbWord, "m", "g"});
    const PageReport r = show_in_browser(dir_.file("out.glb"), 200, 150);
    ASSERT_EQ(field(r.json, "ok"), "true") << r.run.log;
    EXPECT_GT(number(r.json, "objectPixels"), 200 * 150 / 25) << r.json;
    EXPECT_GE(number(r.json, "instances"), 9) << r.json;
}

// The check is only as good as the page's honesty about failure.
TEST_F(BrowserView, ReportsAFileItCannotLoad) {
    testing::write_file(dir_.file("broken.glb"), "glTF and then nothing");
    const PageReport r = show_in_browser(dir_.file("broken.glb"), 200, 150);
    EXPECT_EQ(field(r.json, "ok"), "false") << r.run.log;
    EXPECT_NE(field(r.json, "error"), "") << r.run.log;
}

}  // namespace
}  // namespace vorn::client_testing
