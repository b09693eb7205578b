// The line on standard error that follows every failure: where (file and
// line from 1) and why, while standard output keeps its message.

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/run_helpers.h"

namespace vorn {
namespace {

using testing::ChangeDir;
using testing::TempDir;
using testing::convert;
using testing::read_file;
using testing::run_words;
using testing::write_file;

// Runs the vorn converter on dot files that make it fail, and checks the exit status, the message
// on standard output and the explanation on standard error. Rows of LocatedCase go through one
// parameterised test by way of convert, which returns status, messages, output and errors
// together. Unopenable files and wrong option words are tried with run_words inside a temporary
// folder. The later tests start the real binary through Shell, because pipes, appending
// redirections and a departing reader need a real command line. A few successful runs sit beside
// the failures, to show what must stay silent or unchanged.
struct LocatedCase {
    // Becomes the last part of the test's name through the lambda at the end of the table, so it
    // must be unique and hold only letters, digits and underscores, as GoogleTest demands.
    const char* name;
    // Text of the input, which the expected errors call in.vrn. Adding or removing a line break
    // before the faulty line shifts the number expected in error.
    std::string dots;
    // Option words in command-line order; an option and its value are two separate words, as in
    // {"o", "/dev/full"}.
    std::vector<std::string> words;
    std::string message_start;  // how the unchanged message on standard output begins
    // Compared in full, final line break included, so rewording an error in the program means
    // editing its row here. It may hold more than one line: radius_on_a_later_pass expects a
    // warning before the error.
    std::string error;          // the whole line on standard error
};

// Keeps no state of its own; GoogleTest builds a new fixture for each row, so a row can be added,
// moved or run alone without touching the others.
class LocatedFailure : public ::testing::TestWithParam<LocatedCase> {};

// The three checks are EXPECT, not ASSERT, so a failing row reports a wrong status, message and
// error in one run.
TEST_P(LocatedFailure, NamesTheFileTheLineAndTheReason) {
    const LocatedCase& c = GetParam();
    const auto result = convert(c.dots, c.words);
    EXPECT_EQ(result.status, 1);
    // Only the beginning is compared, so a row need not repeat the rest of a long message. If the
    // program prints less than message_start, substr returns what there is and the check fails
    // without throwing.
    EXPECT_EQ(result.messages.substr(0, c.message_start.size()), c.message_start) << result.messages;
    EXPECT_EQ(result.errors, c.error);
}

// Comments, blank lines and CRLF breaks before the fault count as lines.
const std::string preamble = "; made by hand\r\n\r\nR = 0.5\n";

INSTANTIATE_TEST_SUITE_P(
    Faults, LocatedFailure,
    ::testing::Values(
        LocatedCase{"plain_fields", preamble + "0 0 0 1\n1 1 1\n", {}, "\nVORN ERR: Insufficient data",
                    "vorn: in.vrn:5: a plain dot line needs four numbers separated by spaces: x y z radius "
                    "(variables and arithmetic work only in the comma form, x, y, z, radius)\n"},
        LocatedCase{"variable_in_plain_form", "0 0 0 1\n1 1 1 R\n", {}, "\nVORN ERR: Invalid radius",
                    "vorn: in.vrn:2: the radius, the fourth field, is 'R', which is not a number and reads as 0; "
                    "variables and arithmetic work only in the comma form, x, y, z, radius\n"},
        LocatedCase{"radius_not_positive", "0 0 0 1\n1, 1, 1, -1\n", {}, "\nVORN ERR: Invalid radius",
                    "vorn: in.vrn:2: the radius, the fourth value of a dot, must be greater than 0\n"},
        LocatedCase{"radius_written_as_zero", "0 0 0 1\n1 1 1 0.35\n", {"0"}, "\nVORN ERR: Invalid radius",
                    "vorn: in.vrn:2: the radius 0.35 is greater than 0, but at the run's 0 decimal places (option 0) "
                    "it is written as 0, which a ray tracer refuses or draws as nothing; option 1 (1 place) writes "
                    "it, and options up to 9 give more\n"},
        LocatedCase{"radius_too_small_for_any_places", "0 0 0 1\n1 1 1 1e-12\n", {}, "\nVORN ERR: Invalid radius",
                    "vorn: in.vrn:2: the radius 1e-12 is greater than 0, but at the run's 6 decimal places (option 6) "
                    "it is written as 0, which a ray tracer refuses or draws as nothing; even 9 places write it as 0, "
                    "so scale the data up\n"},
        LocatedCase{"hash_comment_of_four_words", "0 0 0 1\n# the second cluster\n", {}, "\nVORN ERR: Invalid radius",
                    "vorn: in.vrn:2: this line begins with '#', which begins no comment here: a comment begins with "
                    "';', as '; a note' does\n"},
        LocatedCase{"hash_comment", "0 0 0 1\n# next\n", {}, "\nVORN ERR: Insufficient data",
                    "vorn: in.vrn:2: this line begins with '#', which begins no comment here: a comment begins with "
                    "';', as '; a note' does\n"},
        LocatedCase{"lower_case_assignment", "0 0 0 1\nr = 0.5\n", {}, "\nVORN ERR: Insufficient data",
                    "vorn: in.vrn:2: a variable is a capital letter, A to Z, so 'r = ...' is read as a dot line; "
                    "write 'R = ...'\n"},
        LocatedCase{"tabs_between_fields", "0 0 0 1\n1\t2\t3\t4\n", {}, "\nVORN ERR: Insufficient data",
                    "vorn: in.vrn:2: the numbers of this line are parted by tabs, but a plain dot line needs spaces "
                    "between its four numbers, x y z radius (a tab counts only beside a space)\n"},
        LocatedCase{"few_commas", "0 0 0 1\n1, 1, 1 1\n", {}, "\nVORN ERR: Insufficient commas",
                    "vorn: in.vrn:2: a dot in the comma form needs four expressions separated by three commas: "
                    "x, y, z, radius\n"},
        LocatedCase{"many_commas", "0 0 0 1\n1, 1, 1, 1, 1\n", {}, "\nVORN ERR: Too many commas",
                    "vorn: in.vrn:2: a dot in the comma form has exactly four expressions separated by three "
                    "commas: x, y, z, radius\n"},
        LocatedCase{"assignment_in_field", "0 0 0 1\n1, A = 2, 1, 1\n", {}, "\nVORN ERR: Invalid variable",
                    "vorn: in.vrn:2: an assignment (a variable A to Z, \"=\", an expression) stands alone on its "
                    "line; it cannot be one of a dot's four fields\n"},
        LocatedCase{"out_of_range", "0 0 0 1\n1e999 1 1 1\n", {}, "\nVORN ERR: Number out of range",
                    "vorn: in.vrn:2: a value of this dot is too large to compute with (beyond about 1.8e308) or "
                    "is not a number\n"},
        LocatedCase{"syntax", "0 0 0 1\nA = 2 + * 3\n1 1 1 1\n", {}, "\nVORN ERR: Ooops, some sort",
                    "vorn: in.vrn:2: this expression cannot be read; expressions use numbers, the variables A to "
                    "Z (capitals), + - * / % ^ and parentheses\n"},
        LocatedCase{"parenthesis", "0 0 0 1\n1, (2, 1, 1\n", {}, "\nVORN ERR: Ooops, unbalanced",
                    "vorn: in.vrn:2: a parenthesis of this expression is not closed, or one closes that was "
                    "never opened\n"},
        LocatedCase{"empty_field", "0 0 0 1\n1, , 1, 1\n", {}, "\nVORN ERR: Ooops, no expression",
                    "vorn: in.vrn:2: an expression is missing: each of the four fields of a dot in the comma "
                    "form, and the right side of an assignment, needs one\n"},
        LocatedCase{"divide_by_zero", "0 0 0 1\n\n1, 1 / 0, 1, 1\n", {}, "\nVORN ERR: Ooops, divide",
                    "vorn: in.vrn:3: this expression divides by zero (with / or %)\n"},
        // Good on the first read, 0 on the next: the writer pass finds it.
        // The warning of the survey's reading comes first.
        LocatedCase{"radius_on_a_later_pass", "0 0 0 1\nC = C + 1\n1, 1, 1, 2 - C\n", {},
                    "\nVORN ERR: Invalid radius",
                    "vorn: in.vrn:2: warning: variable C is read before its first assignment, in this line; it is "
                    "0 for the header's measures, but the scene text reads the value C holds by then\n"
                    "vorn: in.vrn:3: the radius, the fourth value of a dot, must be greater than 0\n"},
        LocatedCase{"lone_dot", "0 0 0 1\n1 1 1 1\n\n; alone\n5 5 5 1\n\n7 7 7 1\n8 8 8 1\n", {"m"},
                    "\nVORN ERR: Lone coodinate",
                    "vorn: in.vrn:5: with option m every cluster needs at least two dots, and this dot stands "
                    "alone between blank lines; add a dot to its cluster, remove the blank line before or after "
                    "it, or leave out m\n"},
        LocatedCase{"degenerate", "0 0 0 1\n1 1 1 1\n; same centre\n1 1 1 2\n", {}, "\nVORN ERR:\n   Degenerate",
                    "vorn: in.vrn:4: this dot has the same centre as the dot it is joined to (line 2), so no "
                    "cone can join them; move or remove one of the two\n"},
        // The closing link of option c joins the last dot to the first.
        LocatedCase{"degenerate_closing_link", "0 0 0 1\n1 1 1 1\n0 0 0 2\n", {"c"}, "\nVORN ERR:\n   Degenerate",
                    "vorn: in.vrn:1: this dot has the same centre as the dot it is joined to (line 3), so no "
                    "cone can join them; move or remove one of the two\n"},
        LocatedCase{"grouped_degenerate", "0 0 0 1\n1 1 1 1\n\n1 1 1 2\n3 3 3 1\n", {"g"},
                    "\nVORN ERR:\n   Degenerate",
                    "vorn: in.vrn:4: this dot has the same centre as the dot it is joined to (line 2), so no "
                    "cone can join them; move or remove one of the two\n"},
        LocatedCase{"no_data", "; nothing\n", {}, "\nVORN ERR: No data found",
                    "vorn: in.vrn: the file holds no dot lines; each dot is a line of four numbers, x y z "
                    "radius\n"},
        LocatedCase{"one_dot", "0 0 0 1\n", {}, "\nVORN ERR: You need at least two",
                    "vorn: in.vrn: the file holds only one dot; a scene needs at least two\n"},
        LocatedCase{"no_blanks", "0 0 0 1\n1 1 1 1\n", {"m"}, "\nVORN ERR: Multi (/m)",
                    "vorn: in.vrn: option m writes one union per cluster, but no blank line separates clusters in "
                    "the file; add blank lines between clusters or leave out m\n"},
        LocatedCase{"output_folder_missing", "0 0 0 1\n1 1 1 1\n", {"o", "no/such/out.inc"},
                    "\nVORN ERR: Unable to open output file", "vorn: no/such/out.inc: No such file or directory\n"},
        LocatedCase{"output_full", "0 0 0 1\n1 1 1 1\n", {"o", "/dev/full"},
                    "\nVORN ERR: A problem occurred writing", "vorn: /dev/full: No space left on device\n"},
        LocatedCase{"output_is_input", "0 0 0 1\n1 1 1 1\n", {"o", "./in.vrn"},
                    "\nVORN ERR: Input and output files must be different",
                    "vorn: ./in.vrn: is the input file itself, and writing it would destroy the dots; choose "
                    "another output name\n"}),
    [](const ::testing::TestParamInfo<LocatedCase>& info) { return std::string(info.param.name); });

// Plain TESTs register under the suite LocatedFailure, while the table's rows register under
// Faults/LocatedFailure, so a filter for both needs a pattern such as *LocatedFailure*.
TEST(LocatedFailure, FilesThatCannotBeOpenedGiveTheSystemsReason) {
    TempDir dir;
    // Declared after dir and therefore destroyed before it, so the folder outlives the object that
    // made it the working directory.
    ChangeDir here(dir.path());
    auto missing = run_words({"i", "absent.vrn", "qt"});
    EXPECT_EQ(missing.errors, "vorn: absent.vrn: No such file or directory\n");
    // A folder is a case of its own: on Linux it can be opened for reading, and only the read
    // fails. The program must still report it as an input that cannot be opened.
    auto folder = run_words({"i", dir.path(), "qt"});
    EXPECT_EQ(folder.errors, "vorn: " + dir.path() + ": Is a directory\n");
    EXPECT_EQ(folder.messages, "\nVORN ERR: Unable to open input file\n");
}

TEST(LocatedFailure, AnOptionWordThatNamesAFileHintsAtI) {
    TempDir dir;
    ChangeDir here(dir.path());
    // The hint depends on the file being there, so it is written before the run; zz below names no
    // file and gets the ordinary answer.
    write_file("dots.vrn", "0 0 0 1\n1 1 1 1\n");
    const auto named = run_words({"dots.vrn"});
    EXPECT_EQ(named.messages, "VORN ERR: Invalid option: dots.vrn\n");
    EXPECT_EQ(named.errors,
              "vorn: option 'dots.vrn': not an option, but it names a file; to convert it, give it with i: vorn i "
              "dots.vrn\n");
    // Any other wrong word: the options it comes close to, if any.
    const auto plain = run_words({"zz"});
    EXPECT_EQ(plain.messages, "VORN ERR: Invalid option: zz\n");
    EXPECT_EQ(plain.errors, "vorn: option 'zz': no such option (vorn --help lists every option)\n");
}

// Guards against notes or warnings creeping into a clean conversion, where both streams must stay
// empty.
TEST(LocatedFailure, ASuccessfulRunIsSilentOnStandardError) {
    const auto result = convert("0 0 0 1\n1 1 1 1\n", {});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.messages, "");
    EXPECT_EQ(result.errors, "");
}

TEST(ByteOrderMark, IsSkippedBeforeTheFirstLine) {
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows: "\xBF2" would be read as one oversized escape, not as a byte and a 2.
    const auto marked = convert("\xEF\xBB\xBF" "2 0 0 1\n3 0 0 1\n", {});
    const auto plain = convert("2 0 0 1\n3 0 0 1\n", {});
    ASSERT_EQ(marked.status, 0) << marked.messages;
    EXPECT_EQ(marked.output, plain.output);
    // Only at the very start: elsewhere the bytes are no number, as before.
    const auto later = convert("2 0 0 1\n\xEF\xBB\xBF" "3 0 0 1\n", {});
    // The misplaced bytes stand in the x field, where a bad number does not stop the run; in the
    // radius it could end it with an error. The difference therefore has to be looked for in the
    // scene.
    ASSERT_EQ(later.status, 0);
    EXPECT_NE(later.output, plain.output);
}

// The real program with "-" for its streams.
struct Shell {
    TempDir dir;
    // Stays -1 until a command has run, and returns to -1 if one did not exit normally; no real
    // exit status, 0 to 255, can be mistaken for it.
    int status = -1;
    std::string out;
    std::string err;

    // Runs one command line inside dir and refreshes status and err. The cd happens in the child
    // shell, so the test process keeps its own working directory.
    void run(const std::string& command) {
        // The redirection is glued to the end of the text, so in a pipeline it catches only the
        // last command's standard error. The status is likewise the last command's, so the program
        // under test must come last or record its own.
        const std::string line = "cd '" + dir.path() + "' && " + command + " 2>err.txt";
        const int raw = std::system(line.c_str());
        // std::system gives a wait status, not the exit code: on Linux an exit with 1 arrives as
        // 256, and WEXITSTATUS turns it back into 1.
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        err = read_file(dir.file("err.txt"));
    }
};

TEST(StandardStreams, DashReadsStandardInputAndWritesStandardOutput) {
    // The path must hold from any folder, since Shell::run changes directory before the program
    // starts.
    const std::string vorn = VORN_BINARY;
    Shell sh;
    write_file(sh.dir.file("in.vrn"), "0 0 0 1\n1 1 1 1\n");
    // Makes the reference scene, with both files given by name, for the piped run to be compared
    // with.
    sh.run("'" + vorn + "' i in.vrn o file.inc qt");
    const std::string by_name = read_file(sh.dir.file("file.inc"));

    sh.run("cat in.vrn | '" + vorn + "' i - o - qt > piped.inc");
    EXPECT_EQ(sh.status, 0);
    EXPECT_EQ(sh.err, "");
    const std::string piped = read_file(sh.dir.file("piped.inc"));
    // Only the names in the header differ.
    EXPECT_NE(piped.find("// Source file:                -\n"), std::string::npos);
    // The comparison starts at the "// *--[" marker, past the lines that name the files. Should
    // either text lack the marker, substr throws on npos and the test fails instead of comparing
    // nothing.
    EXPECT_EQ(piped.substr(piped.find("// *--[")), by_name.substr(by_name.find("// *--[")));

    // Appending: the shell's file keeps what it held.
    write_file(sh.dir.file("log.inc"), "kept\n");
    // The shell opens log.inc for appending, so the five bytes of "kept\n" survive only if the
    // program does not truncate its standard output.
    sh.run("'" + vorn + "' i in.vrn o - qt >> log.inc");
    EXPECT_EQ(read_file(sh.dir.file("log.inc")).substr(0, 5), "kept\n");

    // A line error names standard input.
    sh.run("printf '0 0 0 1\\n1 1\\n' | '" + vorn + "' i - o out.inc qt > msg.txt");
    EXPECT_EQ(sh.status, 1);
    // The first 28 characters reach just past the line number, 2, where the printf text has two
    // fields instead of four. The output has a name here, so the usual message goes to msg.txt and
    // err holds only this error.
    EXPECT_EQ(sh.err.substr(0, 28), "vorn: (standard input):2: a ");
}

TEST(StandardStreams, StandardOutputThatIsTheInputIsRefusedAndTheInputKept) {
    const std::string vorn = VORN_BINARY;
    Shell sh;
    const std::string dots = "0 0 0 1\n1 1 1 1\n";
    write_file(sh.dir.file("a.vrn"), dots);
    // Appending matters: with a single > the shell would empty a.vrn before the program started,
    // leaving no dots to protect. The words a.vrn and - have nothing in common, so comparing names
    // cannot reveal that both are one file.
    sh.run("'" + vorn + "' i a.vrn o - qt >> a.vrn");
    EXPECT_EQ(sh.status, 1);
    // The message goes to standard error, since standard output is the
    // scene, each line begun as every line there is.
    EXPECT_EQ(sh.err,
              "vorn: VORN ERR: Input and output files must be different\n"
              "vorn: (standard output): is the input file itself, and writing it would destroy the dots; "
              "choose another output name\n");
    // Compared whole, since even one appended byte would mean that writing began before the
    // refusal.
    EXPECT_EQ(read_file(sh.dir.file("a.vrn")), dots);

    // Every write to /dev/full fails for lack of space. With buffered output such a failure may
    // appear only at the flush, so success must not be reported before that.
    sh.run("'" + vorn + "' i a.vrn o - qt > /dev/full");
    EXPECT_EQ(sh.status, 1);
    EXPECT_EQ(sh.err,
              "vorn: VORN ERR: A problem occurred writing the output file.\n"
              "vorn: (standard output): No space left on device\n");
}

// A reader of the scene that goes away (vorn ... o - | head) ends the run
// as it ends any filter of a pipeline: no word on either stream, and a
// status that is not 0.
TEST(StandardStreams, AReaderThatLeavesEndsTheRunQuietly) {
    const std::string vorn = VORN_BINARY;
    Shell sh;
    std::string dots;
    // Each dot has its own x, so no two neighbours share a centre and the run cannot stop as
    // degenerate. The scene of 60000 dots far exceeds a pipe's buffer, 64 KiB by default on Linux,
    // so writing is still going on when head leaves.
    for (int i = 0; i < 60000; ++i) dots += std::to_string(i) + " 1x 0 0.5\n";  // warned of, too
    write_file(sh.dir.file("in.vrn"), dots);
    // The same outcome is required with j 1 and with j 4; SCOPED_TRACE shows which of the two
    // failed.
    for (const char* threads : {"j 1", "j 4"}) {
        SCOPED_TRACE(threads);
        // The last command here is head, so Shell's status and err would be head's. The group in
        // parentheses therefore saves the program's own exit status and standard error in files.
        sh.run("( '" + vorn + "' i in.vrn o - " + threads + " 2>vorn-err.txt; echo $? >status.txt ) | head -c 10 >/dev/null");
        // A process killed by SIGPIPE would leave 141 (128 + 13) here, so 1 shows that the program
        // noticed the failed write and exited by itself.
        EXPECT_EQ(read_file(sh.dir.file("status.txt")), "1\n");
        EXPECT_EQ(read_file(sh.dir.file("vorn-err.txt")), "");
    }
}

}  // namespace
}  // namespace vorn
