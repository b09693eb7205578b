/*
 * Leaves the terminal usable and removes a registered file when a signal or std::terminate ends
 * the process. Normal code publishes a descriptor and a folder and name pair in file-level
 * variables, which the signal handler and the terminate handler then read. InterruptGuard installs
 * the signal handler for its lifetime, and SignalHold postpones the same three signals around
 * steps that must not be cut short.
 */
#include "base/signals.h"

#include <csignal>
#include <exception>
#include <new>
#include <stdexcept>

#include <signal.h>
#include <unistd.h>

#include "base/write_all.h"

namespace vorn {
namespace {

volatile std::sig_atomic_t restore_fd = -1;
volatile std::sig_atomic_t stderr_is_terminal = 0;
volatile std::sig_atomic_t removal_folder = -1;
const char* volatile removal_name = nullptr;

constexpr int guarded[3] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previous[3];

constexpr char restore_text[] = "\x1b[0m\x1b[?25h";
constexpr char interrupted_text[] = "\nvorn: interrupted\n";

// Runs in signal context, so it must neither allocate nor take locks. Raising the signal again
// lets the process die by that signal, which the parent can see in its exit status.
extern "C" void on_interrupt(int sig) {
    const int fd = restore_fd;
    if (fd >= 0) (void)write_all(fd, restore_text, sizeof restore_text - 1);
    if (sig == SIGINT && stderr_is_terminal != 0) (void)write_all(2, interrupted_text, sizeof interrupted_text - 1);
    const char* const name = removal_name;
    if (name != nullptr) ::unlinkat(removal_folder, name, 0);
    // The handler was reset to the default on entry (SA_RESETHAND); the
    // signal is blocked until we return, and then ends the process.
    ::raise(sig);
}

LastResort last_resort;
std::terminate_handler previous_terminate = nullptr;

[[noreturn]] void on_terminate() {
    // No exception at all: the runtime could not even make one.
    bool out_of_memory = true;
    if (const std::exception_ptr active = std::current_exception()) {
        try {
            std::rethrow_exception(active);
        } catch (const std::bad_alloc&) {
        } catch (const std::length_error&) {
        } catch (...) {
            out_of_memory = false;
        }
    }
    const std::string_view message = out_of_memory ? last_resort.memory_message : last_resort.internal_message;
    const std::string_view reason = out_of_memory ? last_resort.memory_reason : last_resort.internal_reason;
    // With no text set, the earlier handler takes over, before any cleanup here.
    if (message.empty() && previous_terminate != nullptr) previous_terminate();
    const int fd = restore_fd;
    if (fd >= 0) (void)write_all(fd, restore_text, sizeof restore_text - 1);
    const char* const name = removal_name;
    if (name != nullptr) ::unlinkat(removal_folder, name, 0);
    (void)write_all(1, message.data(), message.size());
    (void)write_all(2, reason.data(), reason.size());
    ::_exit(1);
}

}  // namespace

// The texts are stored before the handler goes in, so it cannot run without them. Call this once:
// a second call would record on_terminate as its own predecessor.
void set_last_resort(const LastResort& texts) {
    last_resort = texts;
    previous_terminate = std::set_terminate(on_terminate);
}

// With these ignored, a write to a closed pipe or past the file size limit fails with EPIPE or
// EFBIG instead of killing the process.
void ignore_write_signals() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

void set_removal_on_signal(int folder_fd, const char* name) {
    // Clearing the name first means a signal between these stores finds no name, not an old name
    // paired with the new folder.
    removal_name = nullptr;
    removal_folder = folder_fd;
    removal_name = name;
}

void clear_removal_on_signal() { removal_name = nullptr; }

SignalHold::SignalHold() {
    sigset_t held;
    sigemptyset(&held);
    for (const int sig : guarded) sigaddset(&held, sig);
    held_ = ::sigprocmask(SIG_BLOCK, &held, &previous_) == 0;
}

bool SignalHold::interrupt_pending() const {
    sigset_t pending;
    if (!held_ || ::sigpending(&pending) != 0) return false;
    for (const int sig : guarded) {
        // A signal the caller had already blocked does not count, since release would not deliver
        // it either.
        if (sigismember(&pending, sig) == 1 && sigismember(&previous_, sig) != 1) return true;
    }
    return false;
}

void SignalHold::release() {
    if (!held_) return;
    // Cleared before the mask is restored, which makes a second call do nothing. A signal held
    // back meanwhile is delivered as the old mask returns.
    held_ = false;
    ::sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

void set_cursor_restore_fd(int fd) { restore_fd = fd; }

InterruptGuard::InterruptGuard() {
    stderr_is_terminal = ::isatty(2) != 0 ? 1 : 0;
    for (int i = 0; i < 3; ++i) {
        struct sigaction old {};
        // A signal that is already ignored stays so, as SIGHUP is under nohup.
        if (::sigaction(guarded[i], nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = on_interrupt;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        if (::sigaction(guarded[i], &action, &previous[i]) == 0) installed_[i] = true;
    }
}

InterruptGuard::~InterruptGuard() {
    for (int i = 0; i < 3; ++i) {
        // Only handlers this guard installed are put back; the other entries of previous were
        // never filled by it.
        if (installed_[i]) ::sigaction(guarded[i], &previous[i], nullptr);
    }
    restore_fd = -1;
}

}  // namespace vorn
