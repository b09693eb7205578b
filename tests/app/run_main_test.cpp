/*
 * Runs vorn through run_main with chosen words and checks the exit status, the text meant for
 * standard output and what reaches the terminal. run_words serves the tests that need only status
 * and messages; ScreenRun adds a model screen and the captured terminal bytes, which a VtScreen
 * replays to show what a person would see. Tests that touch files first enter a fresh TempDir, so
 * relative names and the default VORN.VRN and VORN.INC resolve there. The failed-write test for
 * --help and --version starts the built binary through the shell instead, because it needs real
 * redirections.
 */
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include "app/run_main.h"
#include "app/screen.h"
#include "app/screen_image.h"
#include "app/usage_text.h"
#include "support/run_helpers.h"
#include "vt_screen.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using testing::ChangeDir;
using testing::TempDir;
using testing::read_file;
using testing::run_words;
using testing::write_file;

// Messages are compared whole, so both newlines count. The "Invalid option" error has no newline
// in front and is spelled out in its own test.
std::string fatal(const std::string& text) { return "\nVORN ERR: " + text + "\n"; }

// fs::is_empty throws when the path does not exist, so a folder that has vanished fails the test
// instead of counting as empty.
bool folder_is_empty(const std::string& path) { return fs::is_empty(path); }

std::string twelve_dots() {
    std::string dots;
    // x runs from 1 to 12, so no two neighbours are equal and each pair can be joined: 12 dots
    // give 11 links, the counts the summaries below expect.
    for (int i = 1; i <= 12; ++i) dots += std::to_string(i) + ", 0, 0, 0.5\n";
    return dots;
}

// A run with a model screen and a pretend terminal on standard error.
struct ScreenRun {
    Screen screen;
    std::string messages;
    std::string terminal;
    int status = -1;

    // The whole run happens in the constructor, so a finished ScreenRun holds the final state. env
    // points into the members but is gone when the constructor returns. The default 25 rows leave
    // room for the help screen, which needs 22.
    explicit ScreenRun(const std::vector<std::string>& words, TerminalSize size = {80, 25}) {
        // The first argument is the program's own name, as in argv; the words of the test follow
        // it.
        std::vector<std::string> args{"vorn"};
        args.insert(args.end(), words.begin(), words.end());
        RunEnvironment env;
        env.standard_output = &messages;
        env.screen = &screen;
        env.use_terminal = false;
        env.terminal_output = &terminal;
        env.terminal_size = size;
        status = run_main(args, env);
    }
};

TEST(RunMain, NoArgumentsShowsHelpAndCreatesNothing) {
    TempDir dir;
    ChangeDir here(dir.path());
    const auto result = run_words({});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.messages, plain_help_text());
    EXPECT_TRUE(folder_is_empty(dir.path()));

    // On a terminal: the help drawn in colour, the cursor visible again.
    ScreenRun run({});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.messages, "");
    // substr counts bytes, and "│" takes three in UTF-8: 3 + 1 blank + 9 for "VORN v3.0" makes 13.
    EXPECT_EQ(run.screen.row_text(2).substr(0, 13), "│ VORN v3.0");
    EXPECT_TRUE(run.screen.cursor_visible());
    testing::VtScreen vt;
    vt.feed(run.terminal);
    // Cells are addressed as column, row: the border is in column 1, so the text of a row starts
    // in column 3.
    EXPECT_EQ(vt.cell(3, 5).ch, U'i');
    EXPECT_EQ(vt.cell(3, 5).attr, colour::light_green);
    EXPECT_TRUE(vt.cursor_visible);
    EXPECT_EQ(vt.row, 22);  // below the box, for the shell's prompt
    EXPECT_TRUE(folder_is_empty(dir.path()));
}

TEST(RunMain, QuietWithoutInputFileCreatesNoOutput) {
    TempDir dir;
    ChangeDir here(dir.path());
    const auto result = run_words({"qt"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.messages, "\nVORN ERR: Unable to open input file\n");
    EXPECT_FALSE(fs::exists("VORN.INC"));
}

TEST(RunMain, InputThatIsAFolderIsRefused) {
    TempDir dir;
    ChangeDir here(dir.path());
    // A folder can exist under the input name, so a check for existence alone would not be enough
    // here.
    fs::create_directory("dots");
    const auto result = run_words({"i", "dots", "o", "out.inc", "qt"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.messages, fatal("Unable to open input file"));
    EXPECT_FALSE(fs::exists("out.inc"));
}

TEST(RunMain, OutputThatIsTheInputIsRefused) {
    TempDir dir;
    ChangeDir here(dir.path());
    const std::string dots = twelve_dots();
    write_file("x.vrn", dots);
    // The hard link gives the same file a second name, which no comparison of path text can
    // detect. It is tried below both as output and as input.
    fs::create_hard_link("x.vrn", "link.vrn");
    // The folder has to exist for "sub/../x.vrn" to resolve to the input.
    fs::create_directory("sub");
    const std::vector<std::vector<std::string>> cases = {
        {"i", "x.vrn", "o", "x.vrn"},
        {"i", "x.vrn", "o", "./x.vrn"},
        {"i", "x.vrn", "o", "sub/../x.vrn"},
        {"i", "x.vrn", "o", dir.file("x.vrn")},
        {"i", "x.vrn", "o", "link.vrn"},
        {"i", "link.vrn", "o", "x.vrn"},
    };
    // Taken by value, because "qt" is appended and cases is const.
    for (auto words : cases) {
        SCOPED_TRACE(words[3]);
        words.push_back("qt");
        const auto result = run_words(words);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.messages, fatal("Input and output files must be different"));
        // Opening the output for writing would empty the input, so the refusal has to come before
        // that; the unchanged content shows it.
        EXPECT_EQ(read_file("x.vrn"), dots);
    }
}

TEST(RunMain, OutputThatCannotBeOpened) {
    TempDir dir;
    ChangeDir here(dir.path());
    write_file("in.vrn", twelve_dots());
    const auto result = run_words({"i", "in.vrn", "o", "missing/out.inc", "qt"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.messages, fatal("Unable to open output file"));
}

TEST(RunMain, FailedFinalWriteIsAnError) {
    TempDir dir;
    ChangeDir here(dir.path());
    write_file("in.vrn", twelve_dots());
    // On Linux /dev/full opens normally but fails writes with "no space left", so the run gets
    // past the open error of the test above and reaches the write error.
    const auto result = run_words({"i", "in.vrn", "o", "/dev/full", "qt"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.messages, fatal("A problem occurred writing the output file."));
}

TEST(RunMain, OptionErrorEndsTheRunBeforeAnyFile) {
    TempDir dir;
    ChangeDir here(dir.path());
    // The default input is present, so a missing VORN.INC can only be due to the option error.
    write_file("VORN.VRN", twelve_dots());
    const auto result = run_words({"c", "m"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.messages, "\nVORN ERR: /c and /m cannot be combined\n");
    EXPECT_FALSE(fs::exists("VORN.INC"));
}

TEST(RunMain, RunShowsBannerProgressAndSummary) {
    TempDir dir;
    ChangeDir here(dir.path());
    write_file("in.vrn", twelve_dots());
    ScreenRun run({"i", "in.vrn", "o", "out.inc"});
    ASSERT_EQ(run.status, 0) << run.messages;
    EXPECT_EQ(run.messages, "");
    EXPECT_NE(read_file("out.inc").find("sphere"), std::string::npos);
    const Screen& s = run.screen;
    EXPECT_EQ(s.row_text(2).substr(0, 13), "│ VORN v3.0");
    EXPECT_EQ(s.row_text(3).substr(0, 26), "│ Thanks for using VORN!");
    EXPECT_EQ(s.row_text(5).substr(0, 26), "  Source File:      in.vrn");
    EXPECT_EQ(s.row_text(6).substr(0, 27), "  Destination File: out.inc");
    EXPECT_EQ(s.row_text(7).substr(0, 22), "  Dots written:     12");
    EXPECT_EQ(s.row_text(8).substr(0, 22), "  Links written:    11");
    // Rows 1 to 4 hold the banner box and rows 5 to 8 the summary, so the prompt belongs on row 9.
    EXPECT_EQ(s.cursor_row(), 9);
    EXPECT_TRUE(s.cursor_visible());

    // Replays the bytes that were sent and compares them with the model, cell by cell over the
    // nine rows in use. ASSERT stops at the first difference instead of reporting up to 720.
    testing::VtScreen vt;
    vt.feed(run.terminal);
    EXPECT_EQ(vt.unknown, "");
    for (int row = 1; row <= 9; ++row) {
        for (int column = 1; column <= 80; ++column) {
            ASSERT_EQ(vt.cell(column, row).ch, s.cell(column, row).ch) << column << "," << row;
        }
    }
    EXPECT_TRUE(vt.cursor_visible);
    EXPECT_EQ(vt.row, 9);
}

TEST(RunMain, QuietSuccessTouchesNoScreen) {
    TempDir dir;
    ChangeDir here(dir.path());
    write_file("in.vrn", twelve_dots());
    ScreenRun run({"i", "in.vrn", "o", "out.inc", "qt"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.terminal, "");
    EXPECT_EQ(run.messages, "");
}

// Nothing is cleared: the message follows the banner drawn so far, with
// the cursor visible, and goes to standard output only, free of escape
// codes. Under qt nothing at all is sent to the terminal.
TEST(RunMain, ErrorFollowsTheScreenAndClearsNothing) {
    TempDir dir;
    ChangeDir here(dir.path());
    ScreenRun run({"i", "missing.vrn"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.messages, fatal("Unable to open input file"));
    EXPECT_TRUE(run.screen.cursor_visible());
    testing::VtScreen vt(80, 30);
    // The typed command takes row 1, so the box covers rows 2 to 5. The newline that opens the
    // error text leaves row 6 blank and puts the message on row 7.
    vt.type("$ vorn i missing.vrn\n");
    vt.feed(run.terminal);
    // The two streams were captured apart, so they are joined here in the order a person would
    // see: first the screen, then the error.
    vt.feed(run.messages);
    EXPECT_EQ(vt.clears, 0);
    EXPECT_EQ(vt.row_text(1), "$ vorn i missing.vrn");
    EXPECT_EQ(vt.row_text(3), "│ VORN v3.0                                                                    │");
    // Skips the three bytes of the left corner and takes 78 line characters of three bytes each,
    // which pins both corners and the width of 80 columns.
    EXPECT_EQ(vt.row_text(5), "└" + std::string(vt.row_text(5)).substr(3, 78 * 3) + "┘");
    EXPECT_EQ(vt.row_text(6), "");
    EXPECT_EQ(vt.row_text(7), "VORN ERR: Unable to open input file");
    EXPECT_TRUE(vt.cursor_visible);

    ScreenRun quiet({"i", "missing.vrn", "qt"});
    EXPECT_EQ(quiet.status, 1);
    EXPECT_EQ(quiet.messages, fatal("Unable to open input file"));
    EXPECT_EQ(quiet.terminal, "");
    // Even without qt the terminal gets nothing, since the option error comes before the banner is
    // drawn.
    ScreenRun option_error({"c", "m"});
    EXPECT_EQ(option_error.status, 1);
    EXPECT_EQ(option_error.terminal, "");
}

// Too narrow or too short for its screen: the help as plain text, the run
// as one line of counts with the summary below it.
TEST(RunMain, SmallTerminalGetsPlainHelpAndOneLine) {
    ScreenRun narrow_help({}, {60, 40});
    EXPECT_EQ(narrow_help.status, 0);
    EXPECT_EQ(narrow_help.terminal, "");
    EXPECT_EQ(narrow_help.messages, narrow_help_text(60));
    // Width and height choose different texts: 60 columns gives help wrapped to that width, while
    // a wide but short terminal gets the ordinary plain help.
    ScreenRun short_help({}, {100, 20});
    EXPECT_EQ(short_help.terminal, "");
    EXPECT_EQ(short_help.messages, plain_help_text());
    // The box and the line below it, where the prompt comes back.
    ScreenRun box_high_help({}, {80, 21});
    EXPECT_EQ(box_high_help.terminal, "");
    EXPECT_EQ(box_high_help.messages, plain_help_text());
    // The box is 21 rows high and the prompt needs one more, so 22 rows is the smallest height
    // that gets the drawn help.
    ScreenRun tall_help({}, {80, 22});
    EXPECT_EQ(tall_help.messages, "");
    EXPECT_NE(tall_help.terminal, "");

    TempDir dir;
    ChangeDir here(dir.path());
    write_file("in.vrn", twelve_dots());
    // One size is too narrow, the other too short by a single row: the full screen ends with the
    // cursor on row 9.
    for (const TerminalSize size : {TerminalSize{60, 40}, TerminalSize{80, 8}}) {
        ScreenRun run({"i", "in.vrn", "o", "out.inc"}, size);
        ASSERT_EQ(run.status, 0) << run.messages;
        testing::VtScreen vt(size.columns, size.rows);
        vt.type("$ vorn i in.vrn o out.inc\n");
        vt.feed(run.terminal);
        EXPECT_EQ(vt.clears, 0);
        EXPECT_EQ(vt.row_text(2), "VORN v3.0  Thanks for using VORN!") << size.columns;
        EXPECT_EQ(vt.row_text(5), "  Dots written:     12");
        // Command on row 1, count line on 2, summary on 3 to 6, prompt on 7; this fits even the
        // 8-row terminal without scrolling.
        EXPECT_EQ(vt.row, 7);
        // This sequence moves the cursor up. The count line has to be rewritten on its own row,
        // without climbing into the shell's lines.
        EXPECT_EQ(run.terminal.find("\x1b[A"), std::string::npos);
    }
}

TEST(NarrowHelp, FitsItsWidthAndKeepsEveryOption) {
    for (const int width : {60, 79}) {
        const std::string text = narrow_help_text(width);
        std::size_t start = 0;
        while (start < text.size()) {
            // The text must end in a newline: that makes the last start equal text.size() and ends
            // the loop.
            const std::size_t end = text.find('\n', start);
            // Strictly less than the width, so the last column stays free: at 60 a line has at
            // most 59 bytes.
            EXPECT_LT(end - start, static_cast<std::size_t>(width)) << text.substr(start, end - start);
            start = end + 1;
        }
        // Each piece must stand unbroken on one line, so wrapping may not split any of them.
        for (const char* piece : {"i filename", "Name of input file", "[ VORN i myfile.vrn o myfile.out ]",
                                  "tu|ts|tc texname", "(default: 0.0)", "sc", "More options: vorn --help, and man vorn"}) {
            EXPECT_NE(text.find(piece), std::string::npos) << piece;
        }
    }
}

// The two long options, and only they, are new; their text is complete.
TEST(RunMain, HelpAndVersionOptions) {
    TempDir dir;
    ChangeDir here(dir.path());
    const auto help = run_words({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.messages, usage_text());
    // The blanks around short option names keep them from matching inside longer words.
    for (const char* piece : {"Usage: vorn", "i FILE", "(default: VORN.VRN)", "o FILE", "(default: VORN.INC)",
                              "n NAME", "tu TEXTURE", "ts TEXTURE", "tc TEXTURE", " v ", " p ", " glb ", "gs COUNT", " gi ", " qs ", " qc ",
                              " so ", " co ", " c ", " m ", " g ", " b ", " bs ", " bv ", "f PERCENT", " sc ",
                              " d ", "XX YY ZZ RR", " sv ", "sv1, sv2", " cv ", "vxa", "vxx, vxy, vxz, vxr",
                              "0 ... 9", "(default: 6)", " qt ", "Dots file", "Exit status: 0", " 1 ",
                              "man vorn"}) {
        EXPECT_NE(help.messages.find(piece), std::string::npos) << piece;
    }
    const auto version = run_words({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.messages, "vorn 3.0\n");
    EXPECT_TRUE(folder_is_empty(dir.path()));
    // Only the exact spelling counts: one dash, capitals, an extra letter or a slash all make an
    // invalid option.
    for (const char* word : {"-help", "--HELP", "--versions", "-version", "/help"}) {
        const auto other = run_words({word});
        EXPECT_EQ(other.status, 1) << word;
        EXPECT_EQ(other.messages, std::string("VORN ERR: Invalid option: ") + word + "\n");
    }
    // Wherever an option word stands, -h too: nothing else is read or made.
    for (const std::vector<std::string>& words :
         std::vector<std::vector<std::string>>{{"i", "x.vrn", "-h"}, {"o", "out.inc", "zz", "--help", "c", "m"}}) {
        // The first case names an input that does not exist, the second combines c with m, an
        // error by itself; the request for help wins over both.
        const auto asked = run_words(words);
        EXPECT_EQ(asked.status, 0);
        EXPECT_EQ(asked.messages, usage_text());
        EXPECT_EQ(asked.errors, "");
    }
    EXPECT_EQ(run_words({"c", "--version"}).messages, "vorn 3.0\n");
    EXPECT_TRUE(folder_is_empty(dir.path()));
}

// A reader of --help or --version that gets nothing must be told.
TEST(RunMain, HelpAndVersionReportAFailedWrite) {
    for (const std::string word : {"--help", "--version"}) {
        // The first redirect opens but refuses every write; the second leaves the program with no
        // standard output at all.
        for (const std::string redirect : {">/dev/full", ">&-"}) {
            const std::string command = std::string(VORN_BINARY) + " " + word + " " + redirect + " 2>/dev/null";
            const int status = std::system(command.c_str());
            // WEXITSTATUS has a meaning only after a normal exit. Asking for exactly 1 also rules
            // out the shell's 127 for a command it cannot find.
            ASSERT_TRUE(WIFEXITED(status)) << command;
            EXPECT_EQ(WEXITSTATUS(status), 1) << command;
        }
        // The same command with a working output must give 0, which ties the status 1 above to the
        // failed write.
        const std::string fine = std::string(VORN_BINARY) + " " + word + " >/dev/null";
        EXPECT_EQ(WEXITSTATUS(std::system(fine.c_str())), 0);
    }
}

// An error found while the scene is written leaves no file behind.
TEST(RunMain, LaterErrorLeavesNoPartialOutput) {
    TempDir dir;
    ChangeDir here(dir.path());
    // Two equal dots cannot be joined by a cone; that is found while
    // the scene is written.
    write_file("in.vrn", "1, 0, 0, 0.5\n1, 0, 0, 0.5\n");
    const auto result = run_words({"i", "in.vrn", "o", "out.inc", "qt"});
    EXPECT_EQ(result.status, 1);
    // rfind with position 0 can match only at the start, so this is a prefix test; the rest of the
    // message is left open.
    EXPECT_EQ(result.messages.rfind("\nVORN ERR:\n   Degenerate cone", 0), 0u) << result.messages;
    EXPECT_FALSE(std::filesystem::exists("out.inc"));
    // Listing the whole folder finds a leftover under any name, not just out.inc.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(".")) left.push_back(entry.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"in.vrn"}) << "a temporary file was left";
}

}  // namespace
}  // namespace vorn
