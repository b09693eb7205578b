/*
 * Runs the whole program in-process from argument words and checks exit status, messages, files on
 * disk and the screen. Plain cases go through run_words; cases about drawing go through ScreenRun,
 * which keeps the model screen and the raw terminal bytes, and most of these replay the bytes in a
 * VtScreen to see what a user would see. Every test makes a TempDir and then a ChangeDir, so
 * relative names land in a fresh folder. That order matters, since locals are destroyed in reverse
 * and the ChangeDir has to end before its folder does.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run/run_main.h"
#include "run/screen.h"
#include "run/screen_image.h"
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

// Builds the exact text of a one-line fatal error, with its leading and closing newline, so a test
// also fails on stray output around the message.
std::string fatal(const std::string& text) { return "\nVORN ERR: " + text + "\n"; }

bool folder_is_empty(const std::string& path) { return fs::is_empty(path); }

// Twelve dots on the x axis at 1 to 12 with radius 0.5, so neighbours one unit apart just touch.
// The first line is 1, 0, 0, 0.5; a chain through the dots has 11 links, the count the summary
// test expects.
std::string twelve_dots() {
    std::string dots;
    for (int i = 1; i <= 12; ++i) dots += std::to_string(i) + ", 0, 0, 0.5\n";
    return dots;
}

// A run with a model screen and a pretend terminal on standard error.
struct ScreenRun {
    Screen screen;
    std::string messages;
    std::string terminal;
    int status = -1;

    // Runs the program to its end inside the constructor, so the members hold the results as soon
    // as the object exists. The environment points at this object's own members, and run_main
    // fills them during the call.
    explicit ScreenRun(const std::vector<std::string>& words) {
        std::vector<std::string> args{"vorn"};
        args.insert(args.end(), words.begin(), words.end());
        RunEnvironment env;
        env.standard_output = &messages;
        env.screen = &screen;
        env.use_terminal = false;
        env.terminal_output = &terminal;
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
    // Lengths given to substr count bytes, not columns: the box line takes three bytes in UTF-8,
    // and the ten ASCII characters after it make 13.
    EXPECT_EQ(run.screen.row_text(2).substr(0, 13), "│ VORN v3.0");
    EXPECT_TRUE(run.screen.cursor_visible());
    testing::VtScreen vt;
    vt.feed(run.terminal);
    EXPECT_EQ(vt.cells[Screen::index(3, 5)].ch, U'i');
    EXPECT_EQ(vt.cells[Screen::index(3, 5)].attr, colour::light_green);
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
    // A hard link is a second name for the same file, so comparing paths as text, even after
    // tidying them up, would not find the clash.
    fs::create_hard_link("x.vrn", "link.vrn");
    // The folder has to exist, or sub/../x.vrn would not resolve to the input.
    fs::create_directory("sub");
    const std::vector<std::vector<std::string>> cases = {
        {"i", "x.vrn", "o", "x.vrn"},
        {"i", "x.vrn", "o", "./x.vrn"},
        {"i", "x.vrn", "o", "sub/../x.vrn"},
        {"i", "x.vrn", "o", dir.file("x.vrn")},
        {"i", "x.vrn", "o", "link.vrn"},
        {"i", "link.vrn", "o", "x.vrn"},
    };
    for (auto words : cases) {
        SCOPED_TRACE(words[3]);
        words.push_back("qt");
        const auto result = run_words(words);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.messages, fatal("Input and output files must be different"));
        // Opening the output for writing would empty the input, so the refusal must come first;
        // the unchanged contents prove it.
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
    // Opening this Linux device succeeds but writing to it fails as if the disk were full, so the
    // error surfaces only when text is really written out.
    const auto result = run_words({"i", "in.vrn", "o", "/dev/full", "qt"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.messages, fatal("A problem occurred writing the output file."));
}

TEST(RunMain, OptionErrorEndsTheRunBeforeAnyFile) {
    TempDir dir;
    ChangeDir here(dir.path());
    // A usable input under the default name is present, so the missing output is due to the option
    // error and not to a failed open.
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
    EXPECT_EQ(s.cursor_row(), 9);
    EXPECT_TRUE(s.cursor_visible());

    testing::VtScreen vt;
    vt.feed(run.terminal);
    EXPECT_EQ(vt.unknown, "");
    for (int row = 1; row <= 9; ++row) {
        for (int column = 1; column <= 80; ++column) {
            // ASSERT stops at the first differing cell; EXPECT could print up to 720 failures for
            // 9 rows of 80 columns.
            ASSERT_EQ(vt.cells[Screen::index(column, row)].ch, s.cell(column, row).ch) << column << "," << row;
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

// The error clears the screen (also with qt), shows the cursor, and the
// message goes to standard output only, free of escape codes.
TEST(RunMain, ErrorClearsTheScreenAndShowsTheCursor) {
    TempDir dir;
    ChangeDir here(dir.path());
    for (const bool quiet : {false, true}) {
        SCOPED_TRACE(quiet);
        std::vector<std::string> words{"i", "missing.vrn"};
        if (quiet) words.push_back("qt");
        ScreenRun run(words);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.messages, fatal("Unable to open input file"));
        EXPECT_EQ(run.screen.row_text(2), std::string(80, ' '));
        EXPECT_TRUE(run.screen.cursor_visible());
        testing::VtScreen vt;
        vt.feed(run.terminal);
        EXPECT_GE(vt.clears, 1);
        // Column 3 of row 2 holds the V of the banner in a normal run, so a blank there shows that
        // no banner is left.
        EXPECT_EQ(vt.cells[Screen::index(3, 2)].ch, U' ');
        EXPECT_TRUE(vt.cursor_visible);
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
    // rfind with position 0 is a starts-with test; the rest of the message is left open.
    EXPECT_EQ(result.messages.rfind("\nVORN ERR:\n   Degenerate cone", 0), 0u) << result.messages;
    EXPECT_FALSE(std::filesystem::exists("out.inc"));
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(".")) left.push_back(entry.path().filename());
    // Comparing the whole listing catches a leftover under whatever name it might have.
    EXPECT_EQ(left, std::vector<std::string>{"in.vrn"}) << "a temporary file was left";
}

}  // namespace
}  // namespace vorn
