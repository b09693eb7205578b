/*
 * Writes one connector between two dots as scene text, in one of five forms chosen from the target
 * and the cone options. write_link gathers the measurements, the tangent cone and the connector's
 * ends into a Link, which the chosen writer then only reads. The basic forms print finished scene
 * points, while the others describe a link lying along the x axis from the first centre and add
 * the turns and the shift that place it. Links whose ends would print as the same text are
 * reported before any output, so the preparation, the check and the writing must stay in that
 * order.
 */
#include "scene/link_writer.h"

#include "base/dialect.h"
#include "base/messages.h"
#include "geometry/link_geometry.h"
#include "geometry/tangent_cone.h"
#include "scene/direct_end_points.h"
#include "scene/emit.h"
#include "scene/pre_transforms.h"
#include "scene/vectors.h"
#include "scene/written_alike.h"

namespace vorn {

namespace {

constexpr auto sep_space = SeparatorKind::space;
constexpr auto sep_comma_space = SeparatorKind::comma_space;
constexpr auto radius = Axis::r;

// Everything one link line is made from.
struct Link {
    // The dots are held by reference, so a Link must not outlive the records passed to write_link.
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
    // Quadric form: the radii differ by so little that the two clip planes
    // of the tangent cone would be written alike, leaving nothing between
    // them; the link is written as the equal-radius line instead.
    bool quadric_line = false;

    bool equal_radii() const { return order == RadiusOrder::radii_equal; }
    double elevation() const { return geometry.elevation(); }
    double azimuth() const { return geometry.azimuth(); }
};

// The texture name is dereferenced without a test, so it must be set whenever a place asks for a
// texture.
void emit_cone_texture_block(SceneWriter& scene) { emit(scene, "texture { ", *scene.options.cone_texture_name, " } "); }

void emit_cone_texture_name(SceneWriter& scene) { emit(scene, *scene.options.cone_texture_name, " "); }

// The order matters: the link starts on the x axis, the turn about z lifts it by the elevation,
// the turn about y swings it to its azimuth, and only then is it moved to the first centre.
// Translating earlier would make the turns carry the link away from that centre. Turns of exactly
// zero and a shift from the origin are left out.
void emit_turn_and_place(SceneWriter& scene, const Link& link) {
    if (link.elevation() != 0.0) emit(scene, "rotate < 0, 0, ", fixed(link.elevation()), " > ");
    if (link.azimuth() != 0.0) emit(scene, "rotate < 0, ", fixed(link.azimuth()), ", 0 > ");
    if (!link.from_origin) {
        emit(scene, "translate ");
        emit_point_vector(scene, link.first.x, link.first.y, link.first.z, false);
    }
}

void write_quadric(SceneWriter& scene, const Link& link, const Place& place) {
    const bool textured = place.texture;
    const TangentCone& c = link.cone;
    if (link.quadric_line) {
        // The declared cylinder has radius 1 and runs from 0 to 1: stretch
        // it to the link and widen it to the dots' radii.
        emit(scene, "object { Connector_1 clipped_by { plane { < 1, 0, 0 >, 1 } plane { < -1, 0, 0 >, 0 } } "
                  "scale < ",
             fixed(link.geometry.length), ", ");
        // Scaling acts on the unit cylinder per axis: x takes the length, y the first radius and z
        // the second. A link of length 5 between dots of radius 0.3 is scaled by 5, 0.3 and 0.3.
        emit_number(scene, link.first.r, radius, sep_comma_space);
        emit_number(scene, link.second.r, radius, sep_space);
        emit(scene, "> ");
    } else {
        emit(scene, "object { Connector_2 ");
        // The two planes keep the part of the cone with c2 <= x <= c1; the second plane faces -x,
        // which is why its distance is negated.
        emit(scene, "clipped_by { plane { < 1, 0, 0 >, ", fixed(c.c1));
        emit(scene, " } plane { < -1, 0, 0 >, ", fixed(-c.c2), " } } ");
        // Moves the cut at the larger dot's end to x = 0, so that the scaling below, which acts on
        // x alone, leaves that cut where it is. With c1 = 4 and c2 = 1 the piece runs from -3 to 0
        // when the first dot is larger, and from 0 to 3 when the second is.
        const double shift = link.order == RadiusOrder::first_larger ? -c.c1 : -c.c2;
        emit(scene, "translate < ", fixed(shift), ", 0, 0 > ");
        if (c.slope_ratio != 1.0) emit(scene, "scale < ", fixed(c.slope_ratio), ", 1, 1 > ");
    }
    // In POV-Ray a transform moves only the textures written before it. The verbose option
    // therefore lets the texture travel with the link, while otherwise it is written last and
    // stays fixed in the scene.
    if (scene.options.cone_verbose && textured) emit_cone_texture_block(scene);
    if (!link.quadric_line) {
        if (link.order == RadiusOrder::first_larger && c.u != 0.0) {
            emit(scene, "translate < ", fixed(-c.u), ", 0, 0 > ");
        }
        if (link.order == RadiusOrder::second_larger && c.w != 0.0) {
            emit(scene, "translate < ", fixed(-c.w), ", 0, 0 > ");
        }
        // A piece for a larger first dot lies on the negative side of x, so half a turn about y
        // points it along +x, where emit_turn_and_place expects the link. It has to follow the
        // shift by u, which is measured before the turn.
        if (link.order == RadiusOrder::first_larger) emit(scene, "rotate < 0, 180, 0 > ");
    }
    emit_turn_and_place(scene, link);
    write_pre_transforms(scene, place);
    if (!scene.options.cone_verbose && textured) {
        emit_cone_texture_block(scene);
        emit(scene, " }");
    } else {
        emit(scene, "}");
    }
    emit_line(scene);
}

// The texture inside a POV-Ray or PolyRay link, in the target's words.
void emit_link_texture(SceneWriter& scene, const Dialect& words) {
    emit(scene, words.primitive_texture_open, *scene.options.cone_texture_name, words.primitive_texture_close);
}

// The cone is written along the x axis with the first centre at 0, then turned and moved into
// place. The texture comes before those transforms, so in POV-Ray it moves with the link.
void write_verbose(SceneWriter& scene, const Link& link, const Place& place) {
    const Dialect& words = dialect_of(scene.options.target);
    emit(scene, words.cone_open);
    if (link.equal_radii()) {
        emit_vector(scene, 0.0, 0.0, 0.0, Trailer::comma);
        emit_number(scene, link.first.r, radius, sep_comma_space);
        emit_vector(scene, link.geometry.length, 0.0, 0.0, Trailer::comma);
        emit_number(scene, link.second.r, radius, sep_space);
    } else {
        emit_vector(scene, link.ends.start, 0.0, 0.0, Trailer::comma);
        emit(scene, fixed(link.ends.start_radius), ", ");
        emit_vector(scene, link.ends.end, 0.0, 0.0, Trailer::comma);
        emit(scene, fixed(link.ends.end_radius), " ");
    }
    if (place.texture) emit_link_texture(scene, words);
    emit_turn_and_place(scene, link);
    write_pre_transforms(scene, place);
    emit(scene, "}");
    if (place.join == Join::sum_plus) emit(scene, words.sum_joiner);
    emit_line(scene);
}

// The ends are already scene points, so no turn or translation is written for the link itself.
// Unlike in write_verbose, the texture follows the pre-transforms, and in POV-Ray they therefore
// leave it unmoved.
void write_basic(SceneWriter& scene, const Link& link, const Place& place) {
    const Dialect& words = dialect_of(scene.options.target);
    emit(scene, place.kind_union ? words.cone_open : words.loose_cone_open);
    if (link.equal_radii()) {
        emit_point_vector(scene, link.first.x, link.first.y, link.first.z, true);
        emit_number(scene, link.first.r, radius, sep_comma_space);
        emit_point_vector(scene, link.second.x, link.second.y, link.second.z, true);
        emit_number(scene, link.second.r, radius, sep_space);
    } else {
        const Point3& start = link.start_point;
        const Point3& end = link.end_point;
        emit_vector(scene, start.x, start.y, start.z, Trailer::comma);
        emit(scene, fixed(link.ends.start_radius), ", ");
        emit_vector(scene, end.x, end.y, end.z, Trailer::comma);
        emit(scene, fixed(link.ends.end_radius), " ");
    }
    write_pre_transforms(scene, place);
    if (place.texture) {
        emit_link_texture(scene, words);
        emit(scene, " }");
    } else if (place.texture_gap) {
        emit(scene, " }");
    } else {
        emit(scene, "}");
    }
    if (place.join == Join::sum_plus) emit(scene, words.sum_joiner);
    emit_line(scene);
}

void write_vivid_verbose(SceneWriter& scene, const Link& link, const Place& place) {
    // One flag decides both the opening transform and the closing transform_pop, so that the two
    // stay paired. It must cover each condition tested inside the block; a part added there
    // without being added here could be skipped.
    const bool transformed = link.elevation() != 0.0 || link.azimuth() != 0.0 || !link.from_origin;
    if (transformed) {
        emit(scene, "transform { ");
        if (link.elevation() != 0.0) {
            emit(scene, "rotate ");
            emit_triple(scene, 0.0, 0.0, link.elevation());
        }
        if (link.azimuth() != 0.0) {
            emit(scene, " rotate ");
            emit_triple(scene, 0.0, link.azimuth(), 0.0);
        }
        if (!link.from_origin) {
            emit(scene, " translate ");
            emit_point_triple(scene, link.first.x, link.first.y, link.first.z);
        }
        emit(scene, "} ");
    }
    if (place.texture) emit_cone_texture_name(scene);
    emit(scene, "cone { base ");
    if (link.equal_radii()) {
        emit_triple(scene, 0.0, 0.0, 0.0);
        emit(scene, " base_radius ");
        emit_number(scene, link.first.r, radius, sep_space);
        emit(scene, " apex ");
        emit_triple(scene, link.geometry.length, 0.0, 0.0);
        emit(scene, " apex_radius ");
        emit_number(scene, link.second.r, radius, sep_space);
        emit(scene, "} ");
    } else {
        emit_triple(scene, link.ends.start, 0.0, 0.0);
        emit(scene, " base_radius ", fixed(link.ends.start_radius));
        emit(scene, " apex ");
        emit_triple(scene, link.ends.end, 0.0, 0.0);
        emit(scene, " apex_radius ", fixed(link.ends.end_radius), " } ");
    }
    if (transformed) emit(scene, "transform_pop ");
    end_macro_line(scene, place);
}

void write_vivid_basic(SceneWriter& scene, const Link& link, const Place& place) {
    if (place.texture) emit_cone_texture_name(scene);
    emit(scene, "cone   { base ");
    if (link.equal_radii()) {
        emit_point_triple(scene, link.first.x, link.first.y, link.first.z);
        emit(scene, " base_radius ");
        emit_number(scene, link.first.r, radius, sep_space);
        emit(scene, "apex ");
        emit_point_triple(scene, link.second.x, link.second.y, link.second.z);
        emit(scene, " apex_radius ");
        emit_number(scene, link.second.r, radius, sep_space);
        emit(scene, "} ");
    } else {
        // World points go through the common-value names like the dots do.
        const Point3& start = link.start_point;
        const Point3& end = link.end_point;
        emit_point_triple(scene, start.x, start.y, start.z);
        emit(scene, " base_radius ", fixed(link.ends.start_radius));
        emit(scene, " apex ");
        emit_point_triple(scene, end.x, end.y, end.z);
        emit(scene, " apex_radius ", fixed(link.ends.end_radius), " } ");
    }
    end_macro_line(scene, place);
}

// The connector's ends in the scene, for the basic forms, which print no
// angles: the angles (two atan2, then a sine and cosine each) are taken
// only where the direct ends could print differently.
void place_ends(const SceneWriter& scene, Link& link) {
    // start_point and end_point stay zero here, so code that uses them must test equal_radii()
    // first, as the basic writers and ends_written_alike do.
    if (link.equal_radii()) return;  // the dots' own centres
    if (direct_end_points(link.first, link.geometry, link.ends.start, link.ends.end, scene.options.decimal_places,
                          link.start_point, link.end_point)) {
        return;
    }
    // The turns are taken from the geometry, so its angles must be filled in first. Both points
    // are then set again, whatever the direct attempt left in them.
    compute_link_angles(link.geometry);
    const LinkTurns turns = link_turns(link.geometry);
    link.start_point = turned_point(link.geometry, turns, link.first, link.from_origin, link.ends.start);
    link.end_point = turned_point(link.geometry, turns, link.first, link.from_origin, link.ends.end);
}

}  // namespace

namespace {

enum class LinkForm { vivid_verbose, vivid_basic, quadric, verbose, basic };

// Targets with macro lines ignore the quadric option. Elsewhere it outranks the verbose one, which
// then decides only where write_quadric puts the texture.
LinkForm link_form(const Options& o) {
    if (dialect_of(o.target).macro_lines) return o.cone_verbose ? LinkForm::vivid_verbose : LinkForm::vivid_basic;
    if (o.quadric_cones) return LinkForm::quadric;
    return o.cone_verbose ? LinkForm::verbose : LinkForm::basic;
}

// Whether the link's two ends, as its form writes them, are written as the
// same text: a cone a ray tracer refuses, though the centres differ.
bool ends_written_alike(SceneWriter& scene, const Link& link, LinkForm form) {
    const double length = link.geometry.length;
    switch (form) {
        case LinkForm::quadric:
            // A tangent cone's clip planes lie apart (or it is drawn as the line).
            return link.quadric_line && written_alike(scene, length, 0.0);
        case LinkForm::verbose:
        case LinkForm::vivid_verbose:
            // Compares the same x positions that the verbose writers print. With three decimals,
            // equal radii and centres 0.0002 apart, both ends would read as zero.
            return link.equal_radii() ? written_alike(scene, 0.0, length)
                                      : written_alike(scene, link.ends.start, link.ends.end);
        case LinkForm::basic:
        case LinkForm::vivid_basic: {
            if (link.equal_radii()) {
                // The last argument has to match how the writer prints the points: equal-radius
                // ends go through the emit_point functions in both basic forms, hence true for
                // either.
                return points_written_alike(scene, Point3{link.first.x, link.first.y, link.first.z},
                                            Point3{link.second.x, link.second.y, link.second.z}, true);
            }
            // POV-Ray and PolyRay write these ends as plain numbers.
            return points_written_alike(scene, link.start_point, link.end_point, form == LinkForm::vivid_basic);
        }
    }
    return false;
}

}  // namespace

void write_link(SceneWriter& scene, const DotRecord& first, const DotRecord& second, const Place& place) {
    // Exactly coincident centres give a zero length and no direction, so they are caught before
    // anything is computed from them. Centres that differ but print alike are caught further down.
    if (first.x == second.x && first.y == second.y && first.z == second.z) {
        degenerate_link_error(scene.options.input_name, first, second);
    }
    // The initialisers follow the order of Link's members, so a member added before from_origin
    // needs its own entry here. The two empty ones are the cone and the ends, filled in below.
    Link link{first, second, compute_link_span(first, second), radius_order(first.r, second.r), {}, {},
              first.x == 0.0 && first.y == 0.0 && first.z == 0.0};
    const double length = link.geometry.length;
    // The larger radius is passed first: radii 0.2 and 0.5 give a call with 0.5, 0.2. Equal radii
    // skip both calls and leave the cone zeroed.
    if (link.order == RadiusOrder::first_larger) link.cone = compute_tangent_cone(first.r, second.r, length);
    if (link.order == RadiusOrder::second_larger) link.cone = compute_tangent_cone(second.r, first.r, length);
    link.ends = connector_ends(link.order, link.cone, first.r, second.r, length);

    const LinkForm form = link_form(scene.options);
    // Prepares what the chosen form prints, and must run before ends_written_alike, which reads
    // the placed ends and quadric_line. The basic forms compute angles only if place_ends needs
    // them; the others print them and so take them each time.
    switch (form) {
        case LinkForm::basic:
        case LinkForm::vivid_basic: place_ends(scene, link); break;
        case LinkForm::quadric:
            link.quadric_line = link.equal_radii() || written_alike(scene, link.cone.c1, link.cone.c2);
            compute_link_angles(link.geometry);
            break;
        case LinkForm::verbose:
        case LinkForm::vivid_verbose: compute_link_angles(link.geometry); break;
    }
    // Before anything of the link is written.
    if (ends_written_alike(scene, link, form)) {
        degenerate_link_error(scene.options.input_name, first, second, true);
    }

    write_indent(scene, place.depth);
    switch (form) {
        case LinkForm::vivid_verbose: write_vivid_verbose(scene, link, place); break;
        case LinkForm::vivid_basic: write_vivid_basic(scene, link, place); break;
        case LinkForm::quadric: write_quadric(scene, link, place); break;
        case LinkForm::verbose: write_verbose(scene, link, place); break;
        case LinkForm::basic: write_basic(scene, link, place); break;
    }
}

}  // namespace vorn
