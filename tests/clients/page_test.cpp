// The web page (web/, built with emscripten into build-web/web) in headless
// Chromium: what it writes must be what the program writes, byte for byte,
// and what it shows must be the program's messages.
#include <filesystem>
#include <fstream>

#include "clients/client_support.h"
#include "tools/preview/text.h"

namespace vorn::client_testing {
namespace {

namespace fs = std::filesystem;
using preview::join;

// Returns the first reason found, starting with those of node_tools_missing, since the page check
// needs the same packages and more.
std::string page_missing() {
    if (const std::string why = node_tools_missing(); !why.empty()) return why;
    if (!fs::exists(join(web_folder(), "/node_modules/puppeteer-core/package.json"))) {
        return "the npm package puppeteer-core is not installed (npm ci --prefix tests/clients/web)";
    }
    if (!preview::program_installed("chromium") && !preview::program_installed("chromium-browser")) {
        return "chromium is not installed (apt-get install chromium)";
    }
    if (!fs::exists(VORN_WEB_PAGE_DIR "/vorn.wasm")) {
        return "the web page is not built in " VORN_WEB_PAGE_DIR
               " (emcmake cmake -S . -B build-web && cmake --build build-web; apt-get install emscripten)";
    }
    return "";
}

// The report line alone for the field checks, and the whole run for failure messages and timing.
struct Check {
    std::string json;
    ToolRun run;
};

// The first of `words` selects what the script does, "bytes" or "ui". The exit status is not
// checked here: callers assert the report's "ok" field, and when there is no report line `json`
// holds the entire log.
Check page_check(const std::string& folder, const std::vector<std::string>& words) {
    std::vector<std::string> all{"node", join(web_folder(), "/page_check.mjs")};
    all.insert(all.end(), words.begin(), words.end());
    Check c;
    c.run = run_tool(folder, all, 280);
    c.json = json_report(c.run.log);
    return c;
}

// Makes a JSON string by escaping quotes and backslashes. Control characters pass unchanged, so
// the text must hold none.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

class WebPage : public ::testing::Test {
protected:
    // Skipping in SetUp keeps the test body from running at all, so each test can take the tools
    // and the built page for granted.
    void SetUp() override { SKIP_UNLESS_READY(page_missing()); }
    testing::TempDir dir_;
};

// The examples and a generated file with comments, assignments, the comma
// form and cluster breaks, small and over 512 KiB (which the program
// converts in chunks on every core, the page in one thread): every layout
// and target, and the options that shape numbers and names, refusals
// among them.
TEST_F(WebPage, WritesWhatTheProgramWrites) {
    fs::copy_file(VORN_SOURCE_DIR "/examples/helix.vrn", dir_.file("helix.vrn"));
    fs::copy_file(VORN_SOURCE_DIR "/examples/ring.vrn", dir_.file("ring.vrn"));
    make_dots(3000, 30, dir_.file("generated.vrn"));
    make_dots(20000, 200, dir_.file("large.vrn"));
    // Guards the test's own premise: 512u << 10 is 524288 bytes, and a smaller file would leave
    // the chunked conversion uncompared.
    ASSERT_GT(fs::file_size(dir_.file("large.vrn")), 512u << 10);

    const std::vector<std::vector<std::string>> layouts = {
        {}, {"g"}, {"m"}, {"m", "g"}, {"so"}, {"co"}, {"c"}, {"g", "c"}, {"m", "so"}, {"b"}, {"m", "b"}, {"b", "bs"},
        {"m", "b", "bv", "f", "10"}};
    const std::vector<std::string> targets = {"", "v", "p", "glb"};
    const std::vector<std::vector<std::string>> shapes = {
        {"0"}, {"2"}, {"9"}, {"sv"}, {"sv1"}, {"sv2", "cv"}, {"qs"}, {"qc"}, {"qs", "qc", "m"}, {"sc"}, {"d"},
        {"vxa"}, {"vxr"}, {"vxx", "vxz"}, {"n", "Thing", "tu", "Gold"}, {"ts", "Red", "tc", "Blue", "m"},
        {"glb", "gs", "8"}, {"glb", "gi", "m"}, {"glb", "gi", "n", "T", "ts", "A", "tc", "B"}, {"v", "sc"},
        {"p", "d", "m"}, {"c", "m"}, {"so", "co"}, {"glb", "b"}, {"tu", "X", "ts", "Y"}, {"j", "0"}};

    std::string cases = "[";
    int count = 0;
    // Adds one case to the JSON list. The words use bare file names, as typed in a command, while
    // "input" gives the full path.
    const auto add = [&](const std::string& name, std::vector<std::string> words) {
        // Searches all the words because "glb" can come from a target or stand within a shape.
        const bool glb = std::find(words.begin(), words.end(), "glb") != words.end();
        const std::string output = join(name, glb ? ".glb" : ".inc");
        words.insert(words.begin(), {"i", join(name, ".vrn"), "o", output});
        std::string list;
        for (const std::string& w : words) {
            if (!list.empty()) list += ',';
            list += quoted(w);
        }
        // count++ does two jobs: it leaves out the comma before the first case and keeps the total
        // that the report is checked against.
        cases += join(count++ == 0 ? "" : ",", "{\"input\":", quoted(dir_.file(join(name, ".vrn"))), ",\"words\":[",
                      list, "],\"output\":", quoted(output), "}");
    };
    for (const std::string name : {"helix", "ring", "generated", "large"}) {
        for (const std::string& target : targets) {
            for (const auto& layout : layouts) {
                // The large file's glTF files are large: two layouts tell.
                if (name == "large" && target == "glb" && !layout.empty() && layout != std::vector<std::string>{"m"}) continue;
                std::vector<std::string> words = layout;
                if (!target.empty()) words.insert(words.begin(), target);
                add(name, words);
            }
        }
        if (name != "large") {
            for (const auto& shape : shapes) add(name, shape);
        }
    }
    cases += "]";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the script opens the file.
    std::ofstream(dir_.file("cases.json")) << cases;

    const Check c = page_check(dir_.path(), {"bytes", VORN_WEB_PAGE_DIR, VORN_BINARY, dir_.file("cases.json")});
    std::cout << "page report: " << c.json << " (" << c.run.seconds << " s in all)\n";
    ASSERT_EQ(json_field(c.json, "ok"), "true") << c.run.log;
    // Catches cases dropped on the way, which would otherwise pass as no difference found. A
    // missing field reads as -1 and fails here as well.
    EXPECT_EQ(json_number(c.json, "compared"), count) << c.json;
    // Most runs write a file; the refusals write none.
    EXPECT_GT(json_number(c.json, "withFile"), count * 3 / 4) << c.json;
    EXPECT_EQ(json_number(c.json, "differingCount"), 0) << c.json;
}

// The form, as a person uses it: a bad line, options the program refuses,
// a named and textured object in 3D, its downloads, dots pasted in and a
// file dropped, and a long run followed on the bar, cancelled and run again.
TEST_F(WebPage, ShowsTheProgramsMessagesTheObjectAndTheFiles) {
    testing::write_file(dir_.file("bad.vrn"), "; a bad line\n0 0 0 1\n1 1 1 1\n\n1 1 1\n2 2 2 1\n");
    fs::copy_file(VORN_SOURCE_DIR "/examples/helix.vrn", dir_.file("helix.vrn"));
    make_dots(1000000, 1000, dir_.file("big.vrn"));

    const Check c = page_check(dir_.path(), {"ui", VORN_WEB_PAGE_DIR, VORN_BINARY, dir_.path()});
    std::cout << "page report: " << c.json.substr(0, 4000) << " (" << c.run.seconds << " s in all)\n";
    ASSERT_EQ(json_field(c.json, "ok"), "true") << c.run.log;

    // Each section is cut out before its fields are read: json_field takes the first match at any
    // depth, and names such as "command" occur in several sections.
    const std::string failure = json_field(c.json, "failure");
    // The expected text has its own quotes because json_field returns strings in raw JSON form.
    EXPECT_EQ(json_field(failure, "command"), "\"vorn i bad.vrn o bad.inc\"");
    EXPECT_EQ(json_field(failure, "shown"), "true");
    EXPECT_EQ(json_field(failure, "stdout"), json_field(failure, "nativeStdout"));
    // Also shows that the text is there: two absent fields would both read as "" and pass the
    // comparison above.
    EXPECT_NE(json_field(failure, "stdout").find("VORN ERR: Insufficient data in this line:"), std::string::npos);
    EXPECT_EQ(json_field(failure, "stderr"), json_field(failure, "nativeStderr"));
    // rfind with position 0 tests for a prefix; the opening quote is part of the raw field.
    EXPECT_EQ(json_field(failure, "stderr").rfind("\"vorn: bad.vrn:5: ", 0), 0u) << failure;
    EXPECT_EQ(json_field(failure, "located"), "{\"line\":5,\"text\":\"1 1 1\"}");

    const std::string refusal = json_field(c.json, "refusal");
    EXPECT_EQ(json_field(refusal, "command"), "\"vorn i helix.vrn o helix.inc c m\"");
    EXPECT_EQ(json_field(refusal, "nativeStatus"), "1");
    EXPECT_EQ(json_field(refusal, "stdout"), json_field(refusal, "nativeStdout"));
    EXPECT_NE(json_field(refusal, "stdout").find("cannot be combined"), std::string::npos) << refusal;

    const std::string view = json_field(c.json, "view");
    EXPECT_EQ(json_field(view, "command"), "\"vorn i helix.vrn o helix.inc n Helix ts Red tc Gold\"");
    EXPECT_EQ(json_number(view, "dots"), 72);
    const long long lit = json_number(view, "lit");
    const long long area = json_number(view, "width") * json_number(view, "height");
    // Bounds the share of lit pixels between 4% and 50%. For an 800 x 600 view that is 19200 to
    // 240000, which rules out both a blank canvas and a flooded one.
    EXPECT_GT(lit, area / 25) << view;
    EXPECT_LT(lit, area / 2) << view;

    const std::string downloads = json_field(c.json, "downloads");
    EXPECT_EQ(json_field(downloads, "files"), "[\"helix.glb\",\"helix.inc\"]");
    EXPECT_EQ(json_field(downloads, "sceneSame"), "true");
    EXPECT_EQ(json_field(downloads, "glbSame"), "true");
    EXPECT_EQ(json_field(downloads, "validator"), "{\"errors\":0,\"warnings\":0}");

    const std::string paste = json_field(c.json, "paste");
    // The expected words still include the name and textures of the view section, so the form must
    // keep its options when the input changes.
    EXPECT_EQ(json_field(paste, "command"), "\"vorn i pasted.vrn o pasted.inc n Helix ts Red tc Gold\"");
    EXPECT_EQ(json_field(paste, "status"), "0") << paste;
    EXPECT_EQ(json_number(paste, "dots"), 2) << paste;

    const std::string drop = json_field(c.json, "drop");
    EXPECT_EQ(json_field(drop, "command"), "\"vorn i dropped.vrn o dropped.inc n Helix ts Red tc Gold\"");
    EXPECT_EQ(json_number(drop, "dots"), 3) << drop;

    const std::string cancel = json_field(c.json, "cancel");
    EXPECT_EQ(json_field(cancel, "cancelled"), "\"cancelled\"") << cancel;
    const std::string bar = json_field(json_field(cancel, "progressed"), "bar");
    // Read with atof because json_number would cut a fraction such as 0.4 down to 0. Above 0 means
    // the bar had moved before the cancel.
    EXPECT_GT(std::atof(bar.c_str()), 0.0) << cancel;
    EXPECT_LE(std::atof(bar.c_str()), 1.0) << cancel;
    EXPECT_EQ(json_field(json_field(cancel, "after"), "status"), "0") << cancel;
    // The run after the cancel must cover the full million dots of big.vrn, so a partial result
    // left from the cancelled run would show.
    EXPECT_EQ(json_number(json_field(cancel, "after"), "dots"), 1000000) << cancel;
}

}  // namespace
}  // namespace vorn::client_testing
