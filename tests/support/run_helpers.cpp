/*
 * Runs the converter inside the test process, by files or in memory. By files, convert makes a new
 * folder the current one, writes the input, passes its words to run_words, which collects both
 * message streams, and reads the output back. In memory, convert_in_memory calls the survey and
 * the writers directly on strings. The current folder belongs to the whole process, so conversions
 * by files cannot run side by side in threads.
 */
#include "support/run_helpers.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include <unistd.h>

#include "app/options.h"
#include "app/run_main.h"
#include "base/run_failure.h"
#include "driver/survey_and_write.h"

namespace vorn::testing {

namespace fs = std::filesystem;

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    const fs::path base = fs::temp_directory_path();
    for (;;) {
        fs::path p = base / ("vorn-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::error_code ec;
        // A folder that is already there gives false with no error, so the loop goes on to the
        // next count; only a real error throws.
        if (fs::create_directory(p, ec)) {
            path_ = p.string();
            return;
        }
        if (ec) throw std::runtime_error("cannot create a temporary folder");
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // A folder whose rights a test took away could not be emptied, so the owner gets them back
    // first.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

ChangeDir::ChangeDir(const std::string& dir) : previous_(fs::current_path().string()) { fs::current_path(dir); }
ChangeDir::~ChangeDir() {
    std::error_code ec;
    fs::current_path(previous_, ec);
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::optional<std::string> text_after_data_marker(const std::string& output) {
    static const std::string marker = "// *--[ VORN DATA FOLLOW ]--*\n\n";
    const std::size_t at = output.find(marker);
    if (at == std::string::npos) return std::nullopt;
    return output.substr(at + marker.size());
}

RunResult run_words(const std::vector<std::string>& words) {
    std::vector<std::string> args{"vorn"};
    args.insert(args.end(), words.begin(), words.end());
    RunResult result;
    RunEnvironment env;
    env.standard_output = &result.messages;
    env.standard_error = &result.errors;
    env.use_terminal = false;
    result.status = run_main(args, env);
    return result;
}

RunResult convert(const std::string& dots, const std::vector<std::string>& words) {
    // Declared before the ChangeDir and so destroyed after it: the process is back in its old
    // folder when this one is removed.
    TempDir dir;
    ChangeDir here(dir.path());
    write_file("in.vrn", dots);
    // The output named for its kind, and only when the words name none,
    // so that no run warns of its own helper's words.
    const auto has = [&](const char* word) { return std::find(words.begin(), words.end(), word) != words.end(); };
    std::string output = has("glb") ? "out.glb" : "out.inc";
    std::vector<std::string> all{"i", "in.vrn", "qt"};
    const auto o = std::find(words.begin(), words.end(), "o");
    // With words such as o a.glb the helper adds no o of its own and reads back a.glb; an o with
    // nothing after it leaves the default name as the one looked for.
    if (o == words.end()) {
        all.insert(all.end(), {"o", output});
    } else if (o + 1 != words.end()) {
        output = *(o + 1);
    }
    all.insert(all.end(), words.begin(), words.end());
    RunResult result = run_words(all);
    // Only a file the run made: never a device read to its end.
    result.output_exists = fs::is_regular_file(output);
    if (result.output_exists) result.output = read_file(output);
    return result;
}

RunResult convert_in_memory(const std::string& dots, const std::vector<std::string>& words) {
    RunResult result;
    std::vector<std::string> all{"i", "in.vrn", "o", "out.inc", "qt"};
    all.insert(all.end(), words.begin(), words.end());
    // Both stand outside the try so that the catch can reach the context, the options first so
    // that they outlive it.
    std::unique_ptr<Options> options;
    std::unique_ptr<RunContext> ctx;
    try {
        options = std::make_unique<Options>(parse_options(all));
        ctx = std::make_unique<RunContext>(*options);
        attach_memory(*ctx, dots, result.output);
        survey_and_write(*ctx);
        ctx->scene.file.close();
        result.status = 0;
    } catch (const RunFailure& failure) {
        result.messages = failure.text;
        // There is no context yet when parsing the words is what failed.
        if (ctx) ctx->scene.file.close_after_failure();
        result.status = 1;
    }
    result.output_exists = true;
    return result;
}

void attach_memory(RunContext& ctx, const std::string& dots, std::string& output) {
    ctx.input.file.open_memory(dots);
    ctx.scene.file.attach_string(output);
    ctx.scene.progress = nullptr;
}

}  // namespace vorn::testing
