#include "driver/survey_pass.h"

#include <array>
#include <cstdint>

#include "base/messages.h"
#include "base/run_failure.h"
#include "driver/glb_target.h"
#include "input/dot_reader.h"

namespace vorn {
namespace {

// The reader has already checked each dot's range and radius as it read it.
void compare_with_last(SurveyResult& s, std::array<bool, 4>& same, const DotRecord& dot) {
    compare_members(s.last_dot, dot, same);
    s.last_dot = dot;
}

// Counts the dots and clusters, measures the extents and compares each
// dot with the last, reading every line once to the end.
// The share of the file read, now and then: a check of the line count on
// every line, the screen only every few thousand.
constexpr std::int64_t lines_between_shares = 4096;
void show_share_read(RunContext& ctx) {
    if (ctx.scene.progress != nullptr) ctx.scene.progress->show_survey(ctx.input.file.offset(), ctx.input.file.size());
}

void survey_lines(RunContext& ctx, SurveyResult& s, std::array<bool, 4>& same, Extents& extents,
                  bool& blank_seen) {
    // The lines read so far, the one being read included: its number.
    std::int64_t& line_count = ctx.warnings.line;

    DotRecord dot;
    LineKind kind;
    do {
        ++line_count;
        kind = read_dot_line(ctx.input, dot, ctx.warnings);
    } while (kind != LineKind::data_line && kind != LineKind::end_of_input);
    if (kind == LineKind::end_of_input) fatal_error("No data found in input file!");

    s.last_dot = dot;
    reset_extents(extents, dot);
    std::int64_t cluster_dots = 1;

    while (kind != LineKind::end_of_input) {
        if (kind == LineKind::data_line) {
            // The first dot of a cluster, already read.
            ++s.dot_count;
            compare_with_last(s, same, dot);
            std::int64_t further_dots = 0;
            do {
                ++line_count;
                kind = read_dot_line(ctx.input, dot, ctx.warnings);
                if (line_count % lines_between_shares == 0) show_share_read(ctx);
                if (kind == LineKind::data_line) {
                    add_dot_to_extents(dot, extents);
                    ++further_dots;
                    ++s.dot_count;
                    ++cluster_dots;
                    compare_with_last(s, same, dot);
                }
            } while (kind != LineKind::blank_line && kind != LineKind::end_of_input);
            if (further_dots >= 1) {
                ++s.union_count;
            } else {
                ++s.single_count;
            }
        } else {
            // A blank line: the cluster has just ended.
            if (ctx.options.multi_unions && cluster_dots < 2) lone_cluster_error(line_count - 1, dot.offset);
            do {
                ++line_count;
                kind = read_dot_line(ctx.input, dot, ctx.warnings);
            } while (kind != LineKind::data_line && kind != LineKind::end_of_input);
            if (kind == LineKind::data_line) {
                blank_seen = true;
                add_dot_to_extents(dot, extents);
                cluster_dots = 1;
            }
        }
    }
    if (ctx.options.multi_unions && cluster_dots < 2) lone_cluster_error(line_count - 1, dot.offset);
    ctx.input.rewind();
}

}  // namespace

SurveyResult count_input(RunContext& ctx) {
    SurveyResult s;
    std::array<bool, 4> same{true, true, true, true};
    Extents extents;
    bool blank_seen = false;
    // The survey reads every line once, in file order: the one reading
    // that warns. What it finds before a failure stands with the failure.
    ctx.warnings = ReadingWarnings{};
    try {
        survey_lines(ctx, s, same, extents, blank_seen);
    } catch (RunFailure&) {
        // A file that cannot be read is reported as such before any error
        // in its lines: the rest of it is read before the failure stands.
        read_to_end(ctx.input);
        throw;
    }
    if (s.dot_count < 2) fatal_error("You need at least two sets of coordinates to process");
    if (ctx.options.multi_unions && !blank_seen) fatal_error("Multi (/m) parameter selected, but no blanks in data");

    s.overall_min = extents.overall_min;
    s.overall_max = extents.overall_max;
    s.common = same;
    apply_common_exclusions(ctx.options, s);
    return s;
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
        links = o.multi_unions ? s.dot_count - s.union_count - s.single_count
                               : s.dot_count - 1 + (o.connect_ends ? 1 : 0);
    }
    // The glTF writer goes through the dots a few times, and counts only at
    // its end.
    std::int64_t ticks = 0;
    if (o.target == Target::target_glb) ticks = glb_target_ticks(o, s.dot_count);
    ctx.scene.progress->expect_totals(dots, links, ticks);
}

}  // namespace vorn
