#pragma once

#include <string>

namespace vorn {

// A run that cannot go on. Thrown by the message operations and caught by
// run_main, which gives the cursor its normal shape below what the screen
// shows, writes `text` to standard output exactly as it stands, keeps the
// output written so far and ends with exit status 1. `clear_screen` tells
// whether the message belongs on a cleared console; a terminal is never
// cleared, so that what the shell showed before stays.
struct RunFailure {
    std::string text;
    bool clear_screen = true;
};

}  // namespace vorn
