#include "scene/link_writer.h"

#include "run/messages.h"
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

    bool equal_radii() const { return order == RadiusOrder::radii_equal; }
    double elevation() const { return geometry.elevation(); }
    double azimuth() const { return geometry.azimuth(); }
};

// A point at `distance` along the link from the first centre.
Point3 world_point(const Link& link, double distance) {
    Point3 p{distance, 0.0, 0.0};
    if (link.elevation() != 0.0) rotate_point(p, 2, -link.elevation());
    if (link.azimuth() != 0.0) rotate_point(p, 1, -link.azimuth());
    if (!link.from_origin) {
        p.x = p.x + link.first.x;
        p.y = p.y + link.first.y;
        p.z = p.z + link.first.z;
    }
    return p;
}

void emit_turn_and_place(RunContext& ctx, const Link& link) {
    if (link.elevation() != 0.0) emit(ctx, "rotate < 0, 0, ", fixed(link.elevation()), " > ");
    if (link.azimuth() != 0.0) emit(ctx, "rotate < 0, ", fixed(link.azimuth()), ", 0 > ");
    if (!link.from_origin) {
        emit(ctx, "translate ");
        emit_point_vector(ctx, link.first.x, link.first.y, link.first.z, false);
    }
}

void write_quadric(RunContext& ctx, const Link& link, const Place& place) {
    const bool textured = place.texture;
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
    if (ctx.options.cone_verbose && textured) emit_cone_texture_block(ctx);
    if (link.order == RadiusOrder::first_larger && c.u != 0.0) {
        emit(ctx, "translate < ", fixed(-c.u), ", 0, 0 > ");
    }
    if (link.order == RadiusOrder::second_larger && c.w != 0.0) {
        emit(ctx, "translate < ", fixed(-c.w), ", 0, 0 > ");
    }
    if (link.order == RadiusOrder::first_larger) emit(ctx, "rotate < 0, 180, 0 > ");
    emit_turn_and_place(ctx, link);
    write_pre_transforms(ctx, place);
    if (!ctx.options.cone_verbose && textured) {
        emit_cone_texture_block(ctx);
        emit(ctx, " }");
    } else {
        emit(ctx, "}");
    }
    emit_line(ctx);
}

void write_verbose(RunContext& ctx, const Link& link, const Place& place) {
    const bool polyray = ctx.options.target == Target::target_polyray;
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
    if (place.texture) {
        if (polyray) {
            emit_cone_texture_name(ctx);
        } else {
            emit_cone_texture_block(ctx);
        }
    }
    emit_turn_and_place(ctx, link);
    write_pre_transforms(ctx, place);
    emit(ctx, "}");
    if (place.join == Join::sum_plus) emit(ctx, " +");
    emit_line(ctx);
}

void write_basic(RunContext& ctx, const Link& link, const Place& place) {
    const bool polyray = ctx.options.target == Target::target_polyray;
    if (polyray) {
        emit(ctx, "object { cone ");
    } else {
        emit(ctx, place.kind_union ? "cone { " : "cone  { ");
    }
    if (link.equal_radii()) {
        emit_point_vector(ctx, link.first.x, link.first.y, link.first.z, true);
        emit_number(ctx, link.first.r, radius, sep_comma_space);
        emit_point_vector(ctx, link.second.x, link.second.y, link.second.z, true);
        emit_number(ctx, link.second.r, radius, sep_space);
    } else {
        const Point3 start = world_point(link, link.ends.start);
        const Point3 end = world_point(link, link.ends.end);
        emit_vector(ctx, start.x, start.y, start.z, Trailer::trailer_comma);
        emit(ctx, fixed(link.ends.start_radius), ", ");
        emit_vector(ctx, end.x, end.y, end.z, Trailer::trailer_comma);
        emit(ctx, fixed(link.ends.end_radius), " ");
    }
    write_pre_transforms(ctx, place);
    if (place.texture) {
        if (polyray) {
            emit_cone_texture_name(ctx);
        } else {
            emit_cone_texture_block(ctx);
        }
        emit(ctx, " }");
    } else if (place.texture_gap) {
        emit(ctx, " }");
    } else {
        emit(ctx, "}");
    }
    if (place.join == Join::sum_plus) emit(ctx, " +");
    emit_line(ctx);
}

void write_vivid_verbose(RunContext& ctx, const Link& link, const Place& place) {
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
    if (place.texture) emit_cone_texture_name(ctx);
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
    end_macro_line(ctx, place);
}

void write_vivid_basic(RunContext& ctx, const Link& link, const Place& place) {
    if (place.texture) emit_cone_texture_name(ctx);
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
        const Point3 start = world_point(link, link.ends.start);
        const Point3 end = world_point(link, link.ends.end);
        emit_point_triple(ctx, start.x, start.y, start.z);
        emit(ctx, " base_radius ", fixed(link.ends.start_radius));
        emit(ctx, " apex ");
        emit_point_triple(ctx, end.x, end.y, end.z);
        emit(ctx, " apex_radius ", fixed(link.ends.end_radius), " } ");
    }
    end_macro_line(ctx, place);
}

}  // namespace

void emit_cone_texture_block(RunContext& ctx) { emit(ctx, "texture { ", ctx.options.cone_texture_name, " } "); }

void emit_cone_texture_name(RunContext& ctx) { emit(ctx, ctx.options.cone_texture_name, " "); }

void write_link(RunContext& ctx, const DotRecord& first, const DotRecord& second, const Place& place) {
    if (first.x == second.x && first.y == second.y && first.z == second.z) {
        degenerate_link_error(ctx, first, second);
    }
    Link link{first, second, compute_link_geometry(first, second), radius_order(first.r, second.r), {}, {},
              first.x == 0.0 && first.y == 0.0 && first.z == 0.0};
    const double length = link.geometry.length;
    if (link.order == RadiusOrder::first_larger) link.cone = compute_tangent_cone(first.r, second.r, length);
    if (link.order == RadiusOrder::second_larger) link.cone = compute_tangent_cone(second.r, first.r, length);
    link.ends = connector_ends(link.order, link.cone, first.r, second.r, length);

    write_indent(ctx, place.depth);
    if (ctx.options.target == Target::target_vivid) {
        if (ctx.options.cone_verbose) {
            write_vivid_verbose(ctx, link, place);
        } else {
            write_vivid_basic(ctx, link, place);
        }
    } else if (ctx.options.quadric_cones) {
        write_quadric(ctx, link, place);
    } else if (ctx.options.cone_verbose) {
        write_verbose(ctx, link, place);
    } else {
        write_basic(ctx, link, place);
    }

    tick_progress(ctx);
    ctx.links_written += 1;
    show_link_count(ctx);
}

}  // namespace vorn
