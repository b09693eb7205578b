#pragma once

#include <cstddef>
#include <string_view>

#include <signal.h>

namespace vorn {

// A write into a closed pipe or beyond the file size limit then fails like
// any other write, with its message, instead of killing the process
// silently.
void ignore_write_signals();

// When the process must end where no failure can be thrown any more (the
// runtime has no memory left even for that, or an exception met a place
// that lets none through), it gives the cursor back, removes its
// temporary file, writes the message to standard output and the reason to
// standard error, and exits with status 1: the memory ones for a shortage
// of memory, the others for any other exception. The texts must live as
// long as the process.
struct LastResort {
    std::string_view memory_message;
    std::string_view memory_reason;
    std::string_view internal_message;
    std::string_view internal_reason;
};
void set_last_resort(const LastResort& texts);

// The terminal whose cursor is hidden, or -1. An interrupting signal shows
// the cursor there again before the process ends.
void set_cursor_restore_fd(int fd);

// For its lifetime, SIGINT, SIGTERM and SIGHUP first give the cursor back
// (and say that the run was interrupted on Ctrl-C), then end the process
// as the signal would. Signals that were ignored stay ignored.
//
// When a temporary file name is set, such a signal removes that name too.
// The name must stay valid until it is cleared.
void set_removal_on_signal(int folder_fd, const char* name);
void clear_removal_on_signal();

class InterruptGuard {
public:
    InterruptGuard();
    ~InterruptGuard();
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

private:
    bool installed_[3] = {false, false, false};
};

// Holds SIGINT, SIGTERM and SIGHUP back for its lifetime, so that a step
// that must not be cut in two is done whole or not at all.
class SignalHold {
public:
    SignalHold();
    ~SignalHold() { release(); }
    SignalHold(const SignalHold&) = delete;
    SignalHold& operator=(const SignalHold&) = delete;

    // One of them came while held.
    bool interrupt_pending() const;
    // Lets them through now.
    void release();

private:
    bool held_ = false;
    sigset_t previous_{};
};

}  // namespace vorn
