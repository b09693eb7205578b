#pragma once

#include <array>
#include <cstdint>

#include "base/dot_record.h"
#include "base/progress_display.h"
#include "geometry/extents.h"
#include "input/file_lines.h"
#include "input/line_store.h"
#include "input/reading_warnings.h"
#include "input/variable_table.h"
#include "input/variable_watch.h"

namespace vorn {

// What the survey learns of one stretch of the input read on its own: the
// whole file, or a piece of it. Its clusters are told apart from those it
// may share with the stretches beside it: the dots before its first blank
// line close the cluster open before it, the dots after its last open the
// next.
struct SurveyPart {
    std::int64_t dots = 0;
    DotRecord first;
    DotRecord last;
    Extents extents;
    std::array<bool, 4> same{true, true, true, true};
    std::int64_t leading = 0;  // dots before its first blank line
    bool has_break = false;
    std::int64_t trailing = 0;  // dots after its last blank line
    std::int64_t unions = 0;    // clusters wholly inside it
    std::int64_t singles = 0;
    VariableWatch watch;
    // Numbered from the stretch's first line; which variables count as
    // assigned comes from the stretches before it, as its values do.
    ReadingWarnings warnings;
    std::int64_t lines = 0;
    // Under m, a cluster of one dot that ended with a blank line inside
    // the stretch: the reading stopped there. The line the message gives
    // (the one before that blank line) and where the dot's line starts.
    bool lone = false;
    std::int64_t lone_line = 0;
    std::uint64_t lone_offset = 0;
};

// What the stretches before one leave it: the variables' values, and which
// of them were ever assigned.
struct SurveySeed {
    VariableTable values{};
    std::uint32_t assigned = 0;
};

// What the stretch after `part` starts from, `before` being what `part`
// started from.
SurveySeed seed_after(const SurveySeed& before, const SurveyPart& part);

struct StretchRules {
    bool multi_unions = false;   // m: a cluster of one dot stops the reading
    bool at_file_start = false;  // the stretch's first cluster begins in it
    // Shown the share of the file read every few thousand lines, when set.
    ProgressDisplay* share = nullptr;
    // Keeps every line read, when set, while it has room; closed at the
    // end of the input.
    LineStore* keep = nullptr;
};

// Reads every line of `lines` from where it stands to its end, once and in
// order, from the values of `seed`, and counts them into `part`. A line
// that fails throws, with what came before it in `part`.
void survey_stretch(FileLines& lines, const SurveySeed& seed, const StretchRules& rules, SurveyPart& part);

}  // namespace vorn
