// The entry the page's worker calls: one run of the converter with the
// words of a command line, over the worker's in-memory files, its standard
// output and error handed back as the bytes the program writes.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <emscripten.h>

#include "app/run_main.h"
#include "web/web_progress.h"

namespace {

EM_JS(void, hand_text, (int stream, const char* text, std::size_t size), {
    if (Module['onText']) Module['onText'](stream, HEAPU8.slice(text, text + size));
});

}  // namespace

// `words` holds the option words, each ended by a NUL byte, as a shell
// would pass them after the program's name. Returns the exit status.
extern "C" EMSCRIPTEN_KEEPALIVE int vorn_run(const char* words, int size) {
    std::vector<std::string> args{"vorn"};
    const std::string_view all(words, size > 0 ? static_cast<std::size_t>(size) : 0);
    for (std::size_t at = 0; at < all.size();) {
        const std::size_t end = std::min(all.find('\0', at), all.size());
        args.emplace_back(all.substr(at, end - at));
        at = end + 1;
    }
    std::string standard_output;
    std::string standard_error;
    vorn::WebProgress progress;
    vorn::RunEnvironment env;
    env.standard_output = &standard_output;
    env.standard_error = &standard_error;
    env.use_terminal = false;
    env.progress = &progress;
    const int status = vorn::run_main(args, env);
    progress.finish();
    hand_text(1, standard_output.data(), standard_output.size());
    hand_text(2, standard_error.data(), standard_error.size());
    return status;
}
