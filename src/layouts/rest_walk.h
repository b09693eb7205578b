#pragma once

#include <cstdint>

#include "base/dot_record.h"
#include "input/dot_reader.h"
#include "input/line_kind.h"
#include "input/line_source.h"

namespace vorn {

// The reading discipline of the single-object and type-grouped writers.
// Reads the rest of the input into `dot`, starting from `status` (the kind
// of the line last read; comment_line reads on). Comments and assignments
// are passed over; a row of blank lines, with any comments among them, is
// one cluster break, reported by on_break(more) once the break has been
// read past: `more` is true when another dot follows (it then stands in
// `dot` and reaches on_dot next) and false when the input ends there.
// on_dot() is called once for every dot read, with the input standing just
// after its line, so look-aheads see what follows it. on_break_start() runs
// when the first blank line of a break has been read, before the rest of the
// break is read: text written there stays in the output even when a line of
// the break stops the run.
// Where a walk over the rest of the input may be cut, both dots at or past
// `stop`: with RestCut::in_cluster at a dot that follows another with no
// blank line between; with RestCut::at_cluster_start at the first dot after
// a break, the dot before it the last of the cluster the break closed (the
// break itself walked before the cut). From there the walk goes on from
// those two dots alone (and, at a cluster's start, the extents that begin
// there), so the pieces between such cuts can be walked apart. Returns true
// there, the dot read and not yet walked; false at the end of the input.
// `stop` past the end never cuts.
enum class RestCut { in_cluster, at_cluster_start };

template <typename OnDot, typename OnBreak, typename OnBreakStart>
bool walk_rest_until(LineSource& source, LineKind& status, DotRecord& dot, std::uint64_t previous_offset,
                     std::uint64_t stop, RestCut cut, OnDot&& on_dot, OnBreak&& on_break,
                     OnBreakStart&& on_break_start) {
    const bool in_cluster = cut == RestCut::in_cluster;
    bool cut_here = in_cluster && previous_offset >= stop;
    std::uint64_t last_walked = previous_offset;
    while (status != LineKind::end_of_input) {
        switch (status) {
            case LineKind::data:
                if (cut_here && dot.offset >= stop) return true;
                last_walked = dot.offset;
                on_dot();
                cut_here = in_cluster && last_walked >= stop;
                status = LineKind::comment;
                break;
            case LineKind::blank:
                cut_here = !in_cluster && last_walked >= stop;
                on_break_start();
                skip_non_data(source, status, dot);
                on_break(status == LineKind::data);
                break;
            default:
                skip_notes(source, status, dot);
                break;
        }
    }
    return false;
}

template <typename OnDot, typename OnBreak, typename OnBreakStart>
void walk_rest_of_input(LineSource& source, LineKind& status, DotRecord& dot, OnDot&& on_dot, OnBreak&& on_break,
                        OnBreakStart&& on_break_start) {
    walk_rest_until(source, status, dot, 0, UINT64_MAX, RestCut::in_cluster, on_dot, on_break, on_break_start);
}

template <typename OnDot, typename OnBreak>
void walk_rest_of_input(LineSource& source, LineKind& status, DotRecord& dot, OnDot&& on_dot, OnBreak&& on_break) {
    walk_rest_of_input(source, status, dot, on_dot, on_break, [] {});
}

}  // namespace vorn
