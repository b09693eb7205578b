#pragma once

#include <cstdint>

namespace vorn {

// What the readers and writers drive on the screen while a run goes on.
// The console implements it; a run without a screen has none.
class ProgressDisplay {
public:
    virtual ~ProgressDisplay() = default;
    virtual void tick_progress() = 0;
    // As many ticks at once, leaving the screen as they would one by one.
    virtual void tick_progress_times(std::int64_t times) {
        for (std::int64_t i = 0; i < times; ++i) tick_progress();
    }
    virtual void show_dot_count(std::int64_t dots_written) = 0;
    virtual void show_link_count(std::int64_t links_written) = 0;
};

}  // namespace vorn
