/*
 * Keeps a full-screen display in order when the process is stopped, continued or its window
 * resized. The handlers share file-level variables with the rest of the program: set_stop_text
 * leaves the bytes that on_stop writes, and on_continue and on_resize leave flags that the take
 * functions collect. The JobControl object installs the handlers and puts the previous ones back.
 */
#include "app/job_control.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <unistd.h>

#include "base/write_all.h"

namespace vorn {
namespace {

constexpr std::size_t stop_text_room = 256;

// Two slots, so that the handler never reads one half written.
char stop_texts[2][stop_text_room];
volatile std::sig_atomic_t stop_lengths[2] = {0, 0};
volatile std::sig_atomic_t stop_slot = 0;
volatile std::sig_atomic_t stop_fd = -1;
volatile std::sig_atomic_t continued = 0;
struct sigaction stop_action {};

extern "C" void on_stop(int) {
    // The calls below may change errno, and the interrupted code may be about to read it.
    const int saved_errno = errno;
    const int fd = stop_fd;
    const int slot = stop_slot;
    if (fd >= 0) (void)write_all(fd, stop_texts[slot], static_cast<std::size_t>(stop_lengths[slot]));
    // Stop as the signal would by default; it is held while this handler
    // runs, so it stops the process once it is let through.
    struct sigaction stop_default {};
    stop_default.sa_handler = SIG_DFL;
    sigemptyset(&stop_default.sa_mask);
    ::sigaction(SIGTSTP, &stop_default, nullptr);
    ::raise(SIGTSTP);
    // SIGTSTP is blocked while its handler runs, so the raised one waits until it is unblocked;
    // the process stops there and goes on from there.
    sigset_t stop_only;
    sigemptyset(&stop_only);
    sigaddset(&stop_only, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &stop_only, nullptr);
    // Continued.
    ::sigaction(SIGTSTP, &stop_action, nullptr);
    errno = saved_errno;
}

extern "C" void on_continue(int) { continued = 1; }

volatile std::sig_atomic_t resized = 0;
extern "C" void on_resize(int) { resized = 1; }

}  // namespace

JobControl::JobControl() {
    struct sigaction old {};
    if (::sigaction(SIGTSTP, nullptr, &old) == 0 && old.sa_handler != SIG_IGN) {
        stop_action.sa_handler = on_stop;
        sigemptyset(&stop_action.sa_mask);
        stop_action.sa_flags = SA_RESTART;
        stop_installed_ = ::sigaction(SIGTSTP, &stop_action, &previous_stop_) == 0;
    }
    struct sigaction continue_action {};
    continue_action.sa_handler = on_continue;
    sigemptyset(&continue_action.sa_mask);
    continue_action.sa_flags = SA_RESTART;
    continue_installed_ = ::sigaction(SIGCONT, &continue_action, &previous_continue_) == 0;
    struct sigaction resize_action {};
    resize_action.sa_handler = on_resize;
    sigemptyset(&resize_action.sa_mask);
    resize_action.sa_flags = SA_RESTART;
    resize_installed_ = ::sigaction(SIGWINCH, &resize_action, &previous_resize_) == 0;
}

JobControl::~JobControl() {
    // Only what was installed is put back; the saved action of the others was never filled in.
    if (stop_installed_) ::sigaction(SIGTSTP, &previous_stop_, nullptr);
    if (continue_installed_) ::sigaction(SIGCONT, &previous_continue_, nullptr);
    if (resize_installed_) ::sigaction(SIGWINCH, &previous_resize_, nullptr);
    stop_fd = -1;
}

void set_stop_text(int fd, std::string_view text) {
    // Fills the slot not in use and switches to it last, so a handler running in between still
    // finds the old text with its old length. Text over 256 bytes is cut.
    const int slot = 1 - stop_slot;
    const std::size_t size = std::min(text.size(), stop_text_room);
    std::memcpy(stop_texts[slot], text.data(), size);
    stop_lengths[slot] = static_cast<std::sig_atomic_t>(size);
    stop_slot = slot;
    stop_fd = fd;
}

bool take_continuation() {
    if (continued == 0) return false;
    // Several SIGCONTs before this call give one true.
    continued = 0;
    return true;
}

bool take_resize() {
    if (resized == 0) return false;
    resized = 0;
    return true;
}

// The whole earlier mask is kept, so an inner holder that ends leaves the signal blocked for the
// outer one. A SIGTSTP that came meanwhile acts on release.
StopSignalsHeld::StopSignalsHeld() {
    sigset_t stop_only;
    sigemptyset(&stop_only);
    sigaddset(&stop_only, SIGTSTP);
    ::sigprocmask(SIG_BLOCK, &stop_only, &previous_);
}

StopSignalsHeld::~StopSignalsHeld() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace vorn
