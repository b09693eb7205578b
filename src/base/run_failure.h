#pragma once

#include <string>

namespace vorn {

// A run that cannot go on. Thrown by the message operations and caught by
// run_main, which clears the screen (when clear_screen is set), gives the
// cursor its normal shape, writes `text` to standard output exactly as it
// stands, keeps the output written so far and ends with exit status 1.
struct RunFailure {
    std::string text;
    bool clear_screen = true;
};

}  // namespace vorn
