#include "driver/conversion.h"

#include <cerrno>
#include <filesystem>
#include <string>

#include "base/messages.h"
#include "driver/survey_and_write.h"

namespace vorn {
namespace {

// "-" stands for the process's own streams.
std::string input_path(const Options& o) { return o.input_name == "-" ? "/dev/stdin" : o.input_name; }
std::string output_path(const Options& o) { return o.output_name == "-" ? "/dev/stdout" : o.output_name; }

void open_input(RunContext& ctx) {
    namespace fs = std::filesystem;
    const std::string path = input_path(ctx.options);
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        errno = EISDIR;
        fatal_error(Message::open_input);
    }
    if (!ctx.input.file.open(path)) fatal_error(Message::open_input);
    // Opening the output empties it: that must never be the dots file
    // itself, under whatever name or link.
    ec.clear();
    if (fs::equivalent(path, output_path(ctx.options), ec) && !ec) {
        fatal_error(Message::same_files);
    }
}

void open_output(RunContext& ctx) {
    const std::string& name = ctx.options.output_name;
    const bool opened = ctx.to_standard_output ? ctx.scene.file.open_standard_output() : ctx.scene.file.open(name);
    if (!opened) fatal_error(Message::open_output);
}

}  // namespace

void run_conversion(RunContext& ctx) {
    open_input(ctx);
    open_output(ctx);
    try {
        survey_and_write(ctx);
        // A file that changed under the last pass gave a scene that agrees
        // with no version of it.
        ctx.input.file.check_unchanged();
        ctx.input.file.close();
        ctx.scene.file.close();
    } catch (...) {
        // What was written stays, as the run left it; the failure goes on
        // to the one place that reports it.
        ctx.scene.file.close_after_failure();
        throw;
    }
}

}  // namespace vorn
