// Every option set the .glb target accepts, over the examples and generated
// files, through the Khronos glTF validator: no error and no warning.
#include <algorithm>
#include <filesystem>
#include <sstream>

#include "clients/client_support.h"
#include "clients/inputs.h"
#include "tools/preview/text.h"

namespace vorn::client_testing {
namespace {

namespace fs = std::filesystem;
using preview::join;

// The position in this list matters: it names the output files and is what Input::first and
// Input::count refer to. A set added at the end also needs the ranges of the generated_100k parts
// extended, or those inputs leave it out.
const std::vector<std::vector<std::string>> kOptionSets = {
    {},
    {"so"},
    {"co"},
    {"c"},
    {"m"},
    {"g"},
    {"m", "g"},
    {"c", "g"},
    {"n", "Chain"},
    {"tu", "Plain"},
    {"ts", "Red", "tc", "Gold"},
    {"ts", "Red"},
    {"tc", "Gold"},
    {"so", "m", "ts", "Red"},
    {"co", "m", "tc", "Gold"},
    {"c", "n", "Loop", "tu", "Plain"},
    {"m", "g", "n", "Parts", "ts", "Red", "tc", "Gold"},
    {"gn"},
    {"gn", "m", "g"},
    {"gn", "so", "gs", "5"},
    {"gi"},
    {"gi", "m"},
    {"gi", "g", "ts", "Red"},
    {"gi", "g", "c", "n", "Loop"},
    {"gm", "gss", "6"},
    {"gf"},
    {"gf", "gi", "m"},
    {"gf", "co", "c"},
    {"gc"},
    {"gc", "gi", "so"},
    {"gs3"},
    {"gs8", "m"},
    {"gs64"},
    {"gs256", "co"},
    {"gs", "70", "gss", "5"},
    {"gn", "gss", "66"},
};

// The name does more than label the case. Without a dot count it selects one of the built-in
// inputs or, failing that, the example file of that name.
struct Input {
    const char* name;
    long long dots = 0;  // made by the generator when not 0
    long long clusters = 0;
    // The option sets of this case, kOptionSets[first, first + count):
    // a large input is spread over several cases that run side by side.
    std::size_t first = 0;
    // By default a case covers the whole list; the loop in the test also clamps the range to the
    // list's end.
    std::size_t count = kOptionSets.size();
    // GoogleTest finds this overload and prints the name in place of the raw bytes of the struct.
    friend void PrintTo(const Input& input, std::ostream* os) { *os << input.name; }
};

std::string label(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
    return text.empty() ? "(none)" : text;
}

class ValidatorTable : public ::testing::TestWithParam<Input> {};

TEST_P(ValidatorTable, EveryOptionSetIsValidWithoutWarnings) {
    SKIP_UNLESS_READY(node_tools_missing());
    const Input& input = GetParam();
    testing::TempDir dir;
    const std::string dots = dir.file("in.vrn");
    if (input.dots > 0) {
        make_dots(input.dots, input.clusters, dots);
    } else if (input.name == std::string("enclosed")) {
        testing::write_file(dots, kEnclosed);
    } else if (input.name == std::string("far_out")) {
        testing::write_file(dots, far_out_dots());
    } else {
        // An unknown name ends here, and copy_file throws when there is no such example.
        fs::copy_file(join(VORN_SOURCE_DIR, "/examples/", input.name, ".vrn"), dots);
    }
    std::vector<std::string> words{"node", join(web_folder(), "/validate.mjs")};
    std::vector<std::string> files;
    // Runs parallel to `files`, so one row index serves both. The pointers stay valid because
    // kOptionSets is constant.
    std::vector<const std::vector<std::string>*> sets;
    for (std::size_t i = input.first; i < std::min(input.first + input.count, kOptionSets.size()); ++i) {
        const std::string out = dir.file(join("set", preview::integer_text(static_cast<long long>(i)), ".glb"));
        std::vector<std::string> options{kGlbWord};
        options.insert(options.end(), kOptionSets[i].begin(), kOptionSets[i].end());
        // run_vorn's own assertions return only from run_vorn; without this wrapper the loop would
        // carry on and list a file that was never written.
        ASSERT_NO_FATAL_FAILURE(run_vorn(dots, out, options)) << label(kOptionSets[i]);
        files.push_back(out);
        sets.push_back(&kOptionSets[i]);
    }
    words.insert(words.end(), files.begin(), files.end());
    // A control: a file whose header declares a length it does not have
    // must be reported, or the table proves nothing. It is made from the
    // helix: this validator throws, instead of reporting, on some large
    // files that are cut or mislabelled.
    const std::string cut = dir.file("cut.glb");
    ASSERT_NO_FATAL_FAILURE(run_vorn(VORN_SOURCE_DIR "/examples/helix.vrn", cut, {kGlbWord}));
    std::string bytes = testing::read_file(cut);
    // Byte 8 is the low byte of the total length in the GLB header, after the magic and the
    // version. Flipping bit 2 moves the length by 4 and keeps it a multiple of 4: 1000 (0x3E8)
    // becomes 1004 (0x3EC).
    bytes[8] = static_cast<char>(bytes[8] ^ 4);
    testing::write_file(cut, bytes);
    words.push_back(cut);
    const ToolRun run = run_tool(dir.path(), words, 600);
    // The status must be 0 even though the list includes the damaged file, so a file's errors are
    // judged from its line and not from the status.
    ASSERT_EQ(run.status, 0) << run.log;

    // One line a file: path, errors, warnings, infos, hints, first issues.
    std::istringstream lines(run.log);
    std::string line;
    std::size_t row = 0;
    std::string table = join("input ", input.name, ": validator results (errors, warnings, infos, hints, each counted up to 50; ",
                             preview::integer_text(static_cast<long long>(run.seconds * 1000)), " ms in all)\n");
    bool cut_reported = false;
    while (std::getline(lines, line)) {
        // The tab ends the path, so a longer path that begins the same way does not match.
        if (line.starts_with(cut + "\t")) {
            std::istringstream fields(line.substr(cut.size() + 1));
            // Starts at 0 so that a line without a count leaves the control unreported and the
            // test fails.
            long long errors = 0;
            fields >> errors;
            cut_reported = errors > 0;
        }
        // Expects the lines in the order the files were passed. If one is missing, row stays on
        // it, no later line matches, and the count check after the loop fails. Other output is
        // passed over.
        if (row == files.size() || !line.starts_with(files[row] + "\t")) continue;
        std::istringstream fields(line.substr(files[row].size() + 1));
        // A line that ends early leaves -1 in the counts it lacks, which fails the checks for 0
        // just as a real error does.
        long long errors = -1, warnings = -1, infos = -1, hints = -1;
        fields >> errors >> warnings >> infos >> hints;
        table += join("  ", label(*sets[row]), ": ", preview::integer_text(errors), " ", preview::integer_text(warnings),
                      " ", preview::integer_text(infos), " ", preview::integer_text(hints), " (",
                      preview::integer_text(static_cast<long long>(fs::file_size(files[row]))), " bytes)\n");
        // Only errors and warnings decide the result; infos and hints go no further than the
        // printed table.
        EXPECT_EQ(errors, 0) << label(*sets[row]) << "\n" << line;
        EXPECT_EQ(warnings, 0) << label(*sets[row]) << "\n" << line;
        ++row;
    }
    EXPECT_EQ(row, files.size()) << "the validator did not report on every file:\n" << run.log;
    EXPECT_TRUE(cut_reported) << "the validator passed a file cut short:\n" << run.log;
    std::cout << table;
}

// The six generated_100k parts cover sets 0 to 35 without a gap: 7 + 7 + 7 + 7 + 5 + 3 = 36. The
// names become test names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Inputs, ValidatorTable,
                         ::testing::Values(Input{"helix"}, Input{"ring"}, Input{"enclosed"}, Input{"far_out"},
                                           Input{"generated_2k", 2000, 20},
                                           Input{"generated_100k_part1", 100000, 40, 0, 7},
                                           Input{"generated_100k_part2", 100000, 40, 7, 7},
                                           Input{"generated_100k_part3", 100000, 40, 14, 7},
                                           Input{"generated_100k_part4", 100000, 40, 21, 7},
                                           Input{"generated_100k_part5", 100000, 40, 28, 5},
                                           Input{"generated_100k_part6", 100000, 40, 33, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorn::client_testing
