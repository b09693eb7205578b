#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/survey_result.h"
#include "input/reading_warnings.h"
#include "input/variable_table.h"
#include "survey/survey_part.h"

namespace vorn {

// What the stretches read on their own tell of the whole input, put
// together in file order: counts add, clusters that cross the stretches'
// edges are joined, extents merge as adding each dot would (ties and
// signed zeros included), common values are equal across edges, warnings
// follow each other numbered on from the lines before. One stretch, the
// whole file, is the survey in file order.
struct SurveyMerge {
    SurveyResult result;  // common[] before the vx* exclusions
    ReadingWarnings warnings;
    std::int64_t lines = 0;  // of the whole input
    std::size_t most_lines = 0;  // in one stretch
    // What the variables hold at the end of the file.
    VariableTable values{};
    // Every variable holds one value wherever it is read: every assignment
    // of it stores the same value, and none of its reads comes before the
    // first. Only then does a line read the same however often, and after
    // whatever, it is read.
    bool values_fixed = false;
    // Why the input cannot be written, or ok. Under m a cluster of one dot
    // that the last line of the file ends is lone_last; one anywhere else
    // is lone_elsewhere (the survey in file order stops at it first).
    enum class Verdict { ok, no_data, lone_last, too_few, no_blanks, lone_elsewhere };
    Verdict verdict = Verdict::ok;
};

// `parts` in file order, each read from what the ones before it leave.
SurveyMerge merge_parts(const std::vector<SurveyPart>& parts, bool multi_unions);

}  // namespace vorn
