#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/options.h"
#include "base/survey_result.h"
#include "base/dot_record.h"
#include "input/input_file.h"
#include "input/variable_table.h"
#include "run/progress_display.h"
#include "scene/output_file.h"

namespace vorn {

// Everything one run knows. One per run, owned by run_main, handed by
// reference to every operation. The run-wide state that belongs to single
// operations (variables, sphere form, number text) lives here too, so that
// one process can perform several runs one after another.
struct RunContext {
    InputFile input_file;
    OutputFile output_file;

    explicit RunContext(const Options& run_options) : options(run_options) {}
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    const Options& options;

    // Set once by the survey pass, before anything is written.
    SurveyResult survey;

    // Counted by the writers; 64-bit so that no file is too long to count.
    std::int64_t dots_written = 0;
    std::int64_t links_written = 0;

    std::uint64_t saved_position = 0;
    std::uint64_t saved_position_2 = 0;

    VariableTable variables{};
    // The formatter's number text; wide enough for any finite double at
    // nine places.
    std::array<char, 400> number_text{};

    // The screen, or null when there is none (option qt, no terminal).
    ProgressDisplay* progress = nullptr;
};

inline void tick_progress(RunContext& ctx) {
    if (!ctx.options.quiet && ctx.progress != nullptr) ctx.progress->tick_progress();
}
inline void show_dot_count(RunContext& ctx) {
    if (!ctx.options.quiet && ctx.progress != nullptr) ctx.progress->show_dot_count(ctx.dots_written);
}
inline void show_link_count(RunContext& ctx) {
    if (!ctx.options.quiet && ctx.progress != nullptr) ctx.progress->show_link_count(ctx.links_written);
}

}  // namespace vorn
