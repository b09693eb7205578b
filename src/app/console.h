#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

#include "app/screen.h"
#include "app/terminal.h"
#include "base/progress_display.h"
#include "layouts/run_context.h"

namespace vorn {

// The screens of a run, drawn on a Screen model and, when there is one, on
// a terminal. The progress calls come per line and per dot, so they only
// touch model cells; the terminal is brought up to date at most about 30
// times a second and whenever a whole screen is drawn.
class Console final : public ProgressDisplay {
public:
    Console(Screen& screen, Terminal* terminal);

    void hide_cursor();
    void show_cursor();
    void clear_screen();
    void show_banner();
    void show_help();
    void show_summary(const RunContext& ctx);

    void tick_progress() override;
    void show_dot_count(std::int64_t dots_written) override;
    void show_link_count(std::int64_t links_written) override;

    // Brings the terminal up to the model now.
    void repaint();

    static constexpr int poll_interval = 256;

private:
    void count_call() {
        if (terminal_ != nullptr && --countdown_ == 0) poll_clock();
    }
    void poll_clock();
    void draw_dot_count(std::int64_t count);
    void draw_link_count(std::int64_t count);
    void put_text(int column, int row, std::string_view ascii, std::uint8_t attr);
    void summary_line(int row, std::string_view label, std::string_view value);

    Screen& screen_;
    Terminal* terminal_;
    int spinner_state_ = 0;
    int countdown_ = poll_interval;
    std::chrono::steady_clock::time_point last_paint_{};
    std::int64_t dots_shown_ = -1;
    std::int64_t links_shown_ = -1;
    int dot_digits_ = 0;
    int link_digits_ = 0;
    int link_column_ = 17;
};

}  // namespace vorn
