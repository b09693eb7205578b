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
    // The survey has read `read` bytes of the input's `size`; now and then,
    // not per line. A display without a share to show ignores it.
    virtual void show_survey(std::uint64_t read, std::uint64_t size) {
        static_cast<void>(read);
        static_cast<void>(size);
    }
    // The writer pass begins, and the survey tells how much it writes:
    // `dots` spheres and `links` links or, where `ticks` is not 0, that
    // many ticks (a target whose counts come only at its end).
    virtual void expect_totals(std::int64_t dots, std::int64_t links, std::int64_t ticks) {
        static_cast<void>(dots);
        static_cast<void>(links);
        static_cast<void>(ticks);
    }
};

}  // namespace vorn
