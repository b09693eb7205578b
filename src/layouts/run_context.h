#pragma once

#include "base/options.h"
#include "base/survey_result.h"
#include "input/file_lines.h"
#include "input/reading_warnings.h"
#include "scene/scene_writer.h"

namespace vorn {

// One run's state, by lifetime: the options (fixed before it starts), the
// survey's result (fixed before anything is written), the dots coming in
// and the scene going out. The layouts and the driver take it; the floors
// below take only their own part.
struct RunContext {
    explicit RunContext(const Options& run_options) : options(run_options), scene(run_options) {
        input.decimal_places = run_options.target == Target::glb ? -1 : run_options.decimal_places;
        to_standard_output = run_options.output_name == "-";
    }
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    const Options& options;
    // The output is the process's standard output: named "-", or a name
    // of the very file that standard output already is. It is written
    // through that descriptor, and messages go to standard error.
    bool to_standard_output = false;
    SurveyResult survey;
    // What the survey read in a way the file's writer may not have meant.
    ReadingWarnings warnings;
    FileLines input;
    SceneWriter scene;
};

}  // namespace vorn
