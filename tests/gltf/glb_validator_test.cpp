/*
 * Converts example and generated inputs under many option sets, then has the Khronos validator
 * judge the resulting files in a single node process. find_validator decides whether the test can
 * run at all; make collects the names of the files that were written; the script from
 * report_script prints a line per file, which the test parses and counts. Work happens in a
 * temporary folder that is entered before anything is written, so file names are relative and
 * contain no spaces.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "glb_check.h"
#include "support/run_helpers.h"

namespace vorn::testing {
namespace {

namespace fs = std::filesystem;

// The Khronos validator from npm: VORN_GLTF_VALIDATOR names its folder, or
// the worktree's own .npm-local install, or wherever node finds it.
std::string find_validator() {
    // Without node no place is worth trying. An empty result makes the test skip; any other is
    // passed to require in the script, either a folder or the bare package name.
    if (std::system("node --version >/dev/null 2>&1") != 0) return "";
    std::vector<std::string> places;
    if (const char* env = std::getenv("VORN_GLTF_VALIDATOR")) places.emplace_back(env);
    places.push_back(std::string(VORN_SOURCE_DIR) + "/tests/clients/web/node_modules/gltf-validator");
    places.push_back(std::string(VORN_SOURCE_DIR) + "/.npm-local/node_modules/gltf-validator");
    places.push_back(std::string(VORN_SOURCE_DIR) + "/node_modules/gltf-validator");
    for (const std::string& p : places) {
        if (fs::exists(p + "/package.json")) return p;
    }
    if (std::system("node -e \"require.resolve('gltf-validator')\" >/dev/null 2>&1") == 0) return "gltf-validator";
    return "";
}

// Prints the file name, the error count and the warning count, then up to three messages of
// severity 0 or 1, which are errors and warnings. A rejected promise ends the process with status
// 1, which the test asserts against.
const char* const report_script = R"(
const validator = require(process.argv[2]);
const fs = require('fs');
(async () => {
  for (const f of process.argv.slice(3)) {
    const r = await validator.validateBytes(new Uint8Array(fs.readFileSync(f)), {maxIssues: 0});
    const bad = r.issues.messages.filter(m => m.severity <= 1).slice(0, 3)
                  .map(m => m.code + ' ' + (m.pointer || '')).join('; ');
    console.log(`${f} ${r.issues.numErrors} ${r.issues.numWarnings} ${bad}`);
  }
})().catch(e => { console.log('FAILED ' + e); process.exit(1); });
)";

// Clusters of a coil with radii that change along it; every 7th dot
// swallows the one before.
std::string generated_dots(int count) {
    std::string out;
    char line[128];
    for (int i = 0; i < count; ++i) {
        if (i != 0 && i % 1000 == 0) out += "\n";
        const double t = i * 0.15;
        // Neighbours lie about 0.6 apart and the small radii reach at most 0.25, so 0.9 covers the
        // dot before: 0.6 + 0.25 = 0.85. Across a cluster break the extra step of 3 in z prevents
        // that.
        const double r = i % 7 == 0 ? 0.9 : 0.15 + 0.05 * (i % 3);
        std::snprintf(line, sizeof line, "%.5f %.5f %.5f %.3f\n", 4 * std::cos(t), 4 * std::sin(t),
                      0.02 * i + (i / 1000) * 3.0, r);
        out += line;
    }
    return out;
}

struct Input {
    std::string name;
    std::string dots;
};

TEST(GlbValidator, EveryOptionSetValidatesWithoutErrorsOrWarnings) {
    const std::string validator = find_validator();
    if (validator.empty()) {
        GTEST_SKIP() << "node or the npm package gltf-validator is missing "
                        "(npm install --prefix .npm-local gltf-validator)";
    }
    TempDir dir;
    ChangeDir here(dir.path());
    write_file("report.js", report_script);
    const std::vector<std::vector<std::string>> option_sets = {
        {},           {"gi"},          {"m"},         {"g"},      {"m", "g"},    {"m", "g", "gi"},
        {"so"},       {"co"},          {"c"},         {"co", "c"}, {"co", "m"}, {"so", "m", "gi"}, {"gs", "3"},
        {"gs", "256"}, {"tu", "Gold"}, {"ts", "Red", "tc", "Blue", "n", "Thing", "g", "m"},
    };
    const std::string source = VORN_SOURCE_DIR;
    const std::vector<Input> inputs = {
        {"helix", read_file(source + "/examples/helix.vrn")},
        {"ring", read_file(source + "/examples/ring.vrn")},
        {"mixed", mixed_dots},
    };
    std::vector<std::string> files;
    const auto make = [&](const Input& in, const std::vector<std::string>& words) {
        // The number is the count of files kept so far, so a refused run's name is used again by
        // the next run of that input, and listed names stay distinct.
        const std::string name = in.name + "-" + std::to_string(files.size()) + ".glb";
        write_file(in.name + ".vrn", in.dots);
        std::vector<std::string> all{"i", in.name + ".vrn", "o", name, "qt", "glb"};
        all.insert(all.end(), words.begin(), words.end());
        const RunResult r = run_words(all);
        if (r.status != 0) {
            // An option set the layout rules refuse for this input (m needs clusters).
            return;
        }
        files.push_back(name);
    };
    for (const Input& in : inputs) {
        for (const auto& words : option_sets) make(in, words);
    }
    const Input big{"big", generated_dots(100000)};
    make(big, {});
    make(big, {"m", "g", "gi"});
    // At most 3 * 16 + 2 = 50 files can result. The floor leaves room for refused option sets but
    // fails if conversion breaks more widely, which make alone would pass over in silence.
    ASSERT_GE(files.size(), 40u);
    // A control: a file cut short must be reported, or the report proves nothing.
    const std::string whole = read_file(files.front());
    write_file("cut.glb", whole.substr(0, whole.size() - 4));

    std::string command = "node report.js '" + validator + "'";
    for (const std::string& f : files) command += " " + f;
    command += " cut.glb";
    command += " > report.txt 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << read_file("report.txt");
    std::istringstream report(read_file("report.txt"));
    std::string line;
    std::size_t seen = 0;
    while (std::getline(report, line)) {
        std::istringstream fields(line);
        std::string file;
        // If the second field is no number, the read of the third is not attempted and warnings
        // stays -1, so a stray line of output cannot pass as a good result.
        int errors = -1, warnings = -1;
        fields >> file >> errors >> warnings;
        if (file == "cut.glb") {
            EXPECT_GT(errors, 0) << line;
            continue;
        }
        EXPECT_EQ(errors, 0) << line;
        EXPECT_EQ(warnings, 0) << line;
        ++seen;
    }
    // Catches files the report left out. The control is not counted, as its branch continues
    // before the increment.
    EXPECT_EQ(seen, files.size());
}

}  // namespace
}  // namespace vorn::testing
