#pragma once

#include <array>
#include <cstdint>

#include "base/options.h"
#include "base/progress_display.h"
#include "scene/output_file.h"

namespace vorn {

// Where the scene text goes: the output file, the text of numbers, what
// has been written and the screen that shows it. The primitive, header,
// declarations and bounds writers take it; the layouts reach it through
// the run.
struct SceneWriter {
    explicit SceneWriter(const Options& run_options, std::size_t buffer_bytes = OutputFile::buffer_size)
        : options(run_options), file(buffer_bytes) {}
    SceneWriter(const SceneWriter&) = delete;
    SceneWriter& operator=(const SceneWriter&) = delete;

    const Options& options;
    OutputFile file;
    // Per dot member (x, y, z, r): written by its common-value name, as
    // the survey found.
    std::array<bool, 4> names{};
    // Counted by the primitive writers; 64-bit so that no file is too long
    // to count.
    std::int64_t dots_written = 0;
    std::int64_t links_written = 0;
    // The screen, or null when there is none (option qt, no terminal):
    // the one test of whether to show progress.
    ProgressDisplay* progress = nullptr;
    // The formatter's number text; wide enough for any finite double at
    // nine places.
    std::array<char, 400> number_text{};

    void tick_progress() {
        if (progress != nullptr) progress->tick_progress();
    }
    void show_dot_count() {
        if (progress != nullptr) progress->show_dot_count(dots_written);
    }
    void show_link_count() {
        if (progress != nullptr) progress->show_link_count(links_written);
    }
};

}  // namespace vorn
