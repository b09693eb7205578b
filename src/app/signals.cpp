/*
 * Gives the terminal its cursor back before an interrupting signal ends the process. The display
 * code names the terminal through set_cursor_restore_fd before it hides the cursor, and
 * on_interrupt reads that number when a signal comes. InterruptGuard keeps the earlier actions in
 * one shared array, so two guards must not be alive at once.
 */
#include "app/signals.h"

#include <csignal>

#include <signal.h>
#include <unistd.h>

namespace vorn {
namespace {

volatile std::sig_atomic_t restore_fd = -1;
volatile std::sig_atomic_t stderr_is_terminal = 0;

constexpr int guarded[3] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previous[3];

constexpr char restore_text[] = "\x1b[0m\x1b[?25h";
constexpr char interrupted_text[] = "\nVORN: interrupted\n";

// Plain write is used because stdio may not be called in a signal handler. A short write continues
// with the rest; an error gives up.
void write_all(int fd, const char* text, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, text, size);
        if (n <= 0) return;
        text += n;
        size -= static_cast<std::size_t>(n);
    }
}

extern "C" void on_interrupt(int sig) {
    const int fd = restore_fd;
    if (fd >= 0) write_all(fd, restore_text, sizeof restore_text - 1);
    if (sig == SIGINT && stderr_is_terminal != 0) write_all(2, interrupted_text, sizeof interrupted_text - 1);
    // The handler was reset to the default on entry (SA_RESETHAND); the
    // signal is blocked until we return, and then ends the process.
    ::raise(sig);
}

}  // namespace

void ignore_broken_pipe() { std::signal(SIGPIPE, SIG_IGN); }

void set_cursor_restore_fd(int fd) { restore_fd = fd; }

InterruptGuard::InterruptGuard() {
    stderr_is_terminal = ::isatty(2) != 0 ? 1 : 0;
    for (int i = 0; i < 3; ++i) {
        struct sigaction old {};
        // A null new action only queries, so a signal ignored at start, such as SIGHUP under
        // nohup, is left alone.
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
        // For a skipped signal previous[i] was not filled in, so it must not be restored.
        if (installed_[i]) ::sigaction(guarded[i], &previous[i], nullptr);
    }
    restore_fd = -1;
}

}  // namespace vorn
