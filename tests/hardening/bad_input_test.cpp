// Every way a run can fail, with its exact message and exit status 1, and
// what it leaves of the files: the input is never changed; when the input
// cannot be opened, or is the output itself, an existing output file is
// left as it was; otherwise the output holds exactly what was written
// before the failure (nothing at all for a failure of the survey pass).

#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "file_state.h"
#include "support/run_helpers.h"

namespace vorn::hardening {
namespace {

namespace fs = std::filesystem;
using testing::ChangeDir;
using testing::TempDir;
using testing::read_file;
using testing::run_words;
using testing::write_file;

const std::string previous_scene = "// the scene of an earlier run\n";

enum class Promise {
    output_untouched,  // an existing output file keeps its bytes and time
    output_empty,      // the output exists and holds nothing
    output_absent,     // no output file appears
    output_unchecked,  // a device: nothing to read back
};

struct Case {
    const char* name;
    std::string dots;
    std::vector<std::string> words;  // after "qt"; "i in.vrn o out.inc" unless given here
    std::string message;
    Promise promise;
    std::function<void()> prepare = {};  // runs in the temporary folder before the run
};

bool names_files(const std::vector<std::string>& words) {
    for (const std::string& w : words) {
        if (w == "i" || w == "o") return true;
    }
    return false;
}

void run_case(const Case& c) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ChangeDir here(dir.path());
    write_file("in.vrn", c.dots);
    age_file("in.vrn");
    if (c.promise == Promise::output_untouched) {
        write_file("out.inc", previous_scene);
        age_file("out.inc");
    }
    if (c.prepare) c.prepare();
    const FileState input_before = file_state("in.vrn");
    const FileState output_before = file_state("out.inc");

    std::vector<std::string> words{"qt"};
    if (!names_files(c.words)) words.insert(words.end(), {"i", "in.vrn", "o", "out.inc"});
    words.insert(words.end(), c.words.begin(), c.words.end());
    const testing::RunResult r = run_words(words);

    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.messages, c.message);
    EXPECT_EQ(file_state("in.vrn"), input_before) << "the input changed";
    switch (c.promise) {
        case Promise::output_untouched:
            EXPECT_EQ(file_state("out.inc"), output_before) << "the earlier output changed";
            break;
        case Promise::output_empty:
            EXPECT_TRUE(fs::exists("out.inc"));
            EXPECT_EQ(read_file("out.inc"), "");
            break;
        case Promise::output_absent:
            EXPECT_FALSE(fs::exists("out.inc"));
            break;
        case Promise::output_unchecked:
            break;
    }
}

TEST(BadInput, OptionErrorsTouchNoFile) {
    const Case cases[] = {
        {"invalid option", "0 0 0 1\n1 0 0 1\n", {"cx"}, "VORN ERR: Invalid option: cx\n", Promise::output_untouched},
        {"missing argument", "0 0 0 1\n1 0 0 1\n", {"n"}, fatal("Missing object name"), Promise::output_untouched},
        {"conflict", "0 0 0 1\n1 0 0 1\n", {"c", "m"}, fatal("/c and /m cannot be combined"),
         Promise::output_untouched},
        {"v and p", "0 0 0 1\n1 0 0 1\n", {"v", "p"}, fatal("/v and /p cannot be combined"),
         Promise::output_untouched},
        {"unsupported for Vivid", "0 0 0 1\n1 0 0 1\n", {"v", "qs"},
         fatal("VORN does not support the /qs parameter for Vivid in this version."), Promise::output_untouched},
        {"unsupported for PolyRay", "0 0 0 1\n1 0 0 1\n", {"p", "bs"},
         fatal("VORN does not support the /bs parameter for Polyray in this version."), Promise::output_untouched},
    };
    for (const Case& c : cases) run_case(c);
}

TEST(BadInput, InputThatCannotBeOpenedLeavesTheOutputAlone) {
    const std::string cannot = fatal("Unable to open input file");
    const std::string too_long_name(NAME_MAX + 1, 'd');
    const Case cases[] = {
        {"a missing file", "", {"i", "missing.vrn", "o", "out.inc"}, cannot, Promise::output_untouched},
        {"a directory", "", {"i", "folder", "o", "out.inc"}, cannot, Promise::output_untouched,
         [] { fs::create_directory("folder"); }},
        {"a name longer than the system takes", "", {"i", too_long_name, "o", "out.inc"}, cannot,
         Promise::output_untouched},
        {"an empty name", "", {"i", "", "o", "out.inc"}, cannot, Promise::output_untouched},
        {"the input is the output", "0 0 0 1\n1 0 0 1\n", {"i", "in.vrn", "o", "in.vrn"},
         fatal("Input and output files must be different"), Promise::output_untouched},
        {"the output is the input by another path", "0 0 0 1\n1 0 0 1\n", {"i", "in.vrn", "o", "./sub/../in.vrn"},
         fatal("Input and output files must be different"), Promise::output_untouched,
         [] { fs::create_directory("sub"); }},
        {"the output is a hard link to the input", "0 0 0 1\n1 0 0 1\n", {"i", "in.vrn", "o", "link.inc"},
         fatal("Input and output files must be different"), Promise::output_untouched,
         [] { fs::create_hard_link("in.vrn", "link.inc"); }},
    };
    for (const Case& c : cases) run_case(c);
}

// As root, run under an unprivileged user in a child process, since
// permissions do not stop root from reading.
TEST(BadInput, UnreadableInputLeavesTheOutputAlone) {
    TempDir dir;
    const std::string input = dir.file("in.vrn");
    const std::string output = dir.file("out.inc");
    write_file(input, "0 0 0 1\n1 0 0 1\n");
    ::chmod(input.c_str(), 0);
    write_file(output, previous_scene);
    ::chmod(output.c_str(), 0666);  // writable by anyone: only the program's order protects it
    ::chmod(dir.path().c_str(), 0755);
    age_file(input);
    age_file(output);
    const FileState input_before = file_state(input);
    const FileState output_before = file_state(output);

    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipe_fds[0]);
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(77);
        }
        if (::access(input.c_str(), R_OK) == 0 || ::chdir(dir.path().c_str()) != 0) ::_exit(77);
        const testing::RunResult r = run_words({"i", "in.vrn", "o", "out.inc", "qt"});
        if (::write(pipe_fds[1], r.messages.data(), r.messages.size()) < 0) ::_exit(126);
        ::_exit(r.status);
    }
    ::close(pipe_fds[1]);
    std::string messages;
    char buf[256];
    ssize_t n;
    while ((n = ::read(pipe_fds[0], buf, sizeof buf)) > 0) messages.append(buf, static_cast<std::size_t>(n));
    ::close(pipe_fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no user here is stopped by a missing read permission";
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(messages, fatal("Unable to open input file"));
    EXPECT_EQ(file_state(input), input_before);
    EXPECT_EQ(file_state(output), output_before) << "the earlier output changed";
}

TEST(BadInput, OutputThatCannotBeWritten) {
    const std::string cannot = fatal("Unable to open output file");
    const std::string two_dots = "0 0 0 1\n1 0 0 1\n";
    std::string beyond_path_max = "out";
    while (beyond_path_max.size() <= PATH_MAX) beyond_path_max += "/" + std::string(200, 'o');
    const Case cases[] = {
        {"a folder that does not exist", two_dots, {"i", "in.vrn", "o", "nowhere/out.inc"}, cannot,
         Promise::output_absent},
        {"a folder", two_dots, {"i", "in.vrn", "o", "out.inc"}, cannot, Promise::output_unchecked,
         [] { fs::create_directory("out.inc"); }},
        {"a path longer than PATH_MAX", two_dots, {"i", "in.vrn", "o", beyond_path_max}, cannot,
         Promise::output_absent},
        {"a full device", two_dots, {"i", "in.vrn", "o", "/dev/full"}, fatal("A problem occurred writing the output file."),
         Promise::output_unchecked},
    };
    for (const Case& c : cases) run_case(c);
    EXPECT_FALSE(fs::exists("nowhere")) << "a missing folder was created";
}

TEST(BadInput, SurveyFailuresLeaveAnEmptyOutput) {
    const std::string no_data = fatal("No data found in input file!");
    const std::string bad_radius = fatal("Invalid radius value encountered");
    const std::string out_of_range = "Number out of range in this line:";
    const std::string lone = "\nVORN ERR: Lone coodinate found at line: 1\n"
                             "          You need at least 2 coordinates in each cluster to use /m\n";
    const std::string huge_note = std::string(1, ';').append(6 << 20, 'x');
    const std::string nested = std::string(1001, '(') + "1";
    const Case cases[] = {
        {"an input that fails to read", "", {"i", "/proc/self/mem", "o", "out.inc"},
         fatal("A problem occurred reading the input file."), Promise::output_empty},
        {"an empty file", "", {}, no_data, Promise::output_empty},
        {"only blank lines", "\n\n   \n\t\n\r\n", {}, no_data, Promise::output_empty},
        {"only notes and assignments", "; a\nA = 1\n\n", {}, no_data, Promise::output_empty},
        {"a radius of 0", "0 0 0 1\n1 0 0 0\n", {}, bad_radius, Promise::output_empty},
        {"a negative radius", "0 0 0 -1\n1 0 0 1\n", {}, bad_radius, Promise::output_empty},
        {"inf is no number: radius 0", "0 0 0 1\n1 0 0 inf\n", {}, bad_radius, Promise::output_empty},
        {"nan is variable N: radius 0", "0 0 0 1\n1, 0, 0, nan\n", {}, bad_radius, Promise::output_empty},
        {"0x10 reads as 0: radius 0", "0 0 0 1\n1 0 0 0x10\n", {}, bad_radius, Promise::output_empty},
        {"one dot", "0 0 0 1\n", {}, fatal("You need at least two sets of coordinates to process"),
         Promise::output_empty},
        {"m and one cluster", "0 0 0 1\n1 0 0 1\n", {"m"}, fatal("Multi (/m) parameter selected, but no blanks in data"),
         Promise::output_empty},
        {"m and a lone dot", "0 0 0 1\n\n1 0 0 1\n2 0 0 1\n", {"m"}, lone, Promise::output_empty},
        {"one comma", "0 0 0 1\n1, 0 0 1\n", {}, line_message("Insufficient commas in this line:", "1, 0 0 1\n"),
         Promise::output_empty},
        {"four commas", "0 0 0 1\n  1,0,0,1,2\n", {}, line_message("Too many commas in this line:", "1,0,0,1,2\n"),
         Promise::output_empty},
        {"three fields", "0 0 0 1\n1 0 0\n", {}, line_message("Insufficient data in this line:", "1 0 0\n"),
         Promise::output_empty},
        {"an assignment in a field", "0 0 0 1\n1, 0, 0, R = 2\n", {},
         line_message("Invalid variable assignment in this line:", "1, 0, 0, R = 2\n"), Promise::output_empty},
        {"1e999", "0 0 0 1\n1e999 0 0 1\n", {}, line_message(out_of_range, "1e999 0 0 1\n"), Promise::output_empty},
        {"-1e999 in a sum", "0 0 0 1\n0, -1e999, 0, 1\n", {}, line_message(out_of_range, "0, -1e999, 0, 1\n"),
         Promise::output_empty},
        {"a product beyond the range", "0 0 0 1\n0, 0, 1e308*10, 1\n", {},
         line_message(out_of_range, "0, 0, 1e308*10, 1\n"), Promise::output_empty},
        {"the last line without its break", "0 0 0 1\n1e999 0 0 1", {}, line_message(out_of_range, "1e999 0 0 1"),
         Promise::output_empty},
        {"a CRLF line shows one line break", "0 0 0 1\r\n1 0 0\r\n", {},
         line_message("Insufficient data in this line:", "1 0 0\n"), Promise::output_empty},
        {"a NUL byte ends no field", std::string("0 0 0 1\n1 0 0\0\n", 15), {},
         line_message("Insufficient data in this line:", std::string("1 0 0\0\n", 7)), Promise::output_empty},
        {"a line of six megabytes", "0 0 0 1\n1 0 0" + huge_note + "\n", {},
         line_message("Insufficient data in this line:", "1 0 0" + huge_note + "\n"), Promise::output_empty},
        {"syntax", "0 0 0 1\n2 + * 3, 0, 0, 1\n", {},
         expression_message("some sort of syntax error in variable usage", " 3"), Promise::output_empty},
        {"parentheses", "0 0 0 1\n(1+2, 0, 0, 1\n", {},
         expression_message("unbalanced parentheses in variable usage", "1+2"), Promise::output_empty},
        {"no expression", "0 0 0 1\n1, , 0, 1\n", {}, expression_message("no expression present for variable", " "),
         Promise::output_empty},
        {"divide by zero", "0 0 0 1\n6/0, 0, 0, 1\n", {}, expression_message("divide by zero in variable usage", "/0"),
         Promise::output_empty},
        {"nesting too deep", "0 0 0 1\nX = " + nested + "\n", {},
         expression_message("some sort of syntax error in variable usage", "1"), Promise::output_empty},
    };
    for (const Case& c : cases) run_case(c);
}

// A failure while the scene is written: the output keeps every byte written
// before it, which is what a run of the same file without the fault wrote
// up to that point. C = C + 1 makes the last dot differ between the survey
// pass (C = 1) and the later passes (C >= 2): 1 % C is 0, then 1.
TEST(BadInput, WriterFailuresKeepWhatWasWritten) {
    struct WriterCase {
        const char* name;
        std::string last_line;  // the fault on later reads
        std::vector<std::string> words;
        std::string message;
    };
    const std::string head = "0 0 0 1\n2 0 0 1\nC = C + 1\n";
    const std::string good_last = "3, 0, 0, 1\n";
    const std::string same_centre =
        "\nVORN ERR:\n   Degenerate cone coordinates encountered in in.vrn -\n"
        "   These coordinates must be different to produce a valid cone:\n"
        "   Set 1: 2.00000000 0.00000000 0.00000000 1.00000000\n"
        "   Set 2: 2.00000000 0.00000000 0.00000000 1.00000000\n";
    const std::string degenerate = "3 - 1 % C, 0, 0, 1\n";
    // In the grouped layouts the connectors come in a later pass than the
    // spheres: (C - C % 3) / 3 is 0 until then.
    const std::string degenerate_late = "3 - (C - C % 3)/3, 0, 0, 1\n";
    const WriterCase cases[] = {
        {"same centres, POV-Ray", degenerate, {}, same_centre},
        {"same centres, PolyRay", degenerate, {"p"}, same_centre},
        {"same centres, Vivid", degenerate, {"v"}, same_centre},
        {"same centres, ends joined", degenerate, {"c"}, same_centre},
        {"same centres, cones only", degenerate, {"co"}, same_centre},
        {"same centres, verbose and quadric", degenerate, {"cv", "qs"}, same_centre},
        {"same centres, grouped", degenerate_late, {"g"}, same_centre},
        {"same centres, grouped for Vivid", degenerate_late, {"v", "g"}, same_centre},
        {"radius 0", "3, 0, 0, 1 - 1 % C\n", {}, fatal("Invalid radius value encountered")},
        {"radius 0, spheres only", "3, 0, 0, 1 - 1 % C\n", {"so"}, fatal("Invalid radius value encountered")},
        {"divide by zero", "3, 0, 0, 1/(1 - 1 % C)\n", {},
         expression_message("divide by zero in variable usage", "/(1 - 1 % C)")},
        {"out of range", "3, 0, 0, 1 + (1 % C)*1e308*10\n", {},
         line_message("Number out of range in this line:", "3, 0, 0, 1 + (1 % C)*1e308*10\n")},
    };
    for (const WriterCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> words{"i", "in.vrn", "o", "out.inc", "qt"};
        words.insert(words.end(), c.words.begin(), c.words.end());

        TempDir good_dir;
        std::string reference;
        {
            ChangeDir here(good_dir.path());
            write_file("in.vrn", head + good_last);
            const testing::RunResult good = run_words(words);
            ASSERT_EQ(good.status, 0) << good.messages;
            reference = read_file("out.inc");
        }
        TempDir dir;
        ChangeDir here(dir.path());
        write_file("in.vrn", head + c.last_line);
        age_file("in.vrn");
        const FileState input_before = file_state("in.vrn");
        const testing::RunResult r = run_words(words);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.messages, c.message);
        EXPECT_EQ(file_state("in.vrn"), input_before) << "the input changed";
        const std::string kept = read_file("out.inc");
        EXPECT_NE(kept.find("// *--[ VORN DATA FOLLOW ]--*"), std::string::npos) << "the header was lost";
        EXPECT_LT(kept.size(), reference.size());
        EXPECT_EQ(kept, reference.substr(0, kept.size())) << "the output differs from what was written";
    }
}

TEST(BadInput, NumberBeyondTheSceneTextKeepsTheHeaderWritten) {
    TempDir dir;
    ChangeDir here(dir.path());
    // Each dot is finite, but the object's size is not.
    write_file("in.vrn", "1e308 0 0 1\n-1e308 0 0 1\n");
    age_file("in.vrn");
    const FileState input_before = file_state("in.vrn");
    const testing::RunResult r = run_words({"i", "in.vrn", "o", "out.inc", "qt"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.messages, fatal("A number in the scene text is out of range."));
    EXPECT_EQ(file_state("in.vrn"), input_before);
    const std::string kept = read_file("out.inc");
    EXPECT_EQ(kept.rfind("//-----", 0), 0u) << "the header was lost";
    EXPECT_EQ(kept.back(), '\n');
    EXPECT_FALSE(holds_non_finite(kept));
}

// Inputs that look dangerous but are valid: the run completes, the input
// stays as it was, and nothing infinite or undefined reaches the scene.
TEST(HardInput, ValidOddInputConverts) {
    struct GoodCase {
        const char* name;
        std::string dots;
        std::vector<std::string> words;
        std::string must_hold;
    };
    const std::string long_name(10000, 'N');
    const std::string huge_gap(5 << 20, ' ');
    const GoodCase cases[] = {
        {"0x10, inf and nan read as 0", "0x10 inf nan 1\n7 0 0 1\n0x10, inf, nan, 2\n", {"vxa"},
         "sphere { < 0, 0, 0 >, 1 }"},
        {"NUL bytes inside fields and notes", std::string("5\0 0 0 1\n; \0\n6 0 0\0 1\n", 22), {"vxa"},
         "sphere { < 5, 0, 0 >, 1 }"},
        {"a note of six megabytes", std::string("; ").append(6 << 20, 'n') + "\n1 0 0 1\n2 0 0 1\n", {}, "sphere"},
        {"a dot spread over five megabytes", "1" + huge_gap + "0" + huge_gap + "0 1\n2 0 0 1\n", {"vxa"},
         "sphere { < 1, 0, 0 >, 1 }"},
        {"the largest finite numbers", "1e307 0 0 1\n-1e307 0 0 1\n", {}, "sphere"},
        {"an object name of 10,000 characters", "1 0 0 1\n2 0 0 1\n", {"n", long_name}, long_name},
        {"names with spaces and non-ASCII", "1 0 0 1\n2 0 0 1\n", {"n", "Tür mit Glück", "tu", "Ça va"},
         "Tür mit Glück"},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ChangeDir here(dir.path());
        write_file("in.vrn", c.dots);
        age_file("in.vrn");
        const FileState before = file_state("in.vrn");
        std::vector<std::string> words{"i", "in.vrn", "o", "out.inc", "qt"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        const testing::RunResult r = run_words(words);
        EXPECT_EQ(r.status, 0) << r.messages;
        EXPECT_EQ(r.messages, "");
        EXPECT_EQ(file_state("in.vrn"), before);
        const std::string scene = read_file("out.inc");
        EXPECT_NE(scene.find(c.must_hold), std::string::npos);
        EXPECT_FALSE(holds_non_finite(scene));
    }
}

TEST(HardInput, FileNamesWithSpacesAndNonAscii) {
    TempDir dir;
    ChangeDir here(dir.path());
    const std::string input = "mes points é ü.vrn";
    const std::string output = "scène finale 出力.inc";
    write_file(input, "1 0 0 1\n2 0 0 1\n");
    const testing::RunResult r = run_words({"i", input, "o", output, "qt"});
    EXPECT_EQ(r.status, 0) << r.messages;
    const std::string scene = read_file(output);
    EXPECT_NE(scene.find(input), std::string::npos) << "the header names the source";
    EXPECT_NE(scene.find(output), std::string::npos) << "the header names the destination";
}

}  // namespace
}  // namespace vorn::hardening
