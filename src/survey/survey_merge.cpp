/*
 * Folds the survey results of consecutive stretches, in file order, into one result and picks the
 * verdict on the whole input. One running count carries the cluster still open from stretch to
 * stretch, and a running seed carries the variables. A separate pass over the stretches' variable
 * watches decides whether each variable keeps one value.
 */
#include "survey/survey_merge.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vorn {
namespace {

// Compares bit patterns, so 0.0 and -0.0 count as different values, which == would not tell apart.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof(double)) == 0; }

// Whether every variable keeps one value wherever it is read.
bool values_fixed(const std::vector<SurveyPart>& parts) {
    std::uint32_t assigned = 0;
    std::array<std::uint64_t, 26> first{};
    VariableTable value{};
    for (const SurveyPart& part : parts) {
        const VariableWatch& w = part.watch;
        if (w.varies) return false;
        // Each round clears the lowest set bit: 0b1010 gives variables 1 and 3. The loop ends at
        // zero, for which __builtin_ctz is undefined.
        for (std::uint32_t bits = w.assigned; bits != 0; bits &= bits - 1) {
            const auto v = static_cast<std::size_t>(__builtin_ctz(bits));
            const std::uint32_t bit = std::uint32_t{1} << v;
            if ((assigned & bit) == 0) {
                assigned |= bit;
                first[v] = w.first_assignment[v];
                value[v] = w.first_value[v];
            } else if (!same_bits(value[v], w.first_value[v])) {
                return false;
            }
        }
    }
    // Needs its own pass: a variable read in one part may get its first assignment only in a later
    // one.
    for (const SurveyPart& part : parts) {
        for (std::uint32_t bits = part.watch.read_before_own & assigned; bits != 0; bits &= bits - 1) {
            const auto v = static_cast<std::size_t>(__builtin_ctz(bits));
            // A read in the line of the first assignment comes before it.
            if (part.watch.first_read_before_own[v] <= first[v]) return false;
        }
    }
    return true;
}

// An empty cluster counts as neither, so repeated blank lines add nothing.
void close_cluster(std::int64_t dots, SurveyResult& s) {
    if (dots >= 2) ++s.union_count;
    if (dots == 1) ++s.single_count;
}

}  // namespace

SurveyMerge merge_parts(const std::vector<SurveyPart>& parts, bool multi_unions) {
    SurveyMerge merged;
    SurveyResult& s = merged.result;
    std::array<bool, 4> same{true, true, true, true};
    Extents extents;
    SurveySeed seed;
    std::int64_t open = 0;  // dots of the cluster still open
    for (const SurveyPart& part : parts) {
        // The lines total must still exclude this part here, as it is the offset for the part's
        // warnings.
        merged.warnings.append(part.warnings, merged.lines);
        merged.lines += part.lines;
        merged.most_lines = std::max(merged.most_lines, static_cast<std::size_t>(part.lines));
        seed = seed_after(seed, part);
        if (part.dots > 0) {
            if (s.dot_count == 0) {
                extents = part.extents;
            } else {
                add_later_extents(part.extents, extents);
                // Compares the pair of dots that meets at the edge, so it must run before last_dot
                // moves on.
                compare_members(s.last_dot, part.first, same);
            }
            for (int axis = 0; axis < 4; ++axis) same[axis] = same[axis] && part.same[axis];
            s.dot_count += part.dots;
            s.last_dot = part.last;
        }
        // Without a blank line the whole part only lengthens the open cluster: trailing 1, then an
        // unbroken part of 2, then leading 1 close as one union of 4.
        if (!part.has_break) {
            open += part.leading;
            continue;
        }
        close_cluster(open + part.leading, s);
        s.union_count += part.unions;
        s.single_count += part.singles;
        open = part.trailing;
    }
    const bool last_lone = open == 1;
    close_cluster(open, s);
    s.overall_min = extents.overall_min;
    s.overall_max = extents.overall_max;
    s.common = same;
    merged.values = seed.values;
    merged.values_fixed = values_fixed(parts);

    using Verdict = SurveyMerge::Verdict;
    // The order decides between overlapping cases: a single dot with no blank line after it is
    // lone_last under multi_unions, but too_few otherwise.
    if (s.dot_count == 0) {
        merged.verdict = Verdict::no_data;
    } else if (multi_unions && last_lone) {
        merged.verdict = Verdict::lone_last;
    } else if (s.dot_count < 2) {
        merged.verdict = Verdict::too_few;
    } else if (multi_unions && s.single_count > 0) {
        merged.verdict = Verdict::lone_elsewhere;
    } else if (multi_unions && s.union_count < 2) {
        merged.verdict = Verdict::no_blanks;
    }
    return merged;
}

}  // namespace vorn
