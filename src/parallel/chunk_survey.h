#pragma once

#include <cstddef>
#include <optional>

#include "base/progress_display.h"
#include "base/survey_result.h"
#include "input/input_file.h"
#include "input/reading_warnings.h"
#include "input/variable_table.h"
#include "parallel/input_chunks.h"
#include "parallel/work_crew.h"

namespace vorn {

// The survey made over the chunks at once. Whatever the chunks' order of
// finishing, it gives what the survey in file order gives, or nothing.
struct ChunkSurvey {
    SurveyResult result;  // common[] before the vx* exclusions
    // What the variables hold at the end of the file.
    VariableTable values{};
    // Every variable holds one value wherever it is read: every assignment
    // of it stores the same value, and none of its reads comes before the
    // first. Only then does a line read the same however often, and after
    // whatever, it is read, so the writer pass too can read chunks apart.
    bool values_fixed = false;
    // As the survey in file order finds them.
    ReadingWarnings warnings;
    // The most lines one chunk holds: room that reading the chunks again
    // takes.
    std::size_t most_lines = 0;
};

// Each chunk is read from the variables the chunks before it leave (read
// again, in rounds, until they agree). Nothing when only the survey in
// file order can tell: a line fails, the file holds no two dots, option m
// meets a lone dot or no blank line, or the chunks do not agree within a
// few rounds (a value that changes all through the file, as a counter's).
// Then nothing of the run depends on this pass.
// `progress`, when set, is shown the share of the file the first reading
// of every chunk has read, from the owner's thread.
std::optional<ChunkSurvey> survey_in_chunks(const InputFile& file, const InputChunks& chunks, int decimal_places,
                                            bool multi_unions, WorkCrew& crew, ProgressDisplay* progress = nullptr);

}  // namespace vorn
