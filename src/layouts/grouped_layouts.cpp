#include "layouts/grouped_layouts.h"

#include <string>
#include <string_view>

#include "base/dialect.h"
#include "input/dot_reader.h"
#include "layouts/cluster_bounds.h"
#include "layouts/layout_lines.h"
#include "layouts/polyray_sum.h"
#include "layouts/rest_pieces.h"
#include "layouts/rest_walk.h"
#include "scene/bounds_block.h"
#include "scene/dot_writer.h"
#include "scene/emit.h"
#include "scene/link_writer.h"

namespace vorn {

namespace {

// Indentation of a spheres-only or cones-only writer: its own union (one
// level deeper as a half of option g), the cluster unions inside it, and
// the primitives.
struct GroupLevels {
    int own;
    int cluster;
    int member;
};

GroupLevels group_levels(const LayoutWalk& walk, bool bounded) {
    const int own = (walk.options.object_name.has_value() ? 1 : 0) + (walk.options.group_by_type ? 1 : 0);
    return {own, own + 1, bounded ? own + 2 : own + 1};
}

// A basic sphere leaves its texture to the union of spheres; the placed
// forms carry it themselves.
Place group_sphere(const Options& o, int depth, bool transforms) {
    Place p;
    p.depth = depth;
    p.texture = o.sphere_texture_name.has_value() && o.sphere_form != SphereForm::basic;
    p.transforms = transforms && o.pre_scalars;
    return p;
}

// Cones only: the quadric and verbose links carry their texture, a basic
// one leaves it to the union and keeps its space. As a half of option g
// only a verbose link carries it.
Place group_link(const Options& o, int depth, bool transforms) {
    Place p;
    p.depth = depth;
    p.transforms = transforms && o.pre_scalars;
    const bool named = o.cone_texture_name.has_value();
    if (o.group_by_type) {
        p.texture = named && o.cone_verbose && !o.quadric_cones;
        p.kind_union = true;
    } else {
        const bool basic = !o.quadric_cones && !o.cone_verbose;
        p.texture = named && !basic;
        p.texture_gap = named && basic;
    }
    return p;
}

// As a half of option g the name line belongs to the outer union.
void open_group(LayoutWalk& walk, const GroupLevels& levels) {
    if (!walk.options.group_by_type && walk.options.object_name.has_value()) write_object_name_line(walk);
    write_open_line(walk, levels.own);
}

// The texture named on the writer's own union, or null for none: as a half
// of option g only its kind's texture (the general one goes on the outer
// union).
const std::string* group_texture(const LayoutWalk& walk, bool spheres) {
    const bool kind_texture = spheres ? sphere_texture_on_union(walk.options) : cone_texture_on_union(walk.options);
    if (!walk.options.group_by_type && walk.options.texture_name.has_value()) return &*walk.options.texture_name;
    if (!kind_texture) return nullptr;
    return spheres ? &*walk.options.sphere_texture_name : &*walk.options.cone_texture_name;
}

// Grouped layouts read the file a second time for the links: back to the
// start, the first dot read again and the input standing after it.
void restart_at_first_dot(LayoutWalk& walk) {
    walk.source.rewind();
    LineKind status = LineKind::comment;
    skip_non_data(walk.source, status, walk.state.previous);
}

// Unbounded, a spheres-only or cones-only writer does nothing at a break,
// and each of its primitives needs no more than the dot before it: its
// rest is walked in pieces, each primitive at the place `place_of(walk)`
// gives. The records stand as the walk in one go leaves them: the
// spheres' walk reads into the previous dot, the links' into the second.
template <typename PlaceOf>
void walk_spheres_in_pieces(LayoutWalk& walk, PlaceOf place_of) {
    DotRecord& previous = walk.state.previous;
    RestStep step{previous, previous, LineKind::comment};
    const RestPieceOf piece([place_of](LayoutWalk& w, RestStep& at) { w.dot(at.dot, place_of(w)); },
                            [](LayoutWalk&, RestStep&, bool) {});
    walk_rest_in_pieces(piece, walk, step);
    previous = step.dot;
}

template <typename PlaceOf>
void walk_links_in_pieces(LayoutWalk& walk, PlaceOf place_of) {
    RestStep step{walk.state.previous, walk.state.second, LineKind::comment};
    const RestPieceOf piece(
        [place_of](LayoutWalk& w, RestStep& at) {
            w.link(at.previous, at.dot, place_of(w));
            at.previous = at.dot;
        },
        [](LayoutWalk&, RestStep&, bool) {});
    walk_rest_in_pieces(piece, walk, step);
    walk.state.previous = step.previous;
    walk.state.second = step.dot;
}

// The bounded clusters of a spheres-only or cones-only writer. A cluster
// gets its placeholder comment and bounds at the first blank line of its
// break, before the rest of the break is read; then, if a dot follows, it
// closes and the next cluster opens.
struct GroupClusters {
    GroupLevels levels;
    std::string_view comment;
    std::string_view closing;

    void at_first_blank(LayoutWalk& walk, const Extents& extents) const {
        end_bounded_cluster(walk, comment, levels.member, extents);
    }
    // True when a new cluster was opened: its extents start afresh.
    bool at_break(LayoutWalk& walk, RestStep& step, bool more) const {
        if (!more) {
            step.ended_at_break = true;
            return false;
        }
        emit_line_indented(walk.text(), levels.cluster, closing);
        write_open_line(walk, levels.cluster);
        return true;
    }
    // The last cluster's comment and bounds, unless its break gave them.
    void finish(LayoutWalk& walk, const RestStep& step, std::string_view last_comment) const {
        if (!step.ended_at_break) end_bounded_cluster(walk, last_comment, levels.member, step.extents);
    }
};

// What closes an object of one kind after its last cluster: its bounds,
// transforms and texture, and the links' closing link of option c. Here
// the targets differ in structure, not in words, so each has its own.
using SpheresEnd = void (*)(LayoutWalk& walk, const GroupLevels& levels);
using LinksEnd = void (*)(LayoutWalk& walk, const GroupLevels& levels, const DotRecord& first_dot, const Place& link);
struct KindEnds {
    SpheresEnd spheres;
    LinksEnd links;
};

// POV-Ray closes a union with its bounds, then what applies to all of it:
// the transforms written once for it (sc) and its texture.
void end_spheres_union(LayoutWalk& walk, const GroupLevels& levels) {
    if (walk.options.bounded) {
        emit_line(walk.text());
        write_bounds(walk.text(), BoundsScope::overall, levels.own + 1, walk.state.extents);
    }
    if (walk.options.pre_scalars) write_union_transforms(walk, levels.own + 1);
    if (const std::string* texture = group_texture(walk, true)) {
        if (!walk.options.group_by_type && !walk.options.texture_name.has_value()) emit_line(walk.text());
        write_texture_line(walk, levels.own + 1, *texture);
    }
}

// The closing link runs from the first dot to the last, the chain closed
// the other way round, beside the clusters' unions.
void end_links_union(LayoutWalk& walk, const GroupLevels& levels, const DotRecord& first_dot, const Place& link) {
    const bool bounded = walk.options.bounded;
    if (walk.options.connect_ends) walk.link(first_dot, walk.state.second, link.at(levels.own + 1));
    if (bounded) write_bounds(walk.text(), BoundsScope::overall, levels.own + 1, walk.state.extents);
    if (walk.options.pre_scalars) write_union_transforms(walk, levels.own + 1);
    if (const std::string* texture = group_texture(walk, false)) {
        if (!walk.options.group_by_type && bounded) emit_line(walk.text());
        write_texture_line(walk, levels.own + 1, *texture);
    }
}

// PolyRay's texture closes the sum, before the bounds, at the members'
// depth as a half of g (and for the links with a general texture), else
// after a blank line one level out.
void write_sum_texture(LayoutWalk& walk, const GroupLevels& levels, const std::string& texture, bool at_members) {
    if (at_members) {
        write_texture_line(walk, levels.member, texture);
    } else {
        emit_line(walk.text());
        write_texture_line(walk, levels.own + (walk.options.bounded ? 1 : 0), texture);
    }
}

void write_sum_bounds(LayoutWalk& walk, const GroupLevels& levels) {
    if (!walk.options.bounded) return;
    emit_line(walk.text());
    write_bounds(walk.text(), BoundsScope::overall, levels.own + 1, walk.state.extents);
}

void end_spheres_sum(LayoutWalk& walk, const GroupLevels& levels) {
    if (const std::string* texture = group_texture(walk, true)) {
        write_sum_texture(walk, levels, *texture, walk.options.group_by_type);
    }
    write_sum_bounds(walk, levels);
}

// The closing link stands among the members, and the texture after it
// stays out of the sum.
void end_links_sum(LayoutWalk& walk, const GroupLevels& levels, const DotRecord& first_dot, const Place& link) {
    if (walk.options.connect_ends) walk.link(first_dot, walk.state.second, link);
    if (const std::string* texture = group_texture(walk, false)) {
        write_sum_texture(walk, levels, *texture, walk.options.group_by_type || walk.options.texture_name.has_value());
    }
    write_sum_bounds(walk, levels);
}

constexpr KindEnds union_ends{end_spheres_union, end_links_union};
constexpr KindEnds sum_ends{end_spheres_sum, end_links_sum};

// Every sphere in file order, in an object of its own (so, or the first
// half of g), with bounding in cluster objects inside it.
void write_spheres_object(LayoutWalk& walk, SpheresEnd end) {
    const Dialect& words = dialect_of(walk.options.target);
    DotRecord& previous = walk.state.previous;
    Extents& extents = walk.state.extents;
    const bool bounded = walk.options.bounded;
    const bool summed = words.members_summed;
    const GroupLevels levels = group_levels(walk, bounded);
    const Place sphere = group_sphere(walk.options, levels.member, words.transforms_on_primitives);
    open_group(walk, levels);
    if (bounded) write_open_line(walk, levels.cluster);

    const auto write_sphere = [&] {
        add_dot_to_extents(previous, extents);
        if (summed) {
            walk.dot(previous, sphere.joined(grouped_member_joined(walk, bounded, false)));
        } else {
            walk.dot(previous, sphere);
        }
    };
    write_sphere();
    if (!bounded) {
        // Each sphere stands alone (a sum's joiner looks ahead): the rest
        // can be walked in pieces.
        walk_spheres_in_pieces(walk, [sphere, summed](LayoutWalk& w) {
            return summed ? sphere.joined(grouped_member_joined(w, false, false)) : sphere;
        });
    } else {
        // A cluster's object needs only the cluster's extents, which begin
        // afresh at its first sphere: the rest can be walked in pieces that
        // begin where a cluster does.
        const GroupClusters clusters{levels, words.cluster_comment, words.kind_cluster_break_close};
        RestStep step{previous, previous, LineKind::comment, extents};
        const RestPieceOf piece(
            [sphere, summed](LayoutWalk& w, RestStep& on) {
                add_dot_to_extents(on.dot, on.extents);
                w.dot(on.dot, summed ? sphere.joined(grouped_member_joined(w, true, false)) : sphere);
            },
            [clusters](LayoutWalk& w, RestStep& on, bool more) {
                if (clusters.at_break(w, on, more)) start_cluster_extents(on.extents, on.dot);
            },
            [clusters](LayoutWalk& w, RestStep& on) { clusters.at_first_blank(w, on.extents); },
            RestCut::at_cluster_start, [](RestStep& on) { start_cluster_extents(on.extents, on.dot); });
        walk_rest_in_pieces(piece, walk, step);
        previous = step.dot;
        extents = step.extents;
        clusters.finish(walk, step, words.cluster_comment);
        emit_line_indented(walk.text(), levels.cluster, "}");
    }
    end(walk, levels);
    // As a half of option g the links' object follows in the same sum.
    emit_indented(walk.text(), levels.own, "}");
    if (walk.options.group_by_type) emit(walk.text(), words.sum_joiner);
    emit_line(walk.text());
}

// Every link in file order, in an object of its own (co, or the second
// half of g), with bounding in cluster objects inside it.
void write_links_object(LayoutWalk& walk, LinksEnd end) {
    const Dialect& words = dialect_of(walk.options.target);
    DotRecord& previous = walk.state.previous;
    DotRecord& second = walk.state.second;
    Extents& extents = walk.state.extents;
    const DotRecord first_dot = previous;
    const bool bounded = walk.options.bounded;
    const bool summed = words.members_summed;
    const GroupLevels levels = group_levels(walk, bounded);
    if (bounded) start_cluster_extents(extents, previous);
    LineKind status = LineKind::comment;
    skip_non_data(walk.source, status, second);
    add_dot_to_extents(second, extents);
    const Place link = group_link(walk.options, levels.member, words.transforms_on_primitives);
    open_group(walk, levels);
    if (bounded) write_open_line(walk, levels.cluster);

    const auto write_cone = [&] {
        if (summed) {
            walk.link(previous, second, link.joined(grouped_member_joined(walk, bounded, walk.options.connect_ends)));
        } else {
            walk.link(previous, second, link);
        }
        previous = second;
    };
    write_cone();
    if (!bounded) {
        // Each link needs only the dot before it (a sum's joiner looks
        // ahead): the rest can be walked in pieces.
        const bool closing = walk.options.connect_ends;
        walk_links_in_pieces(walk, [link, summed, closing](LayoutWalk& w) {
            return summed ? link.joined(grouped_member_joined(w, false, closing)) : link;
        });
    } else {
        // A cluster's object needs only the cluster's extents, which begin
        // afresh from the link across its break: the rest can be walked in
        // pieces that begin where a cluster does.
        const GroupClusters clusters{levels, words.links_break_comment, words.kind_cluster_break_close};
        RestStep step{previous, second, LineKind::comment, extents};
        const RestPieceOf piece(
            [link, summed](LayoutWalk& w, RestStep& on) {
                add_dot_to_extents(on.dot, on.extents);
                w.link(on.previous, on.dot, summed ? link.joined(grouped_member_joined(w, true, false)) : link);
                on.previous = on.dot;
            },
            [clusters](LayoutWalk& w, RestStep& on, bool more) {
                if (clusters.at_break(w, on, more)) start_cluster_with_link(on.extents, on.previous, on.dot);
            },
            [clusters](LayoutWalk& w, RestStep& on) { clusters.at_first_blank(w, on.extents); },
            RestCut::at_cluster_start,
            [](RestStep& on) { start_cluster_with_link(on.extents, on.previous, on.dot); });
        walk_rest_in_pieces(piece, walk, step);
        previous = step.previous;
        second = step.dot;
        extents = step.extents;
        clusters.finish(walk, step, words.cluster_comment);
        // In a sum, the closing link of option c follows the last cluster.
        emit_indented(walk.text(), levels.cluster, "}");
        if (walk.options.connect_ends) emit(walk.text(), words.sum_joiner);
        emit_line(walk.text());
    }
    end(walk, levels, first_dot, link);
    emit_line_indented(walk.text(), levels.own, "}");
}

// Option g: the spheres' object, then the links', read again from the
// first dot, inside one more.
void write_grouped(LayoutWalk& walk, const KindEnds& ends) {
    const int depth = walk.options.object_name.has_value() ? 1 : 0;
    if (walk.options.object_name.has_value()) write_object_name_line(walk);
    write_open_line(walk, depth);
    write_spheres_object(walk, ends.spheres);
    restart_at_first_dot(walk);
    write_links_object(walk, ends.links);
    if (walk.options.texture_name.has_value()) {
        emit_line(walk.text());
        write_texture_line(walk, depth + 1, *walk.options.texture_name);
    }
    emit_line_indented(walk.text(), depth, "}");
}

}  // namespace

void write_spheres_povray(LayoutWalk& walk) { write_spheres_object(walk, union_ends.spheres); }
void write_cones_povray(LayoutWalk& walk) { write_links_object(walk, union_ends.links); }
void write_grouped_povray(LayoutWalk& walk) { write_grouped(walk, union_ends); }

void write_spheres_polyray(LayoutWalk& walk) { write_spheres_object(walk, sum_ends.spheres); }
void write_cones_polyray(LayoutWalk& walk) { write_links_object(walk, sum_ends.links); }
void write_grouped_polyray(LayoutWalk& walk) { write_grouped(walk, sum_ends); }

}  // namespace vorn
