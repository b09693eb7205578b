// Every way a run can fail, with its exact message and exit status 1, and
// what it leaves of the files: the input is never changed, an existing
// output keeps its bytes and time, no output appears where there was none,
// and no temporary file is left in the output's folder or in TMPDIR.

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

// What an earlier run is taken to have left in out.inc; a failing run must not replace it.
const std::string previous_scene = "// the scene of an earlier run\n";

enum class Promise {
    output_untouched,  // run twice: an existing output keeps its bytes and time; none appears otherwise
    output_unchecked,  // a device or a folder: nothing to read back
};

// One failing run and what it must say. prepare has a default, so table rows that need no extra
// files can leave it out.
struct Case {
    const char* name;
    std::string dots;
    std::vector<std::string> words;  // after "qt"; "i in.vrn o out.inc" unless given here
    std::string message;
    Promise promise;
    std::function<void()> prepare = {};  // runs in the temporary folder before the run
};

// Looks for the exact words i and o anywhere, even where one is the argument of another option.
// Either one turns off both default names, so a case that gives one must give the other too.
bool names_files(const std::vector<std::string>& words) {
    for (const std::string& w : words) {
        if (w == "i" || w == "o") return true;
    }
    return false;
}

// Sets up fresh folders, records their state, runs once and compares. The output's folder and
// TMPDIR are two different folders, so a file left behind shows which of them it was left in.
void run_once(const Case& c, bool earlier_output) {
    SCOPED_TRACE(earlier_output ? "over an earlier output" : "without an earlier output");
    TempDir dir;
    TempDir tmp;
    ScopedTmpdir use_tmp(tmp.path());
    ChangeDir here(dir.path());
    write_file("in.vrn", c.dots);
    age_file("in.vrn");
    if (earlier_output) {
        // Mode 0640 is unlike what a newly created file usually gets, so an output that was
        // replaced, even by the same bytes, would show in its permissions.
        write_file("out.inc", previous_scene);
        ::chmod("out.inc", 0640);
        age_file("out.inc");
    }
    // Runs before the states below are recorded, so folders and links it makes count as already
    // there and not as left behind. Calling an empty std::function would throw, hence the test.
    if (c.prepare) c.prepare();
    const FileState input_before = file_state("in.vrn");
    const FileState output_before = file_state("out.inc");
    const std::vector<std::string> entries_before = folder_entries(".");

    std::vector<std::string> words{"qt"};
    // The default names go in front and the case's words last. That lets a case end in an option
    // without its argument, such as n, with nothing after it to be taken as one.
    if (!names_files(c.words)) words.insert(words.end(), {"i", "in.vrn", "o", "out.inc"});
    words.insert(words.end(), c.words.begin(), c.words.end());
    const testing::RunResult r = run_words(words);

    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.messages, c.message);
    EXPECT_EQ(file_state("in.vrn"), input_before) << "the input changed";
    // This also covers the run without an earlier output: a new out.inc would add an entry.
    EXPECT_EQ(folder_entries("."), entries_before) << "a file was left in the output's folder";
    EXPECT_EQ(folder_entries(tmp.path()), std::vector<std::string>{}) << "a file was left in TMPDIR";
    if (c.promise == Promise::output_untouched) {
        EXPECT_EQ(file_state("out.inc"), output_before) << "the earlier output changed";
        if (earlier_output) {
            EXPECT_EQ(permission_bits("out.inc"), 0640u);
        }
    }
}

// The run over an earlier output is left out for output_unchecked: one such case makes a folder
// called out.inc, which would clash with a file of that name.
void run_case(const Case& c) {
    SCOPED_TRACE(c.name);
    run_once(c, false);
    if (c.promise == Promise::output_untouched) run_once(c, true);
}

TEST(BadInput, OptionErrorsTouchNoFile) {
    // The dots are valid in each row, so the options alone cause the failure. The first message is
    // spelled out because it does not take the form that fatal builds for the others, and it
    // repeats the whole word cx.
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
    // One byte more than a single file name may have, so the system itself refuses to open it.
    const std::string too_long_name(NAME_MAX + 1, 'd');
    // The last three rows name one file twice. Equal text is the easy case; ./sub/../in.vrn
    // differs as text and needs sub to exist to resolve; a hard link shares no part of the name,
    // so comparing paths, even resolved ones, cannot find it. In these rows in.vrn is also the
    // file at risk, and run_once checks that it is unchanged.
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
    // Does not go through run_case, because the run needs its own process to give up root. The
    // names here are full paths since the parent never enters the folder; the child does.
    TempDir dir;
    const std::string input = dir.file("in.vrn");
    const std::string output = dir.file("out.inc");
    write_file(input, "0 0 0 1\n1 0 0 1\n");
    ::chmod(input.c_str(), 0);
    write_file(output, previous_scene);
    ::chmod(output.c_str(), 0666);  // writable by anyone: only the program's order protects it
    ::chmod(dir.path().c_str(), 0755);
    // The folder was opened to others above so that the child can still enter it after changing
    // user. The input has no permission bits at all.
    age_file(input);
    age_file(output);
    const FileState input_before = file_state(input);
    const FileState output_before = file_state(output);

    // Carries the run's messages from the child to the parent, as memory is no longer shared after
    // the fork.
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipe_fds[0]);
        // The order matters: groups go first and the user last, because once the user id is given
        // up the process may no longer change its groups. Status 77 tells the parent to skip.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(77);
        }
        // If the input can still be read, the failure under test cannot occur here, so this too
        // ends in a skip. The child leaves through _exit throughout, which keeps it from running
        // the parent's exit handlers or flushing its buffers a second time.
        if (::access(input.c_str(), R_OK) == 0 || ::chdir(dir.path().c_str()) != 0) ::_exit(77);
        const testing::RunResult r = run_words({"i", "in.vrn", "o", "out.inc", "qt"});
        // 126 keeps a failed pipe apart from the status 1 that the run itself should give.
        if (::write(pipe_fds[1], r.messages.data(), r.messages.size()) < 0) ::_exit(126);
        ::_exit(r.status);
    }
    ::close(pipe_fds[1]);
    // The parent has just closed its own write end. With it open, the read loop would wait for
    // ever, because end of file comes only when no writer is left.
    std::string messages;
    char buf[256];
    ssize_t n;
    while ((n = ::read(pipe_fds[0], buf, sizeof buf)) > 0) messages.append(buf, static_cast<std::size_t>(n));
    ::close(pipe_fds[0]);
    // Waiting comes after the pipe is drained, so a child with a long message cannot block on a
    // full pipe while the parent waits for it.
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
    // Each step adds a slash and 200 characters, which is a permitted length for one name, so it
    // is the whole path that is too long. With a PATH_MAX of 4096 the loop ends after 21 steps at
    // 3 + 21 * 201 = 4224.
    std::string beyond_path_max = "out";
    while (beyond_path_max.size() <= PATH_MAX) beyond_path_max += "/" + std::string(200, 'o');
    // The first three rows fail when the output is opened. /dev/full opens normally and fails only
    // when written to, so it reaches the other message.
    const Case cases[] = {
        {"a folder that does not exist", two_dots, {"i", "in.vrn", "o", "nowhere/out.inc"}, cannot,
         Promise::output_untouched},
        {"a folder", two_dots, {"i", "in.vrn", "o", "out.inc"}, cannot, Promise::output_unchecked,
         [] { fs::create_directory("out.inc"); }},
        {"a path longer than PATH_MAX", two_dots, {"i", "in.vrn", "o", beyond_path_max}, cannot,
         Promise::output_untouched},
        {"a full device", two_dots, {"i", "in.vrn", "o", "/dev/full"}, fatal("A problem occurred writing the output file."),
         Promise::output_unchecked},
    };
    for (const Case& c : cases) run_case(c);
    EXPECT_FALSE(fs::exists("nowhere")) << "a missing folder was created";
}

TEST(BadInput, SurveyFailuresLeaveTheEarlierOutput) {
    const std::string no_data = fatal("No data found in input file!");
    const std::string bad_radius = fatal("Invalid radius value encountered");
    const std::string out_of_range = "Number out of range in this line:";
    // Spelled out in full because it has two lines; the comparison is byte for byte, spaces
    // included.
    const std::string lone = "\nVORN ERR: Lone coodinate found at line: 1\n"
                             "          You need at least 2 coordinates in each cluster to use /m\n";
    // The 1001 open parentheses are refused as too deep before the missing closing ones matter:
    // the expected message is the syntax one, not the one for unbalanced parentheses, and it shows
    // the 1 behind them.
    const std::string nested = std::string(1001, '(') + "1";
    // /proc/self/mem can be opened but not read from its start, which separates a read failure
    // from an open failure. A line with commas needs exactly three, so one and four both fail.
    // Messages show a line without its leading blanks and with a single line break, or none if the
    // file had none. Rows with a NUL byte give the length, 15 for the input and 7 for the message,
    // because a plain literal would stop at the NUL. Expression messages show the text from where
    // evaluation stopped, such as "/0" for 6/0.
    const Case cases[] = {
        {"an input that fails to read", "", {"i", "/proc/self/mem", "o", "out.inc"},
         fatal("A problem occurred reading the input file."), Promise::output_untouched},
        {"an empty file", "", {}, no_data, Promise::output_untouched},
        {"only blank lines", "\n\n   \n\t\n\r\n", {}, no_data, Promise::output_untouched},
        {"only notes and assignments", "; a\nA = 1\n\n", {}, no_data, Promise::output_untouched},
        {"a radius of 0", "0 0 0 1\n1 0 0 0\n", {}, bad_radius, Promise::output_untouched},
        {"a negative radius", "0 0 0 -1\n1 0 0 1\n", {}, bad_radius, Promise::output_untouched},
        {"inf is no number: radius 0", "0 0 0 1\n1 0 0 inf\n", {}, bad_radius, Promise::output_untouched},
        {"nan is variable N: radius 0", "0 0 0 1\n1, 0, 0, nan\n", {}, bad_radius, Promise::output_untouched},
        {"0x10 reads as 0: radius 0", "0 0 0 1\n1 0 0 0x10\n", {}, bad_radius, Promise::output_untouched},
        {"one dot", "0 0 0 1\n", {}, fatal("You need at least two sets of coordinates to process"),
         Promise::output_untouched},
        {"m and one cluster", "0 0 0 1\n1 0 0 1\n", {"m"}, fatal("Multi (/m) parameter selected, but no blanks in data"),
         Promise::output_untouched},
        {"m and a lone dot", "0 0 0 1\n\n1 0 0 1\n2 0 0 1\n", {"m"}, lone, Promise::output_untouched},
        {"one comma", "0 0 0 1\n1, 0 0 1\n", {}, line_message("Insufficient commas in this line:", "1, 0 0 1\n"),
         Promise::output_untouched},
        {"four commas", "0 0 0 1\n  1,0,0,1,2\n", {}, line_message("Too many commas in this line:", "1,0,0,1,2\n"),
         Promise::output_untouched},
        {"three fields", "0 0 0 1\n1 0 0\n", {}, line_message("Insufficient data in this line:", "1 0 0\n"),
         Promise::output_untouched},
        {"an assignment in a field", "0 0 0 1\n1, 0, 0, R = 2\n", {},
         line_message("Invalid variable assignment in this line:", "1, 0, 0, R = 2\n"), Promise::output_untouched},
        {"1e999", "0 0 0 1\n1e999 0 0 1\n", {}, line_message(out_of_range, "1e999 0 0 1\n"), Promise::output_untouched},
        {"-1e999 in a sum", "0 0 0 1\n0, -1e999, 0, 1\n", {}, line_message(out_of_range, "0, -1e999, 0, 1\n"),
         Promise::output_untouched},
        {"a product beyond the range", "0 0 0 1\n0, 0, 1e308*10, 1\n", {},
         line_message(out_of_range, "0, 0, 1e308*10, 1\n"), Promise::output_untouched},
        {"the last line without its break", "0 0 0 1\n1e999 0 0 1", {}, line_message(out_of_range, "1e999 0 0 1"),
         Promise::output_untouched},
        {"a CRLF line shows one line break", "0 0 0 1\r\n1 0 0\r\n", {},
         line_message("Insufficient data in this line:", "1 0 0\n"), Promise::output_untouched},
        {"a NUL byte ends no field", std::string("0 0 0 1\n1 0 0\0\n", 15), {},
         line_message("Insufficient data in this line:", std::string("1 0 0\0\n", 7)), Promise::output_untouched},
        {"syntax", "0 0 0 1\n2 + * 3, 0, 0, 1\n", {},
         expression_message("some sort of syntax error in variable usage", " 3"), Promise::output_untouched},
        {"parentheses", "0 0 0 1\n(1+2, 0, 0, 1\n", {},
         expression_message("unbalanced parentheses in variable usage", "1+2"), Promise::output_untouched},
        {"no expression", "0 0 0 1\n1, , 0, 1\n", {}, expression_message("no expression present for variable", " "),
         Promise::output_untouched},
        {"divide by zero", "0 0 0 1\n6/0, 0, 0, 1\n", {}, expression_message("divide by zero in variable usage", "/0"),
         Promise::output_untouched},
        {"nesting too deep", "0 0 0 1\nX = " + nested + "\n", {},
         expression_message("some sort of syntax error in variable usage", "1"), Promise::output_untouched},
    };
    for (const Case& c : cases) run_case(c);
}

// Lines of any length are read with flat memory; a message shows the first
// 4,096 bytes of a line and "..." when there are more. A data line whose
// text before its note goes on past the 16 MiB held is refused unless it
// is a plain line with its four numbers inside them.
TEST(BadInput, LongLinesAreCutInMessagesAndRefusedPastTheLimit) {
    // 20 MiB, which is 4 MiB more than is held of a line.
    const std::size_t beyond_hold = std::size_t{20} << 20;
    // Adds the dots without looking at the length, so it is meant only for lines of more than
    // 4,096 bytes.
    const auto cut = [](const std::string& line) { return line.substr(0, 4096) + "..."; };
    const std::string insufficient = "Insufficient data in this line:";
    const std::string too_long = "Number out of range in this line:";
    // Longer than a message shows but shorter than what is held, so the line gets the ordinary
    // message for three fields, only cut.
    const std::string six_mb = "1 0 0;" + std::string(6 << 20, 'x');
    // The first part has 6 bytes, and 6 + 4090 = 4096 is the longest line shown whole. one_more
    // has 4097 and loses its last byte to the dots.
    const std::string exactly = "1 0 0;" + std::string(4090, 'x');
    const std::string one_more = exactly + "y";
    // The third field runs on past what is held, so its end is never seen and the range message
    // comes instead of the one for too few fields.
    const std::string no_space = "1 0 0" + std::string(beyond_hold, 'x');
    // Has its four numbers at the front and would pass as a plain line, but the comma at the very
    // end makes it a comma line with one comma instead of three.
    const std::string late_comma = "1 0 0 1 " + std::string(beyond_hold, 'x') + ",";
    // What is held reads as A = 1, while the rest of the sum lies beyond. The line must be
    // refused, not taken with the wrong value.
    const std::string long_sum = "A = 1" + std::string(beyond_hold, ' ') + "+ 1";
    // "X = (" is 5 bytes long, and the message starts after the parenthesis, which is why the row
    // below drops 5 bytes before cutting.
    const std::string open_group = "X = (" + std::string(5000, '1');
    const Case cases[] = {
        {"a failing line of six megabytes", "0 0 0 1\n" + six_mb + "\n", {}, line_message(insufficient, cut(six_mb) + "\n"),
         Promise::output_untouched},
        {"a line of exactly 4,096 bytes is shown whole", "0 0 0 1\n" + exactly + "\n", {},
         line_message(insufficient, exactly + "\n"), Promise::output_untouched},
        {"one byte more is cut", "0 0 0 1\n" + one_more + "\n", {}, line_message(insufficient, cut(one_more) + "\n"),
         Promise::output_untouched},
        {"the fields go on past what is held", "0 0 0 1\n" + no_space + "\n2 0 0 1\n", {},
         line_message(too_long, cut(no_space) + "\n"), Promise::output_untouched},
        {"a comma past what is held still counts", "0 0 0 1\n" + late_comma + "\n", {},
         line_message("Insufficient commas in this line:", cut(late_comma) + "\n"), Promise::output_untouched},
        {"an assignment longer than what is held", long_sum + "\n0 0 0 1\n1 0 0 1\n", {},
         line_message(too_long, cut(long_sum) + "\n"), Promise::output_untouched},
        {"an expression message is cut too", "0 0 0 1\n" + open_group + "\n", {},
         expression_message("unbalanced parentheses in variable usage", cut(open_group.substr(5))),
         Promise::output_untouched},
    };
    for (const Case& c : cases) run_case(c);
}

// A failure while the scene is written: the writers had put out part of
// the scene (shown by the same run in memory, where that part is kept),
// yet the file run leaves the earlier output as it was and nothing else.
// C = C + 1 makes the last dot differ between the survey pass (C = 1) and
// the later passes (C >= 2): 1 % C is 0, then 1.
TEST(BadInput, WriterFailuresLeaveTheEarlierOutput) {
    // Like Case, but with just the last line of the input, so that the same start can be given a
    // good and a failing ending.
    struct WriterCase {
        const char* name;
        std::string last_line;  // the fault on later reads
        std::vector<std::string> words;
        std::string message;
    };
    // Two good dots and the counter. C keeps its value from one pass over the file to the next, so
    // each pass raises it by 1.
    const std::string head = "0 0 0 1\n2 0 0 1\nC = C + 1\n";
    const std::string good_last = "3, 0, 0, 1\n";
    const std::string same_centre =
        "\nVORN ERR:\n   Degenerate cone coordinates encountered in in.vrn -\n"
        "   These coordinates must be different to produce a valid cone:\n"
        "   Set 1: 2.00000000 0.00000000 0.00000000 1.00000000\n"
        "   Set 2: 2.00000000 0.00000000 0.00000000 1.00000000\n";
    // With C = 1 this is 3 - 0 = 3, a valid dot. With C = 2 it is 3 - 1 = 2, the centre of the dot
    // before it, so the cone between them has no length.
    const std::string degenerate = "3 - 1 % C, 0, 0, 1\n";
    // In the grouped layouts the connectors come in a later pass than the
    // spheres: (C - C % 3) / 3 is 0 until then.
    const std::string degenerate_late = "3 - (C - C % 3)/3, 0, 0, 1\n";
    // The other faults turn on the same remainder. As it goes from 0 to 1, the radius 1 - 1 % C
    // falls from 1 to 0, 1/(1 - 1 % C) becomes a division by zero, and 1e308*10 is no longer
    // multiplied away. For degenerate_late, C = 1 and C = 2 both give 0, and C = 3 gives (3 - 0) /
    // 3 = 1, which moves the dot to 2.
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
        // The same input with a plain last dot at 3, the value the survey pass sees in the failing
        // input. Its complete scene is the yardstick for the partial one.
        const testing::RunResult good = testing::convert_in_memory(head + good_last, c.words);
        ASSERT_EQ(good.status, 0) << good.messages;
        const testing::RunResult in_memory = testing::convert_in_memory(head + c.last_line, c.words);
        EXPECT_EQ(in_memory.status, 1);
        EXPECT_EQ(in_memory.messages, c.message);
        // This marker comes after the header, so finding it shows that the survey had passed and
        // the scene's data had begun.
        EXPECT_NE(in_memory.output.find("// *--[ VORN DATA FOLLOW ]--*"), std::string::npos)
            << "the failure came before the writers";
        // What was written before the fault must be the beginning of the good scene, byte for
        // byte. Were it longer than the good one, substr would return less and the comparison
        // would fail.
        EXPECT_EQ(in_memory.output, good.output.substr(0, in_memory.output.size()));

        // The same fault again, now with files, where none of the partial scene may be seen.
        run_case({c.name, head + c.last_line, c.words, c.message, Promise::output_untouched});
    }
}

TEST(BadInput, NumberBeyondTheSceneTextLeavesTheEarlierOutput) {
    // Each dot is finite, but the object's size is not.
    const std::string dots = "1e308 0 0 1\n-1e308 0 0 1\n";
    // From -1e308 to 1e308 is 2e308, more than a double can hold, although both dots read without
    // complaint.
    const std::string message = fatal("A number in the scene text is out of range.");
    const testing::RunResult in_memory = testing::convert_in_memory(dots, {});
    EXPECT_EQ(in_memory.messages, message);
    // rfind with position 0 matches only at the very start, so this asks whether the output begins
    // with the header's rule.
    EXPECT_EQ(in_memory.output.rfind("//-----", 0), 0u) << "the failure came before the header";
    // What was written before the failure must not already contain the number that caused it.
    EXPECT_FALSE(holds_non_finite(in_memory.output));
    run_case({"an object too large", dots, {}, message, Promise::output_untouched});
}

// Inputs that look dangerous but are valid: the run completes, the input
// stays as it was, and nothing infinite or undefined reaches the scene.
TEST(HardInput, ValidOddInputConverts) {
    struct GoodCase {
        const char* name;
        std::string dots;
        std::vector<std::string> words;
        // Text the scene must contain, chosen to show how the odd part was read.
        std::string must_hold;
    };
    const std::string long_name(10000, 'N');
    // Used twice in one line, which gives a dot about 10 MiB long, still within what is held.
    const std::string huge_gap(5 << 20, ' ');
    // The literal with NUL bytes needs its length of 22, or it would end at the first one. Rows of
    // 20 MiB go past what is held: blanks before the numbers or text after the fourth do no harm,
    // and a line of blanks alone still separates clusters, without which m would refuse the input.
    // 1e307 and -1e307 are as far as the range is tried here: their span of 2e307 still fits.
    const GoodCase cases[] = {
        {"0x10, inf and nan read as 0", "0x10 inf nan 1\n7 0 0 1\n0x10, inf, nan, 2\n", {"vxa"},
         "sphere { < 0, 0, 0 >, 1 }"},
        {"NUL bytes inside fields and notes", std::string("5\0 0 0 1\n; \0\n6 0 0\0 1\n", 22), {"vxa"},
         "sphere { < 5, 0, 0 >, 1 }"},
        {"a note of six megabytes", std::string("; ").append(6 << 20, 'n') + "\n1 0 0 1\n2 0 0 1\n", {}, "sphere"},
        {"a note line past what is held", std::string("; ").append(20 << 20, 'n') + "\n1 0 0 1\n2 0 0 1\n", {"vxa"},
         "sphere { < 2, 0, 0 >, 1 }"},
        {"blanks past what is held before a dot", std::string(20 << 20, ' ') + "7 0 0 1\n2 0 0 1\n", {"vxa"},
         "sphere { < 7, 0, 0 >, 1 }"},
        {"a plain dot with a tail past what is held", "1 0 0 1 " + std::string(20 << 20, 'z') + "\n9 0 0 1\n",
         {"vxa"}, "sphere { < 1, 0, 0 >, 1 }"},
        {"a blank line past what is held breaks a cluster",
         "0 0 0 1\n1 0 0 1\n" + std::string(20 << 20, ' ') + "\n2 0 0 1\n3 0 0 1\n", {"m"}, "union"},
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
        // A successful run must print nothing, so a warning about an odd input would fail here as
        // well.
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
    // Spaces and multi-byte characters in both names. They must reach the file system and the
    // scene's header with the same bytes, since the names are looked for unchanged in the text.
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
