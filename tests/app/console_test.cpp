#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/console.h"
#include "app/screen.h"
#include "app/screen_image.h"
#include "app/terminal.h"
#include "layouts/run_context.h"
#include "vt_screen.h"

namespace vorn {
namespace {

using testing::VtScreen;

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// "│" + text padded to 78 columns + "│".
std::string boxed(const std::string& ascii_text) {
    // size() counts bytes, which equal columns only for ASCII text. More than 78 bytes would wrap
    // the unsigned subtraction and ask for a huge string, so longer text must not be passed.
    return "│" + ascii_text + std::string(78 - ascii_text.size(), ' ') + "│";
}

// A help row: syntax from column 3, description from 22, note ending in 79.
std::string help_row(const std::string& syntax, const std::string& description, const std::string& note) {
    // The widths add up to 80: a bar, 18 columns, a bar, 59 columns and a bar. With the
    // 14-character note "(default: 0.0)" the description field gets 45 columns. resize also cuts,
    // so a syntax over 17 characters or a description too long for its field would lose its end.
    std::string left = " " + syntax;
    left.resize(18, ' ');
    std::string right = " " + description;
    right.resize(59 - note.size(), ' ');
    return "│" + left + "│" + right + note + "│";
}

// Attribute of every cell of a text run starting at this column.
void expect_run_colour(const Screen& s, int column, int row, std::size_t length, std::uint8_t attr) {
    for (std::size_t i = 0; i < length; ++i) {
        EXPECT_EQ(s.cell(column + static_cast<int>(i), row).attr, attr) << "column " << column + i << " row " << row;
    }
}

TEST(HelpScreen, RowsAndColours) {
    Screen s;
    Console console(s, nullptr);
    console.hide_cursor();
    console.show_help();
    console.show_cursor();

    EXPECT_EQ(s.row_text(1), "┌" + repeat("─", 78) + "┐");
    EXPECT_EQ(s.row_text(2), boxed(" VORN v3.0"));
    EXPECT_EQ(s.row_text(3), boxed(" Syntax: VORN option1 option2 ..."));
    EXPECT_EQ(s.row_text(4), "├" + repeat("─", 18) + "┬" + repeat("─", 59) + "┤");
    EXPECT_EQ(s.row_text(5), help_row("i filename", "Name of input file", "[ VORN i myfile.vrn ]"));
    EXPECT_EQ(s.row_text(6), help_row("o filename", "Name of output file", "[ VORN i myfile.vrn o myfile.out ]"));
    EXPECT_EQ(s.row_text(8), help_row("tu|ts|tc texname", "Assign name to texture", "[ VORN ts SphereTexture ]"));
    EXPECT_EQ(s.row_text(10), help_row("qs|qc", "Write quadric spheres or cones", "(default: std primitives)"));
    EXPECT_EQ(s.row_text(15), help_row("f #", "Expand bounding fudge factor percentage", "(default: 0.0)"));
    EXPECT_EQ(s.row_text(16), help_row("d", "Don't write VORN #declarations to output", ""));
    EXPECT_EQ(s.row_text(19), help_row("sc", "Add pre-texture-application transforms", ""));
    EXPECT_EQ(s.row_text(20), "│ ≡≡" + repeat("─", 13) + "► │ More options: vorn --help, and man vorn" + std::string(19, ' ') + "│");
    EXPECT_EQ(s.row_text(21), "└" + repeat("─", 18) + "┴" + repeat("─", 59) + "┘");
    for (int row = 22; row <= 25; ++row) EXPECT_EQ(s.row_text(row), std::string(80, ' '));

    // Frame blue; title bright white and light grey; syntax line light green.
    EXPECT_EQ(s.cell(1, 1).attr, colour::blue);
    EXPECT_EQ(s.cell(20, 12).attr, colour::blue);
    EXPECT_EQ(s.cell(80, 21).attr, colour::blue);
    expect_run_colour(s, 3, 2, 4, colour::bright_white);
    expect_run_colour(s, 7, 2, 5, colour::light_grey);
    expect_run_colour(s, 3, 3, 32, colour::light_green);
    // Keyword letters, separators, placeholders, description, example, default.
    expect_run_colour(s, 3, 8, 2, colour::light_green);
    EXPECT_EQ(s.cell(5, 8).attr, colour::light_grey);
    expect_run_colour(s, 12, 8, 7, colour::green);
    EXPECT_EQ(s.cell(5, 15).ch, U'#');
    EXPECT_EQ(s.cell(5, 15).attr, colour::green);
    expect_run_colour(s, 22, 5, 18, colour::light_grey);
    expect_run_colour(s, 59, 5, 21, colour::light_cyan);
    expect_run_colour(s, 59, 9, 21, colour::cyan);
    // Last row: grey bars, a blinking bright white pointer, red text.
    expect_run_colour(s, 3, 20, 15, colour::light_grey);
    EXPECT_EQ(s.cell(18, 20).attr, colour::blink | colour::bright_white);
    expect_run_colour(s, 22, 20, 34, colour::red);

    EXPECT_EQ(s.cursor_column(), 1);
    EXPECT_EQ(s.cursor_row(), 21);
    EXPECT_TRUE(s.cursor_visible());
}

TEST(HelpScreen, PlainTextHasTheSameRows) {
    Screen s;
    Console(s, nullptr).show_help();
    // Rows are compared with their trailing blanks, so a change to the drawn help has to reach the
    // plain text as well. The search for the escape byte makes sure that no colour sequence gets
    // into the plain form.
    std::string expected;
    for (int row = 1; row <= 21; ++row) expected += s.row_text(row) + "\n";
    EXPECT_EQ(plain_help_text(), expected);
    EXPECT_EQ(plain_help_text().find('\x1b'), std::string::npos);
}

TEST(Banner, CellsAndCursor) {
    Screen s;
    s.write_text("left over");
    Console console(s, nullptr);
    console.show_banner();
    EXPECT_EQ(s.row_text(1), "┌" + repeat("─", 78) + "┐");
    EXPECT_EQ(s.row_text(2), boxed(" VORN v3.0"));
    EXPECT_EQ(s.row_text(3), boxed(""));
    EXPECT_EQ(s.row_text(4), "└" + repeat("─", 78) + "┘");
    for (int row = 5; row <= 25; ++row) EXPECT_EQ(s.row_text(row), std::string(80, ' '));
    for (int column : {1, 40, 80}) {
        EXPECT_EQ(s.cell(column, 1).attr, colour::green);
        EXPECT_EQ(s.cell(column, 4).attr, colour::green);
    }
    EXPECT_EQ(s.cell(1, 3).attr, colour::green);
    EXPECT_EQ(s.cell(80, 2).attr, colour::green);
    expect_run_colour(s, 3, 2, 4, colour::bright_white);
    expect_run_colour(s, 7, 2, 5, colour::light_grey);
    EXPECT_EQ(s.cursor_column(), 1);
    EXPECT_EQ(s.cursor_row(), 5);
}

TEST(Progress, SpinnerCycles) {
    Screen s;
    Console console(s, nullptr);
    console.show_banner();
    // Four states make a cycle, and six entries go past its end: the fifth and sixth ticks must
    // bring back the first two marks with their colours.
    const std::pair<char32_t, std::uint8_t> expected[] = {{U'-', colour::light_green}, {U'\\', colour::light_blue},
                                                          {U'|', colour::yellow},      {U'/', colour::red},
                                                          {U'-', colour::light_green}, {U'\\', colour::light_blue}};
    for (const auto& [mark, attr] : expected) {
        console.tick_progress();
        EXPECT_EQ(s.cell(3, 3).ch, mark);
        EXPECT_EQ(s.cell(3, 3).attr, attr);
        // A tick draws at column 3 of row 3 and must then put back the text colour and the cursor,
        // or text written next would land inside the banner.
        EXPECT_EQ(s.text_colour(), colour::light_grey);
        EXPECT_EQ(s.cursor_column(), 1);
        EXPECT_EQ(s.cursor_row(), 5);
    }
}

TEST(Progress, TicksAtOnceLeaveTheScreenThatTicksOneByOneLeave) {
    // Starting after 0 to 3 ticks covers each of the four spinner states, and 0 to 9 further ticks
    // cover none, part of a cycle and more than two full ones.
    for (int before = 0; before < 4; ++before) {
        for (int times = 0; times < 10; ++times) {
            SCOPED_TRACE(std::to_string(before) + " then " + std::to_string(times));
            Screen one_s;
            Screen all_s;
            Console one(one_s, nullptr);
            Console all(all_s, nullptr);
            for (Console* c : {&one, &all}) {
                c->show_banner();
                for (int i = 0; i < before; ++i) c->tick_progress();
            }
            for (int i = 0; i < times; ++i) one.tick_progress();
            all.tick_progress_times(times);
            EXPECT_EQ(all_s.cell(3, 3).ch, one_s.cell(3, 3).ch);
            EXPECT_EQ(all_s.cell(3, 3).attr, one_s.cell(3, 3).attr);
            EXPECT_EQ(all_s.text_colour(), one_s.text_colour());
            // On a terminal: the next repaints send the same.
            std::string one_sent;
            std::string all_sent;
            Terminal one_terminal(one_sent);
            Terminal all_terminal(all_sent);
            Console one_shown(one_s, &one_terminal);
            Console all_shown(all_s, &all_terminal);
            for (int i = 0; i < times; ++i) one_shown.tick_progress();
            all_shown.tick_progress_times(times);
            one_shown.repaint();
            all_shown.repaint();
            EXPECT_EQ(all_sent, one_sent);
        }
    }
}

// Columns 5 onwards of row 3 ("│" is three bytes, then columns 2 to 4).
std::string row3(const Screen& s) { return s.row_text(3).substr(6); }

TEST(Progress, CountsAtColumnsFiveAndSeventeen) {
    Screen s;
    Console console(s, nullptr);
    console.show_banner();
    // Links sits 12 characters after Dots, since column 17 is 5 + 12: "Dots: 12" takes 8 and four
    // blanks follow. The labels count with their trailing blank, so the digits start at 5 + 6 = 11
    // and 17 + 7 = 24.
    console.show_dot_count(12);
    console.show_link_count(11);
    EXPECT_EQ(row3(s).substr(0, 21), "Dots: 12    Links: 11");
    expect_run_colour(s, 5, 3, 6, colour::light_cyan);
    expect_run_colour(s, 11, 3, 2, colour::cyan);
    expect_run_colour(s, 17, 3, 7, colour::light_cyan);
    expect_run_colour(s, 24, 3, 2, colour::cyan);
    EXPECT_EQ(s.cursor_row(), 5);
}

// Counts go up one by one through every carry; the shown digits must
// always be the count.
TEST(Progress, CountsStayRightThroughEveryCarry) {
    Screen s;
    Console console(s, nullptr);
    console.show_banner();
    // Every step draws both counts, while rows are compared just at chosen values. Links trails by
    // one, so n = 1000 tests the dot count just after a carry and the link count, 999, just before
    // it.
    for (std::int64_t n = 1; n <= 100500; ++n) {
        console.show_dot_count(n);
        console.show_link_count(n - 1);
        if (n == 9 || n == 10 || n == 99 || n == 100 || n == 1000 || n == 100500) {
            const std::string dots = "Dots: " + std::to_string(n);
            const std::string links = "Links: " + std::to_string(n - 1);
            // Links starts at offset 12 while the dot count has up to five digits: 6 + 5 = 11
            // leaves one blank. At 100500 the dots text is 12 long, so the label moves to offset
            // 13.
            const std::size_t link_at = std::max<std::size_t>(12, dots.size() + 1);
            ASSERT_EQ(row3(s).substr(0, link_at + links.size()), dots + std::string(link_at - dots.size(), ' ') + links)
                << n;
        }
    }
    console.show_dot_count(100600);  // a jump, not a step
    EXPECT_EQ(row3(s).substr(0, 12), "Dots: 100600");
}

// A count never runs into the label after it, however wide it grows, and
// both counts stay whole when the link count has to move.
TEST(Progress, CountsLeaveABlankBeforeTheNextLabel) {
    const struct {
        std::int64_t dots;
        std::int64_t links;
        const char* shown;
    } cases[] = {
        {12, 11, "Dots: 12    Links: 11"},
        {99999, 99998, "Dots: 99999 Links: 99998"},
        {123456, 123455, "Dots: 123456 Links: 123455"},
        {123456789, 123456788, "Dots: 123456789 Links: 123456788"},
        {1234567890123, 1234567890122, "Dots: 1234567890123 Links: 1234567890122"},
    };
    for (const auto& c : cases) {
        Screen s;
        Console console(s, nullptr);
        console.show_banner();
        console.show_dot_count(c.dots);
        console.show_link_count(c.links);
        const std::string shown = c.shown;
        // One character more than the text is compared, so a digit left standing after the last
        // count fails the case.
        EXPECT_EQ(row3(s).substr(0, shown.size() + 1), shown + " ") << c.dots;
    }
    // The link count was shown before the dot count grew past its room.
    Screen s;
    Console console(s, nullptr);
    console.show_banner();
    console.show_dot_count(99999);
    console.show_link_count(99998);
    // The dots text grows from 11 to 12 characters here, so the link count has to move from offset
    // 12 to 13 without a call of its own. The two link counts after it then step through a carry
    // at the new place.
    console.show_dot_count(100000);
    EXPECT_EQ(row3(s).substr(0, 26), "Dots: 100000 Links: 99998 ");
    console.show_link_count(99999);
    console.show_link_count(100000);
    EXPECT_EQ(row3(s).substr(0, 27), "Dots: 100000 Links: 100000 ");
}

// show_summary gets just the context, which is built from opts, so a caller must pass the same
// opts that ctx was made with or the names will not appear.
void fill_summary(Options& opts, RunContext& ctx, const std::string& input, const std::string& output) {
    opts.input_name = input;
    opts.output_name = output;
    ctx.scene.dots_written = 12;
    ctx.scene.links_written = 11;
}

// A clock the test moves by hand.
std::chrono::steady_clock::time_point test_now{};
std::chrono::steady_clock::time_point test_clock() { return test_now; }

// Columns 41 to 79 of the count row: the bar, the share, the time left.
std::string share_cells(const Screen& s) {
    std::string text = s.row_text(3);
    // The frame and bar characters take three bytes; count cells instead.
    std::string out;
    std::size_t column = 1;
    for (std::size_t pos = 0; pos < text.size(); ++column) {
        const std::size_t start = pos;
        next_code_point(text, pos);
        if (column >= 41 && column <= 79) out += text.substr(start, pos - start);
    }
    return out;
}

TEST(Progress, TheSurveysShareThenTheWritingsWithTheTimeLeft) {
    Screen s;
    Console console(s, nullptr);
    console.set_clock(test_clock);
    console.show_banner();
    console.show_survey(0, 1000);
    EXPECT_EQ(s.row_text(3).substr(0, 24), "│   Survey of the file");
    EXPECT_EQ(share_cells(s), repeat("░", 20) + "   0%" + std::string(14, ' '));
    console.show_survey(420, 1000);
    EXPECT_EQ(share_cells(s), repeat("█", 8) + repeat("░", 12) + "  42%" + std::string(14, ' '));
    expect_run_colour(s, 41, 3, 8, colour::light_green);
    expect_run_colour(s, 49, 3, 12, colour::green);
    expect_run_colour(s, 62, 3, 4, colour::light_cyan);
    console.show_survey(5000, 1000);  // never past the whole
    EXPECT_EQ(share_cells(s), repeat("█", 20) + " 100%" + std::string(14, ' '));

    // 100 spheres and 99 links to come: the counts, then the share of all
    // 199 at each repaint, and the time left once a little of it has gone.
    console.expect_totals(100, 99, 0);
    EXPECT_EQ(s.row_text(3).find("Survey"), std::string::npos);
    EXPECT_EQ(share_cells(s), repeat("░", 20) + "   0%" + std::string(14, ' '));
    console.show_dot_count(1);
    test_now += std::chrono::seconds(1);
    console.repaint();
    EXPECT_EQ(share_cells(s), repeat("░", 20) + "   0%" + std::string(14, ' '));  // too little to tell
    console.show_dot_count(50);
    console.show_link_count(49);
    test_now += std::chrono::seconds(1);
    console.repaint();
    // 99 of 199 in 2 seconds: 100 more take about 2.
    EXPECT_EQ(share_cells(s), repeat("█", 9) + repeat("░", 11) + "  49% 0:02 left" + std::string(4, ' '));
    EXPECT_TRUE(s.row_text(3).starts_with("│   Dots: 50    Links: 49 ")) << s.row_text(3);
    console.show_dot_count(100);
    console.show_link_count(99);
    test_now += std::chrono::minutes(70);
    console.repaint();
    EXPECT_EQ(share_cells(s), repeat("█", 20) + " 100%" + std::string(14, ' '));

    // A long way to go: hours too.
    console.expect_totals(1000, 0, 0);
    console.show_dot_count(20);
    test_now += std::chrono::minutes(2);
    console.repaint();
    EXPECT_EQ(share_cells(s), repeat("░", 20) + "   2% 1:38:00 left" + std::string(1, ' '));

    // The summary leaves nothing of it.
    Options opts;
    RunContext ctx{opts};
    console.show_summary(ctx);
    console.repaint();
    EXPECT_EQ(s.row_text(3), boxed(" Thanks for using VORN!"));
}

// glTF counts at its end: its share is the ticks of its passes.
TEST(Progress, AShareOfTicksWhereTheCountsComeAtTheEnd) {
    Screen s;
    Console console(s, nullptr);
    console.show_banner();
    console.expect_totals(0, 0, 300);
    for (int i = 0; i < 150; ++i) console.tick_progress();
    console.repaint();
    EXPECT_EQ(share_cells(s), repeat("█", 10) + repeat("░", 10) + "  50%" + std::string(14, ' '));
    console.tick_progress_times(150);
    console.repaint();
    EXPECT_EQ(share_cells(s), repeat("█", 20) + " 100%" + std::string(14, ' '));
}

TEST(Summary, RowsAfterARun) {
    Screen s;
    Console console(s, nullptr);
    console.show_banner();
    for (int i = 1; i <= 12; ++i) {
        console.tick_progress();
        console.show_dot_count(i);
        if (i > 1) console.show_link_count(i - 1);
    }
    Options opts;
    RunContext ctx{opts};
    fill_summary(opts, ctx, "in.vrn", "out.inc");
    console.show_summary(ctx);
    EXPECT_EQ(s.row_text(3), boxed(" Thanks for using VORN!"));
    expect_run_colour(s, 3, 3, 22, colour::light_grey);
    EXPECT_EQ(s.row_text(5), "  Source File:      in.vrn" + std::string(54, ' '));
    EXPECT_EQ(s.row_text(6), "  Destination File: out.inc" + std::string(53, ' '));
    EXPECT_EQ(s.row_text(7), "  Dots written:     12" + std::string(58, ' '));
    EXPECT_EQ(s.row_text(8), "  Links written:    11" + std::string(58, ' '));
    for (int row = 5; row <= 8; ++row) {
        expect_run_colour(s, 3, row, 18, colour::light_cyan);
        expect_run_colour(s, 21, row, 2, colour::cyan);
    }
    EXPECT_EQ(s.cursor_column(), 1);
    EXPECT_EQ(s.cursor_row(), 9);

    // The streams by name, as the lines on standard error name them.
    fill_summary(opts, ctx, "-", "-");
    console.show_summary(ctx);
    EXPECT_EQ(s.row_text(5), "  Source File:      (standard input)" + std::string(44, ' '));
    EXPECT_EQ(s.row_text(6), "  Destination File: (standard output)" + std::string(43, ' '));
}

TEST(Summary, LongValuesDoNotWrapOrLeaveCountsBehind) {
    Screen s;
    Console console(s, nullptr);
    console.show_banner();
    console.show_dot_count(1234567890);
    console.show_link_count(1234567889);
    // Ten folders of 8 characters and an 8-character file name make 88, but from column 21 only 60
    // columns are left. The summary is expected to show "..." and the last 57 characters, so the
    // file name at the end stays readable.
    std::string long_name;
    for (int i = 0; i < 10; ++i) long_name += "folder" + std::to_string(i) + "/";
    long_name += "data.vrn";
    Options opts;
    RunContext ctx{opts};
    fill_summary(opts, ctx, long_name, "é.inc");
    console.show_summary(ctx);
    EXPECT_EQ(s.row_text(3), boxed(" Thanks for using VORN!"));
    EXPECT_EQ(s.row_text(5), "  Source File:      ..." + long_name.substr(long_name.size() - 57));
    // The accented letter is two bytes but one column, so the row is 20 + 5 + 55 = 80 columns
    // wide; padding by byte count would leave it one short.
    EXPECT_EQ(s.row_text(6), "  Destination File: é.inc" + std::string(55, ' '));
    EXPECT_EQ(s.cell(21, 6).ch, U'é');
}

TEST(ScreenModel, TextWrapsScrollsAndShowsNoControlCharacters) {
    Screen s;
    // Two cells are left on the last row: a and b fill columns 79 and 80, the next character
    // scrolls them up to row 24, and the escape byte and the invalid UTF-8 byte appear as question
    // marks. The cursor ends at column 3.
    s.set_cursor(79, 25);
    s.set_text_colour(colour::yellow);
    s.write_text("ab\x1b\xff");
    EXPECT_EQ(s.cell(79, 24).ch, U'a');
    EXPECT_EQ(s.cell(80, 24).ch, U'b');
    EXPECT_EQ(s.row_text(25).substr(0, 2), "??");
    EXPECT_EQ(s.cell(1, 25).attr, colour::yellow);
    EXPECT_EQ(s.cursor_column(), 3);
    // Columns run from 1 to 80, so 0 and 81 are just outside. Row 3 is valid, and the unchanged
    // row 25 shows that the whole call is dropped.
    s.set_cursor(0, 3);   // ignored
    s.set_cursor(81, 3);  // ignored
    EXPECT_EQ(s.cursor_column(), 3);
    EXPECT_EQ(s.cursor_row(), 25);
}

// What the terminal shows from its row `top` on, replayed, equals the
// model: cells, colours (blink included), cursor position and visibility.
void expect_terminal_shows(const VtScreen& vt, const Screen& s, int top = 1, int rows = screen_rows) {
    EXPECT_EQ(vt.unknown, "");
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= screen_columns; ++column) {
            const Cell& want = s.cell(column, row);
            // Model row 1 lies at terminal row top, so with top = 4 model row 8 is read from row
            // 11. The asserts below stop the comparison at the first differing cell, but return
            // just from this helper: the calling test goes on.
            const Cell& got = vt.cell(column, top + row - 1);
            ASSERT_EQ(got.ch, want.ch) << "column " << column << " row " << row;
            // A blank shows no foreground colour, so its attribute may differ from the model
            // without a visible difference.
            if (want.ch != U' ') {
                ASSERT_EQ(got.attr, want.attr) << "column " << column << " row " << row;
            }
        }
    }
    EXPECT_EQ(vt.column, s.cursor_column());
    EXPECT_EQ(vt.row, top + s.cursor_row() - 1);
    EXPECT_EQ(vt.cursor_visible, s.cursor_visible());
}

// Three lines, each ended by a newline, so a replay starts drawing on row 4; tests that pass 4 as
// the top or expect the help box to end on row 24 rely on this.
const char* const shell_lines = "$ ls\nnotes.txt  dots.vrn\n$ vorn\n";

void run_screens(Console& console) {
    console.show_banner();
    console.tick_progress();
    console.show_dot_count(3);
    console.show_link_count(2);
    console.repaint();
}

// The screens are drawn below the prompt, with relative moves only; what
// the shell showed stays, and the cursor ends on the line after them.
TEST(TerminalBackEnd, DrawsBelowThePromptAndKeepsWhatWasThere) {
    Screen s;
    std::string sent;
    Terminal terminal(sent);
    Console console(s, &terminal);
    console.hide_cursor();
    console.show_help();
    VtScreen vt(80, 30);
    vt.type(shell_lines);
    vt.feed(sent);
    expect_terminal_shows(vt, s, 4, 21);
    EXPECT_FALSE(vt.cursor_visible);
    EXPECT_NE(sent.find("\x1b[0;97;5m►"), std::string::npos);  // blink
    EXPECT_NE(sent.find("\x1b[0;34m┌"), std::string::npos);    // blue frame, UTF-8
    // Remembers how much was replayed, so that the bytes of finish() are fed alone and nothing is
    // drawn twice.
    const std::size_t fed = sent.size();
    console.finish();
    vt.feed(sent.substr(fed));
    EXPECT_EQ(vt.row_text(1), "$ ls");
    EXPECT_EQ(vt.row_text(2), "notes.txt  dots.vrn");
    EXPECT_EQ(vt.row_text(3), "$ vorn");

    Screen r;
    std::string run_sent;
    Terminal run_terminal(run_sent);
    Console run(r, &run_terminal);
    VtScreen after(80, 30);
    after.type(shell_lines);
    run.hide_cursor();
    run_screens(run);
    Options opts;
    RunContext ctx{opts};
    fill_summary(opts, ctx, "in.vrn", "out.inc");
    run.show_summary(ctx);
    run.finish();
    after.feed(run_sent);
    // Eight model rows, four of banner and four of summary, lie on terminal rows 4 to 11. The
    // cursor at model row 9 maps to 4 + 9 - 1 = 12.
    expect_terminal_shows(after, r, 4, 8);
    EXPECT_EQ(after.row_text(3), "$ vorn");
    EXPECT_EQ(after.row_text(11), "  Links written:    11");
    EXPECT_EQ(after.row, 12);
    EXPECT_EQ(after.column, 1);
    EXPECT_TRUE(after.cursor_visible);
    // Both replays must have had no screen clear and no absolute cursor move, as either could wipe
    // or overwrite the shell's lines.
    for (const VtScreen* v : {&vt, &after}) {
        EXPECT_EQ(v->clears, 0);
        EXPECT_EQ(v->absolute_moves, 0);
    }
}

TEST(TerminalBackEnd, HelpEndsWithTheCursorBelowTheBox) {
    Screen s;
    std::string sent;
    Terminal terminal(sent);
    Console console(s, &terminal);
    console.hide_cursor();
    console.show_help();
    console.finish();
    VtScreen vt(80, 30);
    vt.type(shell_lines);
    vt.feed(sent);
    EXPECT_EQ(vt.row_text(24), "└" + repeat("─", 18) + "┴" + repeat("─", 59) + "┘");
    EXPECT_EQ(vt.row, 25);
    EXPECT_EQ(vt.column, 1);
    EXPECT_TRUE(vt.cursor_visible);
}

// On the terminal's last row the screen makes its rows by scrolling: what
// was there goes into the scrollback, in order, and nothing is lost.
TEST(TerminalBackEnd, AtTheBottomOldLinesScrollIntoTheScrollback) {
    // The smallest terminal that gets the screen in place, and a larger one.
    for (const int rows : {run_screen_rows, 12}) {
        VtScreen vt(80, rows);
        std::vector<std::string> typed;
        for (int i = 1; i <= 12; ++i) {
            typed.push_back("line " + std::to_string(i));
            vt.type(typed.back() + "\n");
        }
        Screen s;
        std::string sent;
        Terminal terminal(sent);
        Console console(s, &terminal);
        console.hide_cursor();
        run_screens(console);
        Options opts;
        RunContext ctx{opts};
        fill_summary(opts, ctx, "in.vrn", "out.inc");
        console.show_summary(ctx);
        console.finish();
        vt.feed(sent);
        // The scrollback followed by the visible rows gives the terminal's lines in order, so the
        // first 12 must be the typed ones wherever the split between the two falls.
        std::vector<std::string> all = vt.scrollback();
        for (int row = 1; row <= vt.rows(); ++row) all.push_back(vt.row_text(row));
        std::vector<std::string> before(all.begin(), all.begin() + 12);
        EXPECT_EQ(before, typed) << rows;
        // The cursor line below the eight rows is the last one, so model row 1 sits at rows - 8:
        // with 12 rows that is row 4, and the cursor at model row 9 is on row 12.
        expect_terminal_shows(vt, s, rows - 8, 8);
        EXPECT_EQ(vt.row, rows);
        EXPECT_EQ(vt.clears, 0);
    }
}

// Repainted on every burst of ticks, the mark shows the next of its four
// states each time, whatever the number of ticks in between.
TEST(TerminalBackEnd, SpinnerTurnsOncePerRepaint) {
    Screen s;
    std::string sent;
    Terminal terminal(sent);
    Console console(s, &terminal);
    console.show_banner();
    VtScreen vt;
    const char32_t expected[] = {U'-', U'\\', U'|', U'/', U'-', U'\\'};
    for (char32_t mark : expected) {
        // Four ticks are one full cycle of the model's mark, so a plain copy of the model's cell
        // would show the same mark at each repaint. The expected marks move on by one state
        // instead.
        for (int tick = 0; tick < 4; ++tick) console.tick_progress();
        console.repaint();
        vt.feed(sent);
        sent.clear();
        EXPECT_EQ(vt.cell(3, 3).ch, mark);
    }
    // A repaint without a tick leaves the mark as it is.
    console.repaint();
    vt.feed(sent);
    EXPECT_EQ(vt.cell(3, 3).ch, U'\\');
}

TEST(TerminalBackEnd, NothingIsSentUntilSomethingIsDrawn) {
    Screen s;
    std::string sent;
    Terminal terminal(sent);
    Console console(s, &terminal);
    console.repaint();
    console.hide_cursor();
    console.show_cursor();
    console.finish();
    EXPECT_EQ(sent, "");
}

TEST(TerminalBackEnd, WithoutColourNoAttributeIsSent) {
    Screen s;
    std::string sent;
    Terminal terminal(sent, TerminalLayout::in_place, false);
    Console console(s, &terminal);
    console.hide_cursor();
    console.show_help();
    console.finish();
    VtScreen vt(80, 30);
    vt.feed(sent);
    EXPECT_EQ(vt.colour_changes, 0);
    EXPECT_EQ(sent.find("\x1b[0m"), std::string::npos);
    EXPECT_EQ(vt.row_text(1), "┌" + repeat("─", 78) + "┐");
}

// A terminal too small for the screen: the title and the counts on one line
// that is rewritten where it stands, never wider than the terminal, and at
// the end the summary as plain lines below it.
TEST(TerminalBackEnd, OneLineLayoutRewritesItsLine) {
    Screen s;
    std::string sent;
    Terminal terminal(sent, TerminalLayout::one_line, true, 60);
    Console console(s, &terminal);
    VtScreen vt(60, 10);
    vt.type("$ vorn i in.vrn\n");
    console.hide_cursor();
    run_screens(console);
    vt.feed(sent);
    sent.clear();
    EXPECT_EQ(vt.row_text(2), "VORN v3.0  - Dots: 3     Links: 2");
    EXPECT_EQ(vt.row_text(3), "");
    // The mark follows from the number of ticks: one in run_screens and 46 here make 47, and 47 =
    // 4 * 11 + 3 gives the third state, "|". The largest count, 49 * 1000000, still fits an int.
    for (int n = 4; n < 50; ++n) {
        console.tick_progress();
        console.show_dot_count(n * 1000000);
        console.show_link_count(n * 1000000 - 1);
        console.repaint();
    }
    vt.feed(sent);
    sent.clear();
    EXPECT_EQ(vt.row_text(2), "VORN v3.0  | Dots: 49000000 Links: 48999999");
    EXPECT_EQ(vt.row_text(3), "");
    EXPECT_FALSE(vt.cursor_visible);

    Options opts;

    RunContext ctx{opts};
    fill_summary(opts, ctx, "in.vrn", "out.inc");
    console.show_summary(ctx);
    console.finish();
    vt.feed(sent);
    EXPECT_EQ(vt.row_text(1), "$ vorn i in.vrn");
    EXPECT_EQ(vt.row_text(2), "VORN v3.0  Thanks for using VORN!");
    EXPECT_EQ(vt.row_text(3), "  Source File:      in.vrn");
    EXPECT_EQ(vt.row_text(6), "  Links written:    11");
    EXPECT_EQ(vt.row, 7);
    EXPECT_EQ(vt.column, 1);
    EXPECT_TRUE(vt.cursor_visible);
    EXPECT_EQ(vt.clears, 0);
    EXPECT_EQ(vt.absolute_moves, 0);
    EXPECT_EQ(vt.unknown, "");

    // Narrower than the line: cut, so that it never wraps onto a second row.
    Screen n;
    std::string narrow_sent;
    Terminal narrow(narrow_sent, TerminalLayout::one_line, true, 24);
    // The title, mark and blanks take 13 columns and Links comes 12 after Dots, so it would start
    // at column 26. A width of 24 cuts it off whole, and the empty second row shows that nothing
    // wrapped.
    Console tiny(n, &narrow);
    run_screens(tiny);
    VtScreen small(24, 5);
    small.feed(narrow_sent);
    EXPECT_EQ(small.row_text(1), "VORN v3.0  - Dots: 3");
    EXPECT_EQ(small.row_text(2), "");
}

// A terminal resized to one as wide or wider: whatever it shows now, the
// screen is drawn again in place from its first row, the rows above kept.
TEST(TerminalBackEnd, AResizedTerminalGetsTheScreenAgain) {
    Screen s;
    std::string sent;
    Terminal terminal(sent);
    Console console(s, &terminal);
    VtScreen vt(100, 30);
    vt.type(shell_lines);
    console.hide_cursor();
    run_screens(console);
    vt.feed(sent);
    sent.clear();
    // Damage, as a terminal that rewrapped its rows would leave it.
    vt.feed("\x1b[2Ajunk across the count row\r\x1b[2B");
    terminal.resize({100, 30});
    console.show_dot_count(4);
    console.repaint();
    vt.feed(sent);
    EXPECT_EQ(vt.row_text(3), "$ vorn");
    EXPECT_EQ(vt.row_text(4), "┌" + repeat("─", 78) + "┐");
    EXPECT_EQ(vt.row_text(5), boxed(" VORN v3.0"));
    EXPECT_TRUE(vt.row_text(6).starts_with("│ - Dots: 4     Links: 2 ")) << vt.row_text(6);
    EXPECT_EQ(vt.row_text(7), "└" + repeat("─", 78) + "┘");
    EXPECT_EQ(vt.absolute_moves, 0);
    EXPECT_EQ(vt.unknown, "");

    // Too narrow: the one line, at the top of what the terminal shows.
    sent.clear();
    terminal.resize({60, 30});
    console.show_dot_count(5);
    console.repaint();
    VtScreen narrow(60, 30);
    narrow.feed(sent);
    EXPECT_EQ(narrow.row_text(1), "VORN v3.0  - Dots: 5     Links: 2");
    EXPECT_EQ(narrow.row, 1);
}

// A burst of progress calls is repainted a few times, not per call, and a
// final repaint brings the terminal to the model.
TEST(TerminalBackEnd, ProgressRepaintsAreThrottled) {
    Screen s;
    std::string sent;
    Terminal terminal(sent);
    Console console(s, &terminal);
    console.show_banner();
    VtScreen vt;
    vt.feed(sent);
    sent.clear();
    const auto start = std::chrono::steady_clock::now();
    for (std::int64_t n = 1; n <= 200000; ++n) {
        console.tick_progress();
        console.show_dot_count(n);
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    std::size_t repaints = 0;
    // Colour resets serve as the count of repaints. The limit grows with the measured time, 100 ms
    // allowing 100 / 33 + 2 = 5, so a slow machine does not fail the test.
    for (std::size_t at = sent.find("\x1b[0m"); at != std::string::npos; at = sent.find("\x1b[0m", at + 1)) ++repaints;
    EXPECT_LE(repaints, static_cast<std::size_t>(elapsed.count() / 33 + 2));
    console.repaint();
    vt.feed(sent);
    expect_terminal_shows(vt, s);
    EXPECT_EQ(row3(s).substr(0, 12), "Dots: 200000");
}

}  // namespace
}  // namespace vorn
