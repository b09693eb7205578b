#pragma once

namespace vorn {

// A write into a closed pipe then fails like any other write, with its
// message, instead of killing the process silently.
void ignore_broken_pipe();

// The terminal whose cursor is hidden, or -1. An interrupting signal shows
// the cursor there again before the process ends.
void set_cursor_restore_fd(int fd);

// For its lifetime, SIGINT, SIGTERM and SIGHUP first give the cursor back
// (and say that the run was interrupted on Ctrl-C), then end the process
// as the signal would. Signals that were ignored stay ignored.
class InterruptGuard {
public:
    InterruptGuard();
    ~InterruptGuard();
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

private:
    bool installed_[3] = {false, false, false};
};

}  // namespace vorn
