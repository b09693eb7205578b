#include "driver/survey_pass.h"

#include <vector>

#include "base/messages.h"
#include "base/run_failure.h"
#include "driver/glb_target.h"
#include "input/dot_reader.h"
#include "survey/survey_merge.h"
#include "survey/survey_part.h"

namespace vorn {
SurveyResult count_input(RunContext& ctx, LineStore* keep) {
    // The survey in file order is one stretch, the whole file. It reads
    // every line once: the one reading that warns. What it finds before a
    // failure stands with the failure; and a file that cannot be read is
    // reported as such before any error in its lines, so the rest of it is
    // read before any failure stands.
    std::vector<SurveyPart> whole(1);
    SurveyPart& part = whole.front();
    const StretchRules rules{ctx.options.layout == LayoutForm::multi, true, ctx.scene.progress, keep};
    try {
        survey_stretch(ctx.input, SurveySeed{}, rules, part);
    } catch (RunFailure&) {
        ctx.warnings = std::move(part.warnings);
        read_to_end(ctx.input);
        throw;
    }
    if (part.lone) {
        ctx.warnings = std::move(part.warnings);
        read_to_end(ctx.input);
        lone_cluster_error(part.lone_line, part.lone_offset);
    }
    SurveyMerge merged = merge_parts(whole, ctx.options.layout == LayoutForm::multi);
    ctx.warnings = std::move(merged.warnings);
    // A line read again may read other values than the survey's reading.
    if (keep != nullptr && !merged.values_fixed) keep->drop();
    using Verdict = SurveyMerge::Verdict;
    if (merged.verdict == Verdict::no_data || merged.verdict == Verdict::lone_last) {
        read_to_end(ctx.input);
        if (merged.verdict == Verdict::no_data) fatal_error(Message::no_data);
        lone_cluster_error(merged.lines, merged.result.last_dot.offset);
    }
    ctx.input.rewind();
    if (merged.verdict == Verdict::too_few) fatal_error(Message::too_few_dots);
    if (merged.verdict == Verdict::no_blanks) fatal_error(Message::no_blanks);
    apply_common_exclusions(ctx.options, merged.result);
    return merged.result;
}

void apply_common_exclusions(const Options& o, SurveyResult& s) {
    const bool excluded[4] = {o.exclude_common_x, o.exclude_common_y, o.exclude_common_z, o.exclude_common_r};
    for (int axis = 0; axis < 4; ++axis) s.common[axis] = s.common[axis] && !excluded[axis];
}

void announce_writing(RunContext& ctx) {
    if (ctx.scene.progress == nullptr) return;
    const Options& o = ctx.options;
    const SurveyResult& s = ctx.survey;
    const std::int64_t dots = o.cones_only ? 0 : s.dot_count;
    // A cone joins each dot to the next: within each cluster under m, all
    // through the file otherwise, and back to the first with c.
    std::int64_t links = 0;
    if (!o.spheres_only) {
        links = o.layout == LayoutForm::multi ? s.dot_count - s.union_count - s.single_count
                               : s.dot_count - 1 + (o.connect_ends ? 1 : 0);
    }
    // The glTF writer goes through the dots a few times, and counts only at
    // its end.
    std::int64_t ticks = 0;
    if (o.target == Target::glb) ticks = glb_target_ticks(o, s.dot_count);
    ctx.scene.progress->expect_totals(dots, links, ticks);
}

}  // namespace vorn
