// vorn on a real terminal: a shell in tmux, read back as a person sees it.
#include <algorithm>
#include <set>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/console.h"
#include "app/screen.h"
#include "app/terminal.h"
#include "support/run_helpers.h"
#include "support/tmux_session.h"

namespace vorn {
namespace {

using testing::TmuxSession;

constexpr const char* box_top = "┌──────";

std::string dots(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += std::to_string(i % 97) + " " + std::to_string(i % 89) + " " + std::to_string(i) + " 0.25\n";
        if (i % 1000 == 999) text += "\n";
    }
    return text;
}

int find_line(const std::vector<std::string>& lines, const std::string& start, int from = 0) {
    for (int i = from; i < static_cast<int>(lines.size()); ++i) {
        if (lines[static_cast<std::size_t>(i)].starts_with(start)) return i;
    }
    return -1;
}

bool any_line_has(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

bool shows_prompt_after_summary(const std::vector<std::string>& screen) {
    const int summary = find_line(screen, "  Links written:");
    return summary >= 0 && summary + 1 < static_cast<int>(screen.size()) && screen[summary + 1] == "$";
}

class ShellSession : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing::have_program("tmux")) GTEST_SKIP() << "tmux is not installed (apt-get install tmux)";
        if (!testing::have_program("bash")) GTEST_SKIP() << "bash is not installed";
        vorn_ = testing::shell_quoted(VORN_BINARY);
    }

    // A run long enough to watch: its scene text goes through a pipe that
    // is read slowly, so the run takes seconds whatever the machine.
    std::string slow_run(const std::string& input) {
        if (!testing::have_program("python3")) return "";
        testing::write_file(dir_.file("slow_reader.py"),
                            "import sys, time\n"
                            "while sys.stdin.buffer.read1(65536):\n"
                            "    time.sleep(0.02)\n");
        return vorn_ + " i " + input + " o /dev/stdout | python3 slow_reader.py";
    }

    testing::TempDir dir_;
    std::string vorn_;
};

// What was typed before stays, on the screen and in the scrollback, and the
// shell's prompt comes on the line after the summary.
TEST_F(ShellSession, KeepsWhatWasThereAndThePromptFollowsTheSummary) {
    testing::write_file(dir_.file("in.vrn"), dots(12));
    TmuxSession tmux(100, 30, dir_.path());
    // Each command once the shell is back: typed ahead, its echo would land
    // in the middle of the output before it.
    tmux.type_line("echo typed before the run");
    ASSERT_TRUE(tmux.wait_for([](const std::vector<std::string>& s) {
        return s.size() >= 2 && s[s.size() - 2] == "typed before the run" && s.back() == "$";
    }));
    tmux.type_line(vorn_ + " i in.vrn o out.inc");
    ASSERT_TRUE(tmux.wait_for(shows_prompt_after_summary)) << joined(tmux.screen());
    const std::vector<std::string> screen = tmux.screen();
    const int typed_at = find_line(screen, "typed before the run");
    ASSERT_GE(typed_at, 1) << joined(screen);
    ASSERT_GE(static_cast<int>(screen.size()), typed_at + 11) << joined(screen);
    const auto at = [&](int i) { return screen[static_cast<std::size_t>(typed_at + i)]; };
    EXPECT_EQ(at(-1), "$ echo typed before the run") << joined(screen);
    EXPECT_TRUE(at(1).starts_with("$ ")) << joined(screen);
    EXPECT_TRUE(at(2).starts_with(box_top)) << joined(screen);
    EXPECT_TRUE(at(4).starts_with("│ Thanks for using VORN!")) << joined(screen);
    EXPECT_EQ(at(9), "  Links written:    11") << joined(screen);
    EXPECT_EQ(at(10), "$") << joined(screen);
    const TmuxSession::Cursor cursor = tmux.cursor();
    EXPECT_TRUE(cursor.visible);
    EXPECT_EQ(cursor.row, typed_at + 10);
    EXPECT_EQ(cursor.column, 2);

    // At the bottom of a full screen the lines above scroll away, in order,
    // into the scrollback; none is overwritten or cleared.
    tmux.type_line("seq 1 40");
    ASSERT_TRUE(tmux.wait_for([](const std::vector<std::string>& s) {
        return s.size() >= 2 && s[s.size() - 2] == "40" && s.back() == "$";
    }));
    tmux.type_line(vorn_ + " i in.vrn o out.inc");
    ASSERT_TRUE(tmux.wait_for([](const std::vector<std::string>& s) {
        return find_line(s, "$ seq") < 0 && shows_prompt_after_summary(s);
    }));
    const std::vector<std::string> history = tmux.history();
    const int typed = find_line(history, "typed before the run");
    ASSERT_GE(typed, 0);
    const int counted = find_line(history, "$ seq 1 40", typed);
    ASSERT_GE(counted, 0);
    for (int n = 1; n <= 40; ++n) EXPECT_EQ(history[static_cast<std::size_t>(counted + n)], std::to_string(n));
    EXPECT_TRUE(history[static_cast<std::size_t>(counted + 41)].starts_with("$ ")) << history[counted + 41];
    EXPECT_TRUE(history[static_cast<std::size_t>(counted + 42)].starts_with(box_top));

    // The help screen the same way: below its command, the prompt below it.
    tmux.type_line(vorn_);
    ASSERT_TRUE(tmux.wait_for([](const std::vector<std::string>& s) {
        return s.size() >= 2 && s[s.size() - 2].starts_with("└") && s.back() == "$";
    })) << joined(tmux.screen());
    const std::vector<std::string> help = tmux.screen();
    const int box = static_cast<int>(help.size()) - 22;
    ASSERT_GE(box, 1) << joined(help);
    EXPECT_TRUE(help[static_cast<std::size_t>(box - 1)].starts_with("$ ")) << joined(help);
    EXPECT_TRUE(help[static_cast<std::size_t>(box)].starts_with(box_top)) << joined(help);
    EXPECT_TRUE(help[static_cast<std::size_t>(box + 1)].starts_with("│ VORN v3.0")) << joined(help);
}

// With the scene text going to the same terminal the screen would be drawn
// on, there is no screen to run through it; through a pipe there is.
TEST_F(ShellSession, SceneTextOnTheTerminalDrawsNoScreen) {
    testing::write_file(dir_.file("in.vrn"), dots(12));
    TmuxSession tmux(100, 50, dir_.path());
    tmux.type_line(vorn_ + " i in.vrn o -");
    ASSERT_TRUE(tmux.wait_for([](const std::vector<std::string>& s) {
        return s.size() >= 2 && s[s.size() - 2] == "}" && s.back() == "$";
    })) << joined(tmux.screen());
    EXPECT_FALSE(any_line_has(tmux.screen(), "VORN v3.0")) << joined(tmux.screen());
    tmux.type_line(vorn_ + " i in.vrn o - | wc -l");
    EXPECT_TRUE(tmux.wait_for([](const std::vector<std::string>& s) {
        return find_line(s, "  Links written:    11") >= 0 && s.back() == "$";
    })) << joined(tmux.screen());
}

// Counts of six and nine digits as a real terminal shows the bytes the
// screen sends: a nine-digit count cannot be reached by a run in a test.
TEST_F(ShellSession, LongCountsKeepABlankOnARealTerminal) {
    Screen screen;
    std::string sent;
    Terminal terminal(sent);
    Console console(screen, &terminal);
    console.hide_cursor();
    console.show_banner();
    console.show_dot_count(123456);
    console.show_link_count(123455);
    console.repaint();
    console.show_dot_count(123456789);
    console.show_link_count(123456788);
    console.finish();
    testing::write_file(dir_.file("screen.bytes"), sent);
    TmuxSession tmux(100, 30, dir_.path());
    tmux.type_line("cat screen.bytes");
    ASSERT_TRUE(tmux.wait_for([](const std::vector<std::string>& s) { return s.back() == "$"; }))
        << joined(tmux.screen());
    EXPECT_TRUE(any_line_has(tmux.screen(), "│   Dots: 123456789 Links: 123456788 ")) << joined(tmux.screen());
}

// NO_COLOR: the same screens without any attribute; without it the same
// capture does show them, so the check can see what it looks for.
TEST_F(ShellSession, NoColourDrawsWithoutAttributes) {
    testing::write_file(dir_.file("in.vrn"), dots(12));
    for (const bool no_colour : {true, false}) {
        TmuxSession tmux(100, 30, dir_.path());
        tmux.type_line((no_colour ? "NO_COLOR=1 " : "") + vorn_ + " i in.vrn o out.inc");
        ASSERT_TRUE(tmux.wait_for(shows_prompt_after_summary)) << joined(tmux.screen());
        const std::vector<std::string> lines = tmux.screen_with_attributes();
        EXPECT_EQ(any_line_has(lines, "\x1b["), !no_colour) << joined(lines);
    }
}

// The spinner turns while a run of seconds goes on, and six-digit counts
// keep a blank before the next label.
TEST_F(ShellSession, SpinnerTurnsAndCountsKeepTheirBlank) {
    testing::write_file(dir_.file("many.vrn"), dots(120000));
    const std::string command = slow_run("many.vrn");
    if (command.empty()) GTEST_SKIP() << "python3 is not installed (it reads the scene text slowly)";
    TmuxSession tmux(100, 30, dir_.path());
    tmux.type_line(command);
    std::set<char> marks;
    bool saw_six_digits = false;
    ASSERT_TRUE(tmux.wait_for(
        [&](const std::vector<std::string>& screen) {
            for (const std::string& line : screen) {
                // "│ M Dots: DIGITS BLANKS Links: DIGITS"; "│" is three bytes.
                if (!line.starts_with("│ ") || line.substr(5, 7) != " Dots: ") continue;
                marks.insert(line[4]);
                std::size_t end = 12;
                while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
                const std::size_t links = line.find("Links: ", end);
                EXPECT_NE(links, std::string::npos) << line;
                EXPECT_GT(links, end) << "no blank before the label: " << line;
                saw_six_digits = saw_six_digits || end - 12 >= 6;
            }
            return shows_prompt_after_summary(screen);
        },
        120));
    EXPECT_GE(marks.size(), 3u) << "the spinner showed only " << marks.size() << " states";
    EXPECT_TRUE(saw_six_digits);
    const std::vector<std::string> screen = tmux.screen();
    EXPECT_EQ(screen[find_line(screen, "  Dots written:")], "  Dots written:     120000");
}

// 60 columns: the help as plain text, and the run as one line of counts
// rewritten where it stands.
TEST_F(ShellSession, NarrowTerminalGetsPlainHelpAndOneLine) {
    TmuxSession tmux(60, 40, dir_.path());
    tmux.type_line(vorn_);
    ASSERT_TRUE(tmux.wait_for([](const std::vector<std::string>& s) {
        return find_line(s, "More options: vorn --help, and man vorn") >= 0 && s.back() == "$";
    }));
    std::vector<std::string> screen = tmux.screen();
    for (const std::string& line : screen) EXPECT_EQ(line.find("│"), std::string::npos) << line;
    EXPECT_GE(find_line(screen, "i filename        Name of input file"), 0);
    EXPECT_EQ(screen.back(), "$");

    testing::write_file(dir_.file("some.vrn"), dots(30000));
    const std::string command = slow_run("some.vrn");
    if (command.empty()) GTEST_SKIP() << "python3 is not installed (it reads the scene text slowly)";
    tmux.type_line(command);
    int count_lines_seen = 0;
    ASSERT_TRUE(tmux.wait_for(
        [&](const std::vector<std::string>& s) {
            const auto with_counts = std::count_if(s.begin(), s.end(), [](const std::string& line) {
                return line.find("Dots: ") != std::string::npos;
            });
            EXPECT_LE(with_counts, 1);
            count_lines_seen += with_counts > 0 ? 1 : 0;
            return shows_prompt_after_summary(s);
        },
        120));
    EXPECT_GT(count_lines_seen, 0);
    screen = tmux.screen();
    const int thanks = find_line(screen, "VORN v3.0  Thanks for using VORN!");
    ASSERT_GE(thanks, 0);
    EXPECT_EQ(screen[thanks + 1], "  Source File:      some.vrn");
    EXPECT_EQ(screen[thanks + 3], "  Dots written:     30000");
    for (const std::string& line : screen) EXPECT_EQ(line.find("┌"), std::string::npos) << line;
}

// The share of the run in a bar at the end of the count row, with the
// percentage growing and, once a little of the run has gone, the time left.
TEST_F(ShellSession, ProgressShowsAShareAndTheTimeLeft) {
    testing::write_file(dir_.file("many.vrn"), dots(100000));
    const std::string command = slow_run("many.vrn");
    if (command.empty()) GTEST_SKIP() << "python3 is not installed (it reads the scene text slowly)";
    TmuxSession tmux(100, 30, dir_.path());
    tmux.type_line(command);
    std::vector<int> shares;
    bool saw_time_left = false;
    ASSERT_TRUE(tmux.wait_for(
        [&](const std::vector<std::string>& screen) {
            for (const std::string& line : screen) {
                if (!line.starts_with("│ ") || line.find(" Dots: ") == std::string::npos) continue;
                const std::size_t bar = line.find("█") != std::string::npos ? line.find("█") : line.find("░");
                const std::size_t percent = line.find('%');
                EXPECT_NE(bar, std::string::npos) << line;
                EXPECT_NE(percent, std::string::npos) << line;
                if (bar == std::string::npos || percent == std::string::npos) continue;
                std::size_t digits = percent;
                while (digits > 0 && line[digits - 1] >= '0' && line[digits - 1] <= '9') --digits;
                const int share = std::stoi(line.substr(digits, percent - digits));
                if (shares.empty() || shares.back() != share) shares.push_back(share);
                saw_time_left = saw_time_left || line.find(" left") != std::string::npos;
            }
            return shows_prompt_after_summary(screen);
        },
        120));
    ASSERT_GE(shares.size(), 2u);
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end())) << ::testing::PrintToString(shares);
    EXPECT_TRUE(saw_time_left);
    const std::vector<std::string> screen = tmux.screen();
    EXPECT_EQ(screen[static_cast<std::size_t>(find_line(screen, "│ Thanks"))],
              "│ Thanks for using VORN!" + std::string(55, ' ') + "│");
}

// Dragged wider the screen is drawn again in place; narrower than its 80
// columns it goes on as one line at the top. Never a row of two screens.
TEST_F(ShellSession, ResizedTerminalIsDrawnAgain) {
    testing::write_file(dir_.file("many.vrn"), dots(150000));
    const std::string command = slow_run("many.vrn");
    if (command.empty()) GTEST_SKIP() << "python3 is not installed (it reads the scene text slowly)";
    TmuxSession tmux(100, 30, dir_.path());
    tmux.type_line(command);
    ASSERT_TRUE(tmux.wait_for([](const std::vector<std::string>& s) { return any_line_has(s, "Dots: "); }));
    const auto whole_box = [](const std::vector<std::string>& s) {
        const int top = find_line(s, box_top);
        return top >= 0 && top + 3 < static_cast<int>(s.size()) &&
               s[static_cast<std::size_t>(top)] == "┌" + std::string() + [] {
                   std::string line;
                   for (int i = 0; i < 78; ++i) line += "─";
                   return line;
               }() + "┐" &&
               s[static_cast<std::size_t>(top + 1)].starts_with("│ VORN v3.0") &&
               s[static_cast<std::size_t>(top + 2)].find(" Dots: ") != std::string::npos &&
               s[static_cast<std::size_t>(top + 3)].starts_with("└");
    };
    tmux.resize(120, 36);
    ASSERT_TRUE(tmux.wait_for(whole_box)) << joined(tmux.screen());
    const std::vector<std::string> wider = tmux.screen();
    EXPECT_EQ(std::count_if(wider.begin(), wider.end(), [](const std::string& line) { return line.starts_with(box_top); }),
              1);

    tmux.resize(70, 36);
    ASSERT_TRUE(tmux.wait_for([](const std::vector<std::string>& s) {
        return !s.empty() && s[0].starts_with("VORN v3.0  ") && s[0].find("Dots: ") != std::string::npos;
    })) << joined(tmux.screen());
    for (const std::string& line : tmux.screen()) EXPECT_EQ(line.find("│"), std::string::npos) << line;
    ASSERT_TRUE(tmux.wait_for(shows_prompt_after_summary, 120)) << joined(tmux.screen());
    const std::vector<std::string> screen = tmux.screen();
    const int thanks = find_line(screen, "VORN v3.0  Thanks");
    ASSERT_GE(thanks, 0) << joined(screen);
    EXPECT_EQ(screen[static_cast<std::size_t>(thanks)], "VORN v3.0  Thanks for using VORN!");
    EXPECT_EQ(screen[static_cast<std::size_t>(thanks + 3)], "  Dots written:     150000");
    // What was there before went up into the scrollback, the command too.
    EXPECT_GE(find_line(tmux.history(), "$ " + command.substr(0, 20)), 0);
}

// Warnings of the words stand above the screen, those of the input below
// it; neither runs through it.
TEST_F(ShellSession, WarningsStandAboveAndBelowTheScreen) {
    testing::write_file(dir_.file("in.vrn"), dots(12) + "1 2 3x 0.5\n");
    TmuxSession tmux(140, 30, dir_.path());  // wide enough for a warning on one row
    tmux.type_line(vorn_ + " i in.vrn o out.inc n 9bad");
    ASSERT_TRUE(tmux.wait_for([](const std::vector<std::string>& s) {
        return find_line(s, "vorn: in.vrn:13: warning:") >= 0 && s.back() == "$";
    })) << joined(tmux.screen());
    const std::vector<std::string> screen = tmux.screen();
    const int command = find_line(screen, "$ ");
    EXPECT_TRUE(screen[static_cast<std::size_t>(command + 1)].starts_with("vorn: option 'n': warning: '9bad'"));
    EXPECT_TRUE(screen[static_cast<std::size_t>(command + 2)].starts_with(box_top));
    const int summary = find_line(screen, "  Links written:");
    EXPECT_EQ(screen[static_cast<std::size_t>(summary + 1)], "vorn: in.vrn:13: warning: '3x' read as 3");
}

// A terminal as high as the help box, or less, gets it as plain text, so
// that its first row does not scroll away under the prompt.
TEST_F(ShellSession, ShortTerminalGetsPlainHelp) {
    for (const int rows : {21, 22}) {
        TmuxSession tmux(80, rows, dir_.path());
        tmux.type_line(vorn_);
        ASSERT_TRUE(tmux.wait_for([](const std::vector<std::string>& s) {
            return find_line(s, "│ ≡≡") >= 0 && s.back() == "$";
        })) << joined(tmux.screen());
        EXPECT_EQ(any_line_has(tmux.screen_with_attributes(), "\x1b["), rows == 22) << rows;
        EXPECT_GE(find_line(tmux.history(), box_top), 0);
    }
}

// Ctrl-Z gives the shell a visible cursor and a clean prompt; fg draws the
// screen again and the run ends as usual.
TEST_F(ShellSession, StopAndContinue) {
    testing::write_file(dir_.file("many.vrn"), dots(100000));
    const std::string command = slow_run("many.vrn");
    if (command.empty()) GTEST_SKIP() << "python3 is not installed (it reads the scene text slowly)";
    // The screen in place, and the one line of a narrow terminal.
    for (const int columns : {100, 60}) {
        SCOPED_TRACE(columns);
        TmuxSession tmux(columns, 40, dir_.path());
        tmux.type_line(command);
        ASSERT_TRUE(tmux.wait_for([](const std::vector<std::string>& s) { return any_line_has(s, "Dots: "); }));
        EXPECT_FALSE(tmux.cursor().visible);
        tmux.press("C-z");
        ASSERT_TRUE(tmux.wait_for([](const std::vector<std::string>& s) {
            return any_line_has(s, "Stopped") && s.back() == "$";
        }));
        const TmuxSession::Cursor stopped = tmux.cursor();
        EXPECT_TRUE(stopped.visible);
        const std::vector<std::string> screen = tmux.screen();
        EXPECT_EQ(stopped.row, static_cast<int>(screen.size()) - 1);
        // The prompt line carries no attribute left over from the screen.
        const std::vector<std::string> attributes = tmux.screen_with_attributes();
        EXPECT_EQ(attributes[static_cast<std::size_t>(stopped.row)].find("\x1b["), std::string::npos)
            << attributes[static_cast<std::size_t>(stopped.row)];
        // Nothing of the screen below the line where the shell reported,
        // and no empty line before the report.
        const int report = find_line(screen, "[1]+  Stopped");
        ASSERT_GE(report, 1);
        EXPECT_FALSE(screen[static_cast<std::size_t>(report - 1)].empty()) << joined(screen);
        for (std::size_t i = static_cast<std::size_t>(report); i < screen.size(); ++i) {
            EXPECT_EQ(screen[i].find("│"), std::string::npos) << screen[i];
            EXPECT_EQ(screen[i].find("Dots: "), std::string::npos) << screen[i];
        }

        tmux.type_line("fg");
        ASSERT_TRUE(tmux.wait_for(shows_prompt_after_summary, 120)) << joined(tmux.screen());
        const std::vector<std::string> after = tmux.screen();
        const int fg = find_line(after, "$ fg");
        ASSERT_GE(fg, 0);
        // Drawn anew below the shell's lines, not over them.
        EXPECT_GT(find_line(after, columns >= 80 ? box_top : "VORN v3.0  Thanks", fg), fg) << joined(after);
        EXPECT_EQ(after[static_cast<std::size_t>(find_line(after, "  Dots written:"))], "  Dots written:     100000");
        EXPECT_TRUE(tmux.cursor().visible);
    }
}

// A job started in the background draws nothing over the shell; brought
// to the foreground it draws its screen below the shell's lines.
TEST_F(ShellSession, BackgroundJobDrawsOnlyOnceInTheForeground) {
    testing::write_file(dir_.file("many.vrn"), dots(120000));
    const std::string command = slow_run("many.vrn");
    if (command.empty()) GTEST_SKIP() << "python3 is not installed (it reads the scene text slowly)";
    TmuxSession tmux(100, 40, dir_.path());
    tmux.type_line(command + " &");
    ASSERT_TRUE(tmux.wait_for([](const std::vector<std::string>& s) { return s.back() == "$"; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_FALSE(any_line_has(tmux.screen(), "VORN")) << joined(tmux.screen());
    tmux.type_line("fg");
    ASSERT_TRUE(tmux.wait_for(shows_prompt_after_summary, 120)) << joined(tmux.screen());
    const std::vector<std::string> after = tmux.screen();
    EXPECT_GT(find_line(after, box_top, find_line(after, "$ fg")), find_line(after, "$ fg")) << joined(after);
    EXPECT_EQ(after[static_cast<std::size_t>(find_line(after, "  Dots written:"))], "  Dots written:     120000");
    EXPECT_TRUE(tmux.cursor().visible);
}

}  // namespace
}  // namespace vorn
