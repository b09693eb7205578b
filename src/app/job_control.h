#pragma once

#include <string_view>

#include <signal.h>

namespace vorn {

// For its lifetime, Ctrl-Z (SIGTSTP) first puts the terminal right (the
// attributes reset, the cursor visible on the line after the screen), then
// stops the process; a SIGCONT is noted, so that the screen is drawn again.
// A SIGTSTP that was ignored stays ignored.
class JobControl {
public:
    JobControl();
    ~JobControl();
    JobControl(const JobControl&) = delete;
    JobControl& operator=(const JobControl&) = delete;

private:
    bool stop_installed_ = false;
    bool continue_installed_ = false;
    bool resize_installed_ = false;
    struct sigaction previous_stop_ {};
    struct sigaction previous_continue_ {};
    struct sigaction previous_resize_ {};
};

// The bytes that put the terminal on `fd` right, as things stand after
// the last write to it. Call it with the stop signal held.
void set_stop_text(int fd, std::string_view text);

// True once for each SIGCONT that came since the last call.
bool take_continuation();

// True once when the terminal was resized (SIGWINCH) since the last call;
// JobControl listens for it.
bool take_resize();

// Holds SIGTSTP back for its lifetime, so that a write to the terminal and
// the bookkeeping after it are never cut in two.
class StopSignalsHeld {
public:
    StopSignalsHeld();
    ~StopSignalsHeld();
    StopSignalsHeld(const StopSignalsHeld&) = delete;
    StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

private:
    sigset_t previous_{};
};

}  // namespace vorn
