#include "scene/link_writer.h"

#include "run/messages.h"
#include "scene/direct_end_points.h"
#include "scene/emit.h"
#include "scene/link_geometry.h"
#include "scene/pre_transforms.h"
#include "scene/tangent_cone.h"
#include "scene/vectors.h"

namespace vorn {

namespace {

constexpr auto sep_space = SeparatorKind::sep_space;
constexpr auto sep_comma_space = SeparatorKind::sep_comma_space;
constexpr auto radius = Axis::axis_r;

// Everything one link line is made from.
struct Link {
    const DotRecord& first;
    const DotRecord& second;
    LinkGeometry geometry;
    RadiusOrder order;
    TangentCone cone;
    ConnectorEnds ends;
    bool from_origin;  // the first centre is the origin
    // The connector's ends in the scene, for the basic forms (place_ends).
    Point3 start_point{};
    Point3 end_point{};

    bool equal_radii() const { return order == RadiusOrder::radii_equal; }
    double elevation() const { return geometry.elevation(); }
    double azimuth() const { return geometry.azimuth(); }
};

// The connector's texture in the quadric form.
bool texture_q(const RunContext& ctx) {
    return ctx.cone_texture_named &&
           (ctx.texture_this_link || (!ctx.group_by_type && (!ctx.multi_unions || !ctx.cones_only)));
}

// The connector's texture in the basic form; grouped connectors leave it to
// their group unless the layout asks for it on this one.
bool texture_b(const RunContext& ctx) {
    return ctx.cone_texture_named && (ctx.texture_this_link || (!ctx.group_by_type && !ctx.cones_only));
}

bool texture_v(const RunContext& ctx) {
    return ctx.cone_texture_named &&
           ((!ctx.multi_unions && !ctx.group_by_type) || (ctx.multi_unions && !ctx.cones_only));
}

void emit_turn_and_place(RunContext& ctx, const Link& link) {
    if (link.elevation() != 0.0) emit(ctx, "rotate < 0, 0, ", fixed(link.elevation()), " > ");
    if (link.azimuth() != 0.0) emit(ctx, "rotate < 0, ", fixed(link.azimuth()), ", 0 > ");
    if (!link.from_origin) {
        emit(ctx, "translate ");
        emit_point_vector(ctx, link.first.x, link.first.y, link.first.z, false);
    }
}

void write_quadric(RunContext& ctx, const Link& link) {
    const bool textured = texture_q(ctx);
    const TangentCone& c = link.cone;
    if (link.equal_radii()) {
        // The declared cylinder has radius 1 and runs from 0 to 1: stretch
        // it to the link and widen it to the dots' radius.
        emit(ctx, "object { Connector_1 clipped_by { plane { < 1, 0, 0 >, 1 } plane { < -1, 0, 0 >, 0 } } "
                  "scale < ",
             fixed(link.geometry.length), ", ");
        emit_number(ctx, link.first.r, radius, sep_comma_space);
        emit_number(ctx, link.second.r, radius, sep_space);
        emit(ctx, "> ");
    } else {
        emit(ctx, "object { Connector_2 ");
        emit(ctx, "clipped_by { plane { < 1, 0, 0 >, ", fixed(c.c1));
        emit(ctx, " } plane { < -1, 0, 0 >, ", fixed(-c.c2), " } } ");
        const double shift = link.order == RadiusOrder::first_larger ? -c.c1 : -c.c2;
        emit(ctx, "translate < ", fixed(shift), ", 0, 0 > ");
        if (c.slope_ratio != 1.0) emit(ctx, "scale < ", fixed(c.slope_ratio), ", 1, 1 > ");
    }
    if (ctx.cone_verbose && textured) emit_cone_texture_block(ctx);
    if (link.order == RadiusOrder::first_larger && c.u != 0.0) {
        emit(ctx, "translate < ", fixed(-c.u), ", 0, 0 > ");
    }
    if (link.order == RadiusOrder::second_larger && c.w != 0.0) {
        emit(ctx, "translate < ", fixed(-c.w), ", 0, 0 > ");
    }
    if (link.order == RadiusOrder::first_larger) emit(ctx, "rotate < 0, 180, 0 > ");
    emit_turn_and_place(ctx, link);
    write_pre_transforms(ctx);
    if (!ctx.cone_verbose && textured) {
        emit_cone_texture_block(ctx);
        emit(ctx, " }");
    } else {
        emit(ctx, "}");
    }
    emit_line(ctx);
}

void write_verbose(RunContext& ctx, const Link& link) {
    const bool polyray = ctx.target == Target::target_polyray;
    emit(ctx, polyray ? "object { cone " : "cone { ");
    if (link.equal_radii()) {
        emit_vector(ctx, 0.0, 0.0, 0.0, Trailer::trailer_comma);
        emit_number(ctx, link.first.r, radius, sep_comma_space);
        emit_vector(ctx, link.geometry.length, 0.0, 0.0, Trailer::trailer_comma);
        emit_number(ctx, link.second.r, radius, sep_space);
    } else {
        emit_vector(ctx, link.ends.start, 0.0, 0.0, Trailer::trailer_comma);
        emit(ctx, fixed(link.ends.start_radius), ", ");
        emit_vector(ctx, link.ends.end, 0.0, 0.0, Trailer::trailer_comma);
        emit(ctx, fixed(link.ends.end_radius), " ");
    }
    if (ctx.cone_texture_named) {
        if (polyray) {
            emit_cone_texture_name(ctx);
        } else {
            emit_cone_texture_block(ctx);
        }
    }
    emit_turn_and_place(ctx, link);
    write_pre_transforms(ctx);
    emit(ctx, "}");
    if (polyray && ctx.join_next) emit(ctx, " +");
    emit_line(ctx);
}

void write_basic(RunContext& ctx, const Link& link) {
    const bool polyray = ctx.target == Target::target_polyray;
    if (polyray) {
        emit(ctx, "object { cone ");
    } else {
        emit(ctx, "cone ", !ctx.spheres_only && !ctx.group_by_type ? " { " : "{ ");
    }
    if (link.equal_radii()) {
        emit_point_vector(ctx, link.first.x, link.first.y, link.first.z, true);
        emit_number(ctx, link.first.r, radius, sep_comma_space);
        emit_point_vector(ctx, link.second.x, link.second.y, link.second.z, true);
        emit_number(ctx, link.second.r, radius, sep_space);
    } else {
        const Point3& start = link.start_point;
        const Point3& end = link.end_point;
        emit_vector(ctx, start.x, start.y, start.z, Trailer::trailer_comma);
        emit(ctx, fixed(link.ends.start_radius), ", ");
        emit_vector(ctx, end.x, end.y, end.z, Trailer::trailer_comma);
        emit(ctx, fixed(link.ends.end_radius), " ");
    }
    write_pre_transforms(ctx);
    if (texture_b(ctx)) {
        if (polyray) {
            emit_cone_texture_name(ctx);
        } else {
            emit_cone_texture_block(ctx);
        }
        emit(ctx, " }");
    } else if (ctx.cone_texture_named && !ctx.texture_this_link && !ctx.multi_unions && !ctx.group_by_type &&
               ctx.cones_only) {
        emit(ctx, " }");
    } else {
        emit(ctx, "}");
    }
    if (polyray && ctx.join_next) emit(ctx, " +");
    emit_line(ctx);
}

void write_vivid_verbose(RunContext& ctx, const Link& link) {
    const bool transformed = link.elevation() != 0.0 || link.azimuth() != 0.0 || !link.from_origin;
    if (transformed) {
        emit(ctx, "transform { ");
        if (link.elevation() != 0.0) {
            emit(ctx, "rotate ");
            emit_triple(ctx, 0.0, 0.0, link.elevation());
        }
        if (link.azimuth() != 0.0) {
            emit(ctx, " rotate ");
            emit_triple(ctx, 0.0, link.azimuth(), 0.0);
        }
        if (!link.from_origin) {
            emit(ctx, " translate ");
            emit_point_triple(ctx, link.first.x, link.first.y, link.first.z);
        }
        emit(ctx, "} ");
    }
    if (ctx.cone_texture_named) emit_cone_texture_name(ctx);
    emit(ctx, "cone { base ");
    if (link.equal_radii()) {
        emit_triple(ctx, 0.0, 0.0, 0.0);
        emit(ctx, " base_radius ");
        emit_number(ctx, link.first.r, radius, sep_space);
        emit(ctx, " apex ");
        emit_triple(ctx, link.geometry.length, 0.0, 0.0);
        emit(ctx, " apex_radius ");
        emit_number(ctx, link.second.r, radius, sep_space);
        emit(ctx, "} ");
    } else {
        emit_triple(ctx, link.ends.start, 0.0, 0.0);
        emit(ctx, " base_radius ", fixed(link.ends.start_radius));
        emit(ctx, " apex ");
        emit_triple(ctx, link.ends.end, 0.0, 0.0);
        emit(ctx, " apex_radius ", fixed(link.ends.end_radius), " } ");
    }
    if (transformed) emit(ctx, "transform_pop ");
    end_macro_line(ctx);
}

void write_vivid_basic(RunContext& ctx, const Link& link) {
    if (texture_v(ctx)) emit_cone_texture_name(ctx);
    emit(ctx, "cone   { base ");
    if (link.equal_radii()) {
        emit_point_triple(ctx, link.first.x, link.first.y, link.first.z);
        emit(ctx, " base_radius ");
        emit_number(ctx, link.first.r, radius, sep_space);
        emit(ctx, "apex ");
        emit_point_triple(ctx, link.second.x, link.second.y, link.second.z);
        emit(ctx, " apex_radius ");
        emit_number(ctx, link.second.r, radius, sep_space);
        emit(ctx, "} ");
    } else {
        // World points go through the common-value names like the dots do.
        const Point3& start = link.start_point;
        const Point3& end = link.end_point;
        emit_point_triple(ctx, start.x, start.y, start.z);
        emit(ctx, " base_radius ", fixed(link.ends.start_radius));
        emit(ctx, " apex ");
        emit_point_triple(ctx, end.x, end.y, end.z);
        emit(ctx, " apex_radius ", fixed(link.ends.end_radius), " } ");
    }
    end_macro_line(ctx);
}

// The connector's ends in the scene, for the basic forms, which print no
// angles: the angles (two atan2, then a sine and cosine each) are taken
// only where the direct ends could print differently.
void place_ends(const RunContext& ctx, Link& link) {
    if (link.equal_radii()) return;  // the dots' own centres
    if (direct_end_points(link.first, link.geometry, link.ends.start, link.ends.end, ctx.decimal_places,
                          link.start_point, link.end_point)) {
        return;
    }
    compute_link_angles(link.geometry);
    const LinkTurns turns = link_turns(link.geometry);
    link.start_point = turned_point(link.geometry, turns, link.first, link.from_origin, link.ends.start);
    link.end_point = turned_point(link.geometry, turns, link.first, link.from_origin, link.ends.end);
}

}  // namespace

void emit_cone_texture_block(RunContext& ctx) { emit(ctx, "texture { ", ctx.cone_texture_name, " } "); }

void emit_cone_texture_name(RunContext& ctx) { emit(ctx, ctx.cone_texture_name, " "); }

void write_link(RunContext& ctx, const DotRecord& first, const DotRecord& second, int depth) {
    if (first.x == second.x && first.y == second.y && first.z == second.z) {
        degenerate_link_error(ctx, first, second);
    }
    Link link{first, second, compute_link_span(first, second), radius_order(first.r, second.r), {}, {},
              first.x == 0.0 && first.y == 0.0 && first.z == 0.0};
    const double length = link.geometry.length;
    if (link.order == RadiusOrder::first_larger) link.cone = compute_tangent_cone(first.r, second.r, length);
    if (link.order == RadiusOrder::second_larger) link.cone = compute_tangent_cone(second.r, first.r, length);
    link.ends = connector_ends(link.order, link.cone, first.r, second.r, length);

    write_indent(ctx, depth);
    if (ctx.target == Target::target_vivid) {
        if (ctx.cone_verbose) {
            compute_link_angles(link.geometry);
            write_vivid_verbose(ctx, link);
        } else {
            place_ends(ctx, link);
            write_vivid_basic(ctx, link);
        }
    } else if (ctx.quadric_cones) {
        compute_link_angles(link.geometry);
        write_quadric(ctx, link);
    } else if (ctx.cone_verbose) {
        compute_link_angles(link.geometry);
        write_verbose(ctx, link);
    } else {
        place_ends(ctx, link);
        write_basic(ctx, link);
    }

    tick_progress(ctx);
    ctx.links_written += 1;
    show_link_count(ctx);
}

}  // namespace vorn
