/*
 * Reads the input twice: a counting pass that checks it and gathers totals, then the pass in which
 * a layout writes the scene. The first must finish before any text is written, because the header
 * and declarations need the extents of the whole file. Between the two the input is rewound and
 * the first dot read again, which is the state dispatch_layout starts from.
 */
#include "survey/survey.h"

#include <cstdint>

#include "input/dot_reader.h"
#include "run/messages.h"
#include "scene/declarations_block.h"
#include "scene/header_block.h"
#include "survey/dispatch.h"
#include "survey/survey_pass.h"

namespace vorn {
namespace {

// The reader has already checked each dot's range and radius as it read it.
void compare_with_last(RunContext& ctx, const DotRecord& dot) {
    // Comparing neighbours is enough, since values that all equal their predecessor are all equal.
    // With x of 1, 1, 2 the third dot clears common_x, and nothing here sets it again.
    if (dot.x != ctx.last_dot.x) ctx.common_x = false;
    if (dot.y != ctx.last_dot.y) ctx.common_y = false;
    if (dot.z != ctx.last_dot.z) ctx.common_z = false;
    if (dot.r != ctx.last_dot.r) ctx.common_r = false;
    ctx.last_dot = dot;
}

}  // namespace

void count_input(RunContext& ctx, Extents& extents) {
    // Its only use now is its read check: lines are read whole at any length.
    static_cast<void>(measure_longest_line(ctx));

    ctx.dot_count = 0;
    ctx.union_count = 0;
    ctx.single_count = 0;
    std::int64_t line_count = 0;
    bool blank_seen = false;

    DotRecord dot;
    LineKind kind;
    // Skips leading blanks and comments, so a blank line before the first dot does not count as
    // the end of a cluster.
    do {
        kind = read_dot_line(ctx, dot);
        ++line_count;
    } while (kind != LineKind::data_line && kind != LineKind::end_of_input);
    if (kind == LineKind::end_of_input) fatal_error("No data found in input file!");

    ctx.last_dot = dot;
    reset_extents(extents, dot);
    std::int64_t cluster_dots = 1;

    // Dots A and B, a blank, then C give dot_count 3, union_count 1 and single_count 1. The inner
    // loop reads to the end of a cluster, and the other branch looks for the start of the next.
    while (kind != LineKind::end_of_input) {
        if (kind == LineKind::data_line) {
            // The first dot of a cluster, already read.
            ++ctx.dot_count;
            compare_with_last(ctx, dot);
            std::int64_t further_dots = 0;
            do {
                kind = read_dot_line(ctx, dot);
                ++line_count;
                if (kind == LineKind::data_line) {
                    add_dot_to_extents(dot, extents);
                    ++further_dots;
                    ++ctx.dot_count;
                    ++cluster_dots;
                    compare_with_last(ctx, dot);
                        }
            } while (kind != LineKind::blank_line && kind != LineKind::end_of_input);
            if (further_dots >= 1) {
                ++ctx.union_count;
            } else {
                ++ctx.single_count;
            }
        } else {
            // A blank line: the cluster has just ended.
            if (ctx.multi_unions && cluster_dots < 2) lone_cluster_error(line_count - 1, dot.offset);
            do {
                kind = read_dot_line(ctx, dot);
                ++line_count;
            } while (kind != LineKind::data_line && kind != LineKind::end_of_input);
            if (kind == LineKind::data_line) {
                // Set only once a dot follows the blank, so trailing blank lines do not pass for a
                // separator between clusters.
                blank_seen = true;
                // The dot joins the extents here but is counted at the top of the outer loop;
                // counting it here too would count it twice.
                add_dot_to_extents(dot, extents);
                cluster_dots = 1;
            }
        }
    }
    // A last cluster that runs straight into the end of input never reaches the check above.
    if (ctx.multi_unions && cluster_dots < 2) lone_cluster_error(line_count - 1, dot.offset);

    rewind_input(ctx);
    if (ctx.dot_count < 2) fatal_error("You need at least two sets of coordinates to process");
    if (ctx.multi_unions && !blank_seen) fatal_error("Multi (/m) parameter selected, but no blanks in data");
}

void survey_input(RunContext& ctx) {
    Extents extents;
    count_input(ctx, extents);

    // The records the layout writers read into, handed on by reference.
    DotRecord current_dot;
    DotRecord second_dot;
    LineKind kind = LineKind::comment_line;
    read_next_dot(ctx, kind, current_dot);

    write_header_block(ctx, extents.overall_max, extents.overall_min);
    if (!ctx.no_declarations) write_declarations_block(ctx, extents.overall_max, extents.overall_min);

    // The whole-file extents have served the header and declarations; the layout starts afresh
    // from the first dot.
    reset_extents(extents, current_dot);
    dispatch_layout(ctx, current_dot, second_dot, extents);
}

}  // namespace vorn
