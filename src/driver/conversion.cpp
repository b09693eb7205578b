#include "driver/conversion.h"

#include <filesystem>

#include "base/messages.h"
#include "driver/survey.h"

namespace vorn {
namespace {

void open_input(RunContext& ctx) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory(ctx.options.input_name, ec)) fatal_error("Unable to open input file");
    if (!ctx.input.file.open(ctx.options.input_name)) fatal_error("Unable to open input file");
    // Opening the output empties it: that must never be the dots file
    // itself, under whatever name or link.
    ec.clear();
    if (fs::equivalent(ctx.options.input_name, ctx.options.output_name, ec) && !ec) {
        fatal_error("Input and output files must be different");
    }
}

}  // namespace

void run_conversion(RunContext& ctx) {
    open_input(ctx);
    if (!ctx.scene.file.open(ctx.options.output_name)) fatal_error("Unable to open output file");
    survey_input(ctx);
    ctx.input.file.close();
    ctx.scene.file.close();
}

}  // namespace vorn
