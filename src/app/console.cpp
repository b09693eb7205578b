/*
 * Draws the banner, help, progress and summary of a run into a grid of character cells and brings
 * a terminal, when there is one, up to that grid. Progress calls change cells of one row and count
 * down to the next look at the clock; repaint does the copying. That row has three uses in turn:
 * the survey's share, after expect_totals the counts with the bar, and at the end the summary's
 * thanks. The counts and share last drawn are remembered, with -1 for not drawn, so that a call
 * redraws only what changed; code that blanks the row for new counts must set them back.
 */
#include "app/console.h"

#include <algorithm>
#include <charconv>

#include "app/fault_report.h"
#include "app/job_control.h"
#include "app/screen_image.h"

namespace vorn {
namespace {

constexpr int count_row = 3;
constexpr int dot_label_column = 5;
constexpr int dot_digits_column = 11;  // after "Dots: "
constexpr int link_label_width = 7;    // "Links: "
// Column 3 plus the 18 characters to which the summary labels are padded.
constexpr int summary_value_column = 21;
constexpr auto paint_period = std::chrono::milliseconds(33);

// The share's bar and numbers, at the end of the count row: the counts
// before them take at most "- Dots: " and "Links: " with ten digits each.
constexpr int bar_column = 41;
constexpr int bar_cells = 20;
constexpr int share_column = bar_column + bar_cells + 1;  // "100%" right-aligned in four
constexpr int after_column = share_column + 5;            // the time left, up to column 79
constexpr char32_t bar_done = U'\u2588';
constexpr char32_t bar_left = U'\u2591';
// Before this much of the pass, the time left says little.
constexpr int least_permille_for_time = 10;
constexpr auto least_time_for_time = std::chrono::milliseconds(500);

constexpr char32_t spinner_marks[4] = {U'-', U'\\', U'|', U'/'};
constexpr std::uint8_t spinner_colours[4] = {colour::light_green, colour::light_blue, colour::yellow, colour::red};

}  // namespace

Console::Console(Screen& screen, Terminal* terminal) : screen_(screen), terminal_(terminal) {}

// Changes the model only; the terminal follows at the next repaint.
void Console::hide_cursor() { screen_.set_cursor_shape(0x20, 0); }

void Console::show_cursor() {
    screen_.set_cursor_shape(6, 7);
    repaint();
}

// The model is copied out before leave, so that the terminal ends on the last state drawn. Without
// a terminal only the cursor shape in the model changes.
void Console::finish() {
    screen_.set_cursor_shape(6, 7);
    if (terminal_ == nullptr) return;
    repaint();
    terminal_->leave(screen_);
}

void Console::show_banner() {
    screen_.clear();
    screen_.copy_block(screen_image(), banner_first_row, banner_rows, 1);
    screen_.set_cursor(1, 5);
    // With -1 the next count is drawn in full, label and digits, instead of bumping a last digit
    // that is no longer on the screen.
    dots_shown_ = -1;
    links_shown_ = -1;
    link_column_ = 17;
    // Cleared before repaint, which would otherwise draw the writer pass's bar across the banner.
    writing_ = false;
    permille_shown_ = -1;
    repaint();
}

void Console::draw_share(int permille, std::string_view after) {
    if (permille == permille_shown_ && after == after_shown_) return;
    // Both divisions round down, so the bar is full and the number 100 only at 1000. A permille of
    // 437 gives 437 * 20 / 1000 = 8 cells and " 43%".
    const int done = permille * bar_cells / 1000;
    for (int i = 0; i < bar_cells; ++i) {
        screen_.cell(bar_column + i, count_row) =
            i < done ? Cell{bar_done, colour::light_green} : Cell{bar_left, colour::green};
    }
    char text[8];
    const auto end = std::to_chars(text, text + sizeof text, permille / 10).ptr;
    std::string share(text, end);
    share += '%';
    while (share.size() < 4) share.insert(share.begin(), ' ');
    put_text(share_column, count_row, share, colour::light_cyan);
    // A shorter text than the last one would leave the old tail standing, so the rest of the row
    // is blanked first.
    for (int c = after_column; c < screen_columns; ++c) screen_.cell(c, count_row) = Cell{};
    put_text(after_column, count_row, after, colour::light_grey);
    permille_shown_ = permille;
    after_shown_ = after;
}

void Console::show_survey(std::uint64_t read, std::uint64_t size) {
    // An empty file has no share to divide by, and a survey call after expect_totals must not
    // write over the counts.
    if (size == 0 || writing_) return;
    put_text(dot_label_column, count_row, "Survey of the file", colour::light_cyan);
    const std::uint64_t part = read < size ? read : size;
    // 512 bytes of 2048 make 250 thousandths: five cells and " 25%".
    draw_share(static_cast<int>(part * 1000 / size), "");
    if (terminal_ != nullptr) poll_clock();
}

void Console::expect_totals(std::int64_t dots, std::int64_t links, std::int64_t ticks) {
    writing_ = true;
    dots_total_ = dots;
    links_total_ = links;
    ticks_total_ = ticks;
    ticks_ = 0;
    writing_since_ = clock_();
    // The survey's words make way for the counts.
    for (int c = 3; c < screen_columns; ++c) screen_.cell(c, count_row) = Cell{};
    dots_shown_ = -1;
    links_shown_ = -1;
    link_column_ = 17;
    // The bar was just blanked, so even an unchanged share has to be drawn again.
    permille_shown_ = -1;
    draw_writing_share();
    repaint();
}

void Console::draw_writing_share() {
    if (!writing_) return;
    std::int64_t done = 0;
    std::int64_t whole = 0;
    if (ticks_total_ > 0) {
        done = ticks_;
        whole = ticks_total_;
    } else {
        // A count not drawn yet is -1 and adds nothing.
        done = std::max<std::int64_t>(dots_shown_, 0) + std::max<std::int64_t>(links_shown_, 0);
        whole = dots_total_ + links_total_;
    }
    // With nothing to write there is no share, and the division below needs a total above zero.
    if (whole <= 0) return;
    done = std::min(done, whole);
    const int permille = static_cast<int>(done * 1000 / whole);
    std::string after;
    // Measured with clock_, which a test can replace; the pace of repaints below uses the steady
    // clock itself.
    const auto spent = clock_() - writing_since_;
    // What is left at the pace so far, in whole seconds; "99:59:59 left"
    // fills the row.
    const double seconds = done > 0 ? std::chrono::duration<double>(spent).count() *
                                          static_cast<double>(whole - done) / static_cast<double>(done)
                                    : 0.0;
    // The upper limit keeps the rounded value at 359999 or less, which is 99:59:59, and so keeps
    // the text within the row and the cast within range.
    if (permille >= least_permille_for_time && permille < 1000 && spent >= least_time_for_time &&
        seconds < 100.0 * 3600.0 - 0.5) {
        const auto left = static_cast<std::int64_t>(seconds + 0.5);
        const auto two = [](std::int64_t n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
        // A quarter done after 30 seconds leaves 30 * 750 / 250 = 90 seconds, "1:30 left"; 3725
        // seconds read "1:02:05 left".
        after = left >= 3600 ? std::to_string(left / 3600) + ":" + two(left / 60 % 60) + ":" + two(left % 60)
                             : std::to_string(left / 60) + ":" + two(left % 60);
        after += " left";
    }
    draw_share(permille, after);
}

void Console::show_help() {
    screen_.clear();
    screen_.copy_block(screen_image(), help_first_row, help_rows, 1);
    screen_.set_cursor(1, 21);
    repaint();
}

void Console::repaint() {
    // Comes before the test for a terminal, so that the model alone also holds the current share.
    draw_writing_share();
    if (terminal_ == nullptr) return;
    // Both notes are taken before sync, so that the copy goes to a terminal already restarted and
    // resized. Taking a note clears it.
    if (take_continuation()) terminal_->restart();
    if (take_resize()) terminal_->resize();
    if (ticked_) {
        turn_spinner();
        ticked_ = false;
    }
    terminal_->sync(screen_);
    last_paint_ = std::chrono::steady_clock::now();
    countdown_ = poll_interval;
}

void Console::poll_clock() {
    // Reset even when no repaint is due: count_call waits for exactly zero and would never meet it
    // again once the countdown went below.
    countdown_ = poll_interval;
    if (std::chrono::steady_clock::now() - last_paint_ >= paint_period) repaint();
}

void Console::turn_spinner() {
    Cell& mark = screen_.cell(3, count_row);
    // The mark is drawn first and the state moved on afterwards, so the state is always one ahead
    // of what is shown.
    mark.ch = spinner_marks[spinner_state_];
    mark.attr = spinner_colours[spinner_state_];
    spinner_state_ = (spinner_state_ + 1) & 3;
}

void Console::tick_progress() {
    ++ticks_;
    if (terminal_ == nullptr) {
        turn_spinner();
    } else {
        ticked_ = true;
    }
    screen_.set_text_colour(colour::light_grey);
    count_call();
}

// Leaves the mark and the state as that many single ticks would. From state 1, six ticks draw 1,
// 2, 3, 0, 1, 2; here (1 + 5 % 4) & 3 = 2 is drawn at once and the state ends at 3.
void Console::tick_progress_times(std::int64_t times) {
    if (times <= 0) return;
    ticks_ += times;
    if (terminal_ == nullptr) {
        // The mark shows the state of the last turn; the state is one on.
        spinner_state_ = static_cast<int>((spinner_state_ + (times - 1) % 4) & 3);
        turn_spinner();
    } else {
        ticked_ = true;
    }
    screen_.set_text_colour(colour::light_grey);
    count_calls(times);
}

// Writes cells directly, so the model's cursor and text colour stay as they were. Text past the
// last column is dropped, not wrapped.
void Console::put_text(int column, int row, std::string_view ascii, std::uint8_t attr) {
    for (char c : ascii) {
        if (column > screen_columns) return;
        screen_.cell(column++, row) = Cell{static_cast<unsigned char>(c), attr};
    }
}

// Counts only grow, mostly by one: then only the last digit changes.
void Console::show_dot_count(std::int64_t count) {
    if (count != dots_shown_) {
        // Before the first count dot_digits_ is 0 and this is the cell before the digits; the test
        // for -1 below keeps it from being changed.
        Cell& last = screen_.cell(dot_digits_column + dot_digits_ - 1, count_row);
        // From 41 to 42 only the 1 becomes a 2; from 39 to 40 the 9 forces a full redraw, which
        // also handles a count growing longer.
        if (dots_shown_ >= 0 && count == dots_shown_ + 1 && last.ch != U'9') {
            ++last.ch;
            dots_shown_ = count;
        } else {
            draw_dot_count(count);
        }
    }
    screen_.set_text_colour(colour::light_grey);
    count_call();
}

void Console::show_link_count(std::int64_t count) {
    if (count != links_shown_) {
        // The place follows link_column_, so draw_dot_count must redraw the link count whenever it
        // moves that column.
        Cell& last = screen_.cell(link_column_ + link_label_width + link_digits_ - 1, count_row);
        if (links_shown_ >= 0 && count == links_shown_ + 1 && last.ch != U'9') {
            ++last.ch;
            links_shown_ = count;
        } else {
            draw_link_count(count);
        }
    }
    screen_.set_text_colour(colour::light_grey);
    count_call();
}

void Console::draw_dot_count(std::int64_t count) {
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, count);
    (void)ec;
    dot_digits_ = static_cast<int>(end - digits);
    put_text(dot_label_column, count_row, "Dots: ", colour::light_cyan);
    put_text(dot_digits_column, count_row, std::string_view(digits, static_cast<std::size_t>(dot_digits_)),
             colour::cyan);
    dots_shown_ = count;
    // Five digits leave a blank before "Links: "; a longer count moves the
    // link count to the right instead of running into it.
    const int wanted = std::max(17, dot_digits_column + dot_digits_ + 1);
    // The column only moves right here. At 100000 the six digits end in column 16, so column 17 is
    // blanked and "Links: " starts in 18.
    if (wanted > link_column_) {
        link_column_ = wanted;
        screen_.cell(wanted - 1, count_row) = Cell{};
        if (links_shown_ >= 0) draw_link_count(links_shown_);
    }
}

void Console::draw_link_count(std::int64_t count) {
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, count);
    (void)ec;
    link_digits_ = static_cast<int>(end - digits);
    put_text(link_column_, count_row, "Links: ", colour::light_cyan);
    put_text(link_column_ + link_label_width, count_row,
             std::string_view(digits, static_cast<std::size_t>(link_digits_)), colour::cyan);
    links_shown_ = count;
}

void Console::summary_line(int row, std::string_view label, std::string_view value) {
    screen_.set_cursor(3, row);
    screen_.set_text_colour(colour::light_cyan);
    screen_.write_text(label);
    screen_.set_text_colour(colour::cyan);
    // A value wider than the rest of the row would wrap onto the next line
    // and be overwritten there; show its end, which tells most.
    constexpr std::size_t room = screen_columns - summary_value_column + 1;
    std::size_t length = 0;
    // Room is measured in code points, not bytes, so a name with accents is not cut too early.
    for (std::size_t pos = 0; pos < value.size(); ++length) next_code_point(value, pos);
    if (length <= room) {
        screen_.write_text(value);
        return;
    }
    std::size_t pos = 0;
    // Three places go to the dots. With room for 60, a name of 75 code points skips 75 - 57 = 18
    // and shows "..." and its last 57. Skipping whole code points never splits a character.
    for (std::size_t skip = length - (room - 3); skip > 0; --skip) next_code_point(value, pos);
    screen_.write_text("...");
    screen_.write_text(value.substr(pos));
}

void Console::show_summary(const RunContext& ctx) {
    const int column = screen_.cursor_column();
    const int row = screen_.cursor_row();
    screen_.set_cursor(3, count_row);
    screen_.set_text_colour(colour::light_grey);
    screen_.write_text("Thanks for using VORN!        ");
    // Counts longer than the eight blanks cover, and the share after
    // them, must not stay behind.
    writing_ = false;
    // The thanks and its blanks are 30 characters from column 3, so the cleaning starts at 33.
    for (int c = 3 + 30; c < screen_columns; ++c) screen_.cell(c, count_row) = Cell{};

    char dots[24];
    char links[24];
    const auto dots_end = std::to_chars(dots, dots + sizeof dots, ctx.scene.dots_written).ptr;
    const auto links_end = std::to_chars(links, links + sizeof links, ctx.scene.links_written).ptr;
    // "-" shown as the stream it stands for, as the lines on standard error show it.
    summary_line(5, "Source File:      ", input_label(ctx.options.input_name));
    summary_line(6, "Destination File: ", output_label(ctx.options.output_name));
    summary_line(7, "Dots written:     ", std::string_view(dots, static_cast<std::size_t>(dots_end - dots)));
    summary_line(8, "Links written:    ", std::string_view(links, static_cast<std::size_t>(links_end - links)));
    // The summary lines moved the cursor; it goes back to where it was found, four rows lower but
    // no further than the last row.
    screen_.set_cursor(column, std::min(row + 4, screen_rows));
    // A turn still pending would make repaint put a spinner mark over the first letter of the
    // thanks, in column 3.
    ticked_ = false;  // the marks are covered now
    repaint();
}

}  // namespace vorn
