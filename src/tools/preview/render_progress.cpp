#include "tools/preview/render_progress.h"

#include <cerrno>

#include <sys/ioctl.h>
#include <unistd.h>

#include "base/write_all.h"

namespace vorn::preview {
namespace {

// Quick renders stay silent: a line that flashes by tells nothing.
constexpr auto quiet_start = std::chrono::milliseconds(700);
constexpr std::string_view prefix = "vorn-preview: povray: ";

}  // namespace

RenderProgress::RenderProgress(int fd) : start_(std::chrono::steady_clock::now()) {
    if (::isatty(fd) == 0) return;
    fd_ = fd;
    struct winsize ws {};
    if (::ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) columns_ = ws.ws_col;
}

RenderProgress::~RenderProgress() { finish(); }

void RenderProgress::show(std::string_view status) {
    if (fd_ < 0 || std::chrono::steady_clock::now() - start_ < quiet_start) return;
    std::string line(prefix);
    line += status;
    // Off the last column, so that the line never wraps and "\r" finds
    // its start.
    const auto room = static_cast<std::size_t>(columns_ > 1 ? columns_ - 1 : 1);
    if (line.size() > room) line.resize(room);
    if (line == shown_) return;
    write("\r" + line + "\x1b[K");
    shown_ = line;
}

void RenderProgress::finish() {
    if (shown_.empty()) return;
    write("\r\x1b[K");
    shown_.clear();
}

void RenderProgress::write(std::string_view text) {
    (void)write_all(fd_, text.data(), text.size());
}

}  // namespace vorn::preview
