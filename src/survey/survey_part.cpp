#include "survey/survey_part.h"

#include "base/survey_result.h"
#include "input/dot_reader.h"

namespace vorn {

SurveySeed seed_after(const SurveySeed& before, const SurveyPart& part) {
    SurveySeed after = before;
    const VariableWatch& watch = part.watch;
    for (std::uint32_t bits = watch.assigned; bits != 0; bits &= bits - 1) {
        const auto v = static_cast<std::size_t>(__builtin_ctz(bits));
        after.values[v] = watch.last_value[v];
    }
    after.assigned |= watch.assigned;
    return after;
}

namespace {

// The share of the file read, now and then: a look at the line count on
// every line, the screen only every few thousand.
constexpr std::int64_t lines_between_shares = 4096;

// A blank line in `part`: the cluster before it, if any, has ended. Under
// m one of a single dot stops the reading where the cluster is known whole.
bool cluster_ends(SurveyPart& part, const StretchRules& rules) {
    const bool whole = part.has_break || rules.at_file_start;
    const std::int64_t dots = part.has_break ? part.trailing : part.leading;
    if (rules.multi_unions && whole && dots == 1) {
        part.lone = true;
        part.lone_line = part.warnings.line - 1;
        part.lone_offset = part.last.offset;
        return false;
    }
    if (part.has_break && part.trailing > 0) ++(part.trailing >= 2 ? part.unions : part.singles);
    part.has_break = true;
    part.trailing = 0;
    return true;
}

}  // namespace

void survey_stretch(FileLines& lines, const SurveySeed& seed, const StretchRules& rules, SurveyPart& part) {
    lines.variables = seed.values;
    part.warnings.assigned = seed.assigned;
    DotRecord dot;
    LineStore* keep = rules.keep;
    for (;;) {
        ++part.warnings.line;
        // A line is kept with its start; only then is it asked for.
        const std::uint64_t start = keep != nullptr ? lines.file.offset() : 0;
        const LineKind kind = read_dot_line(lines, dot, part.warnings, part.watch);
        if (kind == LineKind::end_of_input) {
            part.lines = part.warnings.line - 1;
            if (keep != nullptr) keep->close(lines.mark().offset);
            return;
        }
        if (keep != nullptr && !keep->keep(kind, dot, start)) keep = nullptr;
        if (rules.share != nullptr && part.warnings.line % lines_between_shares == 0) {
            rules.share->show_survey(lines.file.offset(), lines.file.size());
        }
        if (kind == LineKind::data) {
            // The reader has checked each dot's range and radius.
            if (part.dots == 0) {
                part.first = dot;
                reset_extents(part.extents, dot);
            } else {
                add_dot_to_extents(dot, part.extents);
                compare_members(part.last, dot, part.same);
            }
            part.last = dot;
            ++part.dots;
            ++(part.has_break ? part.trailing : part.leading);
        } else if (kind == LineKind::blank) {
            if (!cluster_ends(part, rules)) return;
        }
    }
}

}  // namespace vorn
