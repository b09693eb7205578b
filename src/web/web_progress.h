#pragma once

#include <cstdint>

#include "base/progress_display.h"

namespace vorn {

// The progress of a run in the page: the counts the terminal screen shows,
// handed to the page's script (Module.onProgress) at most every 50 ms and
// once more at the end, so that the bar costs the conversion nothing.
class WebProgress final : public ProgressDisplay {
public:
    void tick_progress() override {
        ++ticks_;
        count_call();
    }
    void tick_progress_times(std::int64_t times) override {
        ticks_ += times;
        count_call();
    }
    void show_dot_count(std::int64_t dots_written) override {
        dots_ = dots_written;
        count_call();
    }
    void show_link_count(std::int64_t links_written) override {
        links_ = links_written;
        count_call();
    }
    // Hands the last counts over, whenever the last was.
    void finish();

private:
    static constexpr int poll_interval = 4096;
    void count_call() {
        if (--countdown_ == 0) poll_clock();
    }
    void poll_clock();

    std::int64_t ticks_ = 0;
    std::int64_t dots_ = 0;
    std::int64_t links_ = 0;
    int countdown_ = poll_interval;
    double last_post_ms_ = 0.0;
};

}  // namespace vorn
