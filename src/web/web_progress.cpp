#include "web/web_progress.h"

#include <emscripten.h>

namespace vorn {
namespace {

// Counts go over as doubles: exact up to 2^53, and no 64-bit integers to
// split at the boundary.
EM_JS(void, post_progress, (double ticks, double dots, double links), {
    if (Module['onProgress']) Module['onProgress'](ticks, dots, links);
});

}  // namespace

void WebProgress::poll_clock() {
    countdown_ = poll_interval;
    const double now = emscripten_get_now();
    if (now - last_post_ms_ < 50.0) return;
    last_post_ms_ = now;
    post_progress(static_cast<double>(ticks_), static_cast<double>(dots_), static_cast<double>(links_));
}

void WebProgress::finish() {
    post_progress(static_cast<double>(ticks_), static_cast<double>(dots_), static_cast<double>(links_));
}

}  // namespace vorn
