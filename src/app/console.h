#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/screen.h"
#include "app/terminal.h"
#include "base/progress_display.h"
#include "layouts/run_context.h"

namespace vorn {

// The screens of a run, drawn on a Screen model and, when there is one, on
// a terminal. The progress calls come per line and per dot, so they only
// touch model cells; the terminal is brought up to date at most about 30
// times a second and whenever a whole screen is drawn. On a terminal the
// spinner turns once per repaint: turned per call, it would show whatever
// phase the call count happened to reach and could seem to stand still.
class Console final : public ProgressDisplay {
public:
    Console(Screen& screen, Terminal* terminal);

    void hide_cursor();
    void show_cursor();
    // The end of every run: the cursor visible on the line after what was
    // drawn, for whatever follows (a message, the shell's prompt).
    void finish();
    void show_banner();
    void show_help();
    void show_summary(const RunContext& ctx);

    void tick_progress() override;
    void tick_progress_times(std::int64_t times) override;
    void show_dot_count(std::int64_t dots_written) override;
    void show_link_count(std::int64_t links_written) override;
    // The survey's share of the file, then the writer pass's share of what
    // it writes with the time it has left: a bar at the end of the count
    // row, brought up to date with every repaint.
    void show_survey(std::uint64_t read, std::uint64_t size) override;
    void expect_totals(std::int64_t dots, std::int64_t links, std::int64_t ticks) override;

    // Where the time comes from (tests set their own).
    using Clock = std::chrono::steady_clock::time_point (*)();
    void set_clock(Clock clock) { clock_ = clock; }

    // Brings the terminal up to the model now.
    void repaint();
    // From now on the screens are kept in the model only.
    void drop_terminal() { terminal_ = nullptr; }

    static constexpr int poll_interval = 256;

private:
    void count_call() {
        if (terminal_ != nullptr && --countdown_ == 0) poll_clock();
    }
    // As many calls at once: the clock is read once, as it would be at
    // most once in a burst.
    void count_calls(std::int64_t calls) {
        if (terminal_ == nullptr) return;
        if (calls >= countdown_) {
            poll_clock();
        } else {
            countdown_ -= static_cast<int>(calls);
        }
    }
    void poll_clock();
    void turn_spinner();
    void draw_dot_count(std::int64_t count);
    void draw_link_count(std::int64_t count);
    void put_text(int column, int row, std::string_view ascii, std::uint8_t attr);
    void summary_line(int row, std::string_view label, std::string_view value);
    // The bar and the share in thousandths, the time left after them.
    void draw_share(int permille, std::string_view after);
    void draw_writing_share();

    Screen& screen_;
    Terminal* terminal_;
    int spinner_state_ = 0;
    bool ticked_ = false;  // since the last repaint
    int countdown_ = poll_interval;
    std::chrono::steady_clock::time_point last_paint_{};
    std::int64_t dots_shown_ = -1;
    std::int64_t links_shown_ = -1;
    int dot_digits_ = 0;
    int link_digits_ = 0;
    int link_column_ = 17;

    Clock clock_ = &std::chrono::steady_clock::now;
    // The writer pass's totals, once the survey told them (ticks: what the
    // share counts instead of spheres and links, when not 0).
    bool writing_ = false;
    std::int64_t dots_total_ = 0;
    std::int64_t links_total_ = 0;
    std::int64_t ticks_total_ = 0;
    std::int64_t ticks_ = 0;
    std::chrono::steady_clock::time_point writing_since_{};
    int permille_shown_ = -1;
    std::string after_shown_;
};

}  // namespace vorn
