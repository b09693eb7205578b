/*
 * Writes one sphere as scene text. write_dot indents and then picks by the target's dialect:
 * braced objects for POV-Ray and PolyRay, macro lines for Vivid. In both, sphere_form decides how
 * the position is expressed: as a centre, as a single translate, or as a slide along x followed by
 * a raise or turns taken from the link geometry between the origin and the dot. The order of the
 * emitted pieces matters, because the moves apply in turn.
 */
#include "scene/dot_writer.h"

#include "base/dialect.h"
#include "geometry/link_geometry.h"
#include "scene/emit.h"
#include "scene/pre_transforms.h"
#include "scene/vectors.h"

namespace vorn {

namespace {

constexpr auto sep_space = SeparatorKind::space;
constexpr auto sep_comma_space = SeparatorKind::comma_space;
constexpr auto radius = Axis::r;

// Exact comparison: -0.0 counts as zero, but a tiny coordinate that would print as 0 still gets
// its translate.
bool at_origin(const DotRecord& dot) { return dot.x == 0.0 && dot.y == 0.0 && dot.z == 0.0; }

// Where a placed unit sphere goes, seen from the origin: L, H, E and A.
LinkGeometry placement(const DotRecord& dot) { return compute_link_geometry(DotRecord{}, dot); }

// The moves that put a unit sphere in place; the same text for POV-Ray
// and PolyRay.
void emit_placement(SceneWriter& scene, const DotRecord& dot) {
    // The verbose form needs only the coordinates, so it leaves before any length or angle is
    // computed.
    if (scene.options.sphere_form == SphereForm::verbose) {
        if (!at_origin(dot)) {
            emit(scene, "translate ");
            emit_point_vector(scene, dot.x, dot.y, dot.z, false);
        }
        return;
    }
    const LinkGeometry g = placement(dot);
    // Polar slides the sphere out by its full distance and then tilts it about z; cylindrical
    // slides it by the horizontal distance and raises it. For a dot at (3, 4, 0) that is a slide
    // of 5 and a tilt, or a slide of 3 and a raise of 4.
    if (scene.options.sphere_form == SphereForm::polar) {
        if (g.length != 0.0) {
            emit(scene, "translate ");
            emit_vector(scene, g.length, 0.0, 0.0, Trailer::space);
        }
        if (g.elevation() != 0.0) {
            emit(scene, "rotate ");
            emit_vector(scene, 0.0, 0.0, g.elevation(), Trailer::space);
        }
    } else {
        if (g.horizontal() != 0.0) {
            emit(scene, "translate ");
            emit_vector(scene, g.horizontal(), 0.0, 0.0, Trailer::space);
        }
        // The height goes through fixed, not emit_number, so it prints as a number even when all
        // dots share one y.
        if (dot.y != 0.0) emit(scene, "translate < 0.0, ", fixed(dot.y), ", 0.0 > ");
    }
    // Shared by the polar and cylindrical forms, and last in both: until here the sphere lies in
    // the xy plane, and a turn about y keeps its height. Turned before the tilt about z, it would
    // end up elsewhere.
    if (g.azimuth() != 0.0) {
        emit(scene, "rotate ");
        emit_vector(scene, 0.0, g.azimuth(), 0.0, Trailer::space);
    }
}

// "r " or "< r, r, r > ": a unit sphere, or the quadric Dot, scaled to the
// radius.
void emit_scale(SceneWriter& scene, const Dialect& words, const DotRecord& dot) {
    // A radius of 0.5 gives "0.5 " or "< 0.5, 0.5, 0.5 > "; when every dot shares the radius, RR
    // replaces each number.
    if (!words.scale_per_axis) {
        emit_number(scene, dot.r, radius, sep_space);
        return;
    }
    emit(scene, "< ");
    emit_number(scene, dot.r, radius, sep_comma_space);
    emit_number(scene, dot.r, radius, sep_comma_space);
    emit_number(scene, dot.r, radius, sep_space);
    emit(scene, "> ");
}

// The texture name must be set whenever place.texture is true, since it is dereferenced here.
void emit_texture(SceneWriter& scene, const Dialect& words) {
    emit(scene, words.primitive_texture_open, *scene.options.sphere_texture_name, words.primitive_texture_close);
}

// POV-Ray's and PolyRay's sphere: the same parts in each one's words.
void write_braced(SceneWriter& scene, const DotRecord& dot, const Place& place) {
    const Dialect& words = dialect_of(scene.options.target);
    const bool quadric = scene.options.quadric_spheres;
    if (scene.options.sphere_form != SphereForm::basic) {
        // The scale has to come before the placement: applied afterwards, it would multiply the
        // distance from the origin as well as the size. The texture also precedes the placement,
        // so in POV-Ray the later moves carry it along with the sphere.
        emit(scene, quadric ? std::string_view("object { Dot ") : words.placed_sphere_open, "scale ");
        emit_scale(scene, words, dot);
        write_pre_transforms(scene, place);
        if (place.texture) emit_texture(scene, words);
        emit_placement(scene, dot);
    } else {
        // A plain sphere takes its centre and radius directly. Dot is a ready-made object, so it
        // is scaled at the origin first and translated afterwards.
        if (quadric) {
            emit(scene, "object { Dot scale ");
            emit_scale(scene, words, dot);
            emit(scene, "translate ");
            emit_point_vector(scene, dot.x, dot.y, dot.z, false);
        } else {
            emit(scene, words.sphere_open);
            emit_point_vector(scene, dot.x, dot.y, dot.z, true);
            emit_number(scene, dot.r, radius, sep_space);
        }
        write_pre_transforms(scene, place);
        if (place.texture) emit_texture(scene, words);
    }
    emit(scene, words.sphere_close);
    // Another member of the same PolyRay sum follows.
    if (place.join == Join::sum_plus) emit(scene, words.sum_joiner);
    emit_line(scene);
}

void emit_sphere_texture_name(SceneWriter& scene) { emit(scene, *scene.options.sphere_texture_name, " "); }

// Vivid's sphere is a line of a macro: its moves are transform blocks
// around the sphere, in a structure of its own.
void write_vivid(SceneWriter& scene, const DotRecord& dot, const Place& place) {
    const bool textured = place.texture;
    switch (scene.options.sphere_form) {
        case SphereForm::verbose: {
            // Kept for the end of the case, so that transform_pop is written exactly when a
            // transform was opened.
            const bool placed = !at_origin(dot);
            if (placed) {
                emit(scene, "transform { translate ");
                emit_point_triple(scene, dot.x, dot.y, dot.z);
                emit(scene, " } ");
            }
            if (textured) emit_sphere_texture_name(scene);
            emit(scene, "sphere { ATHOME radius ");
            emit_number(scene, dot.r, radius, sep_space);
            emit(scene, "} ");
            if (placed) emit(scene, "transform_pop");
            break;
        }
        case SphereForm::polar: {
            const LinkGeometry g = placement(dot);
            // The block is opened even for a dot at the origin, because it carries the radius as a
            // scale; the pop below therefore needs no condition.
            emit(scene, "transform { scale ");
            emit_number(scene, dot.r, radius, sep_space);
            if (g.length != 0.0) {
                emit(scene, "translate ");
                emit_triple(scene, g.length, 0.0, 0.0);
            }
            if (g.elevation() != 0.0) {
                emit(scene, " rotate ");
                emit_triple(scene, 0.0, 0.0, g.elevation());
            }
            if (g.azimuth() != 0.0) {
                emit(scene, " rotate ");
                emit_triple(scene, 0.0, g.azimuth(), 0.0);
            }
            emit(scene, " } ");
            if (textured) emit_sphere_texture_name(scene);
            emit(scene, "DOT transform_pop ");
            break;
        }
        case SphereForm::cylindrical: {
            const LinkGeometry g = placement(dot);
            emit(scene, "transform { scale ");
            emit_number(scene, dot.r, radius, sep_space);
            if (g.horizontal() != 0.0) {
                emit(scene, "translate ");
                emit_triple(scene, g.horizontal(), 0.0, 0.0);
            }
            if (dot.y != 0.0) emit(scene, " translate 0 ", fixed(dot.y), " 0 ");
            if (g.azimuth() != 0.0) emit(scene, " rotate 0 ", fixed(g.azimuth()), " 0 ");
            emit(scene, "} ");
            if (textured) emit_sphere_texture_name(scene);
            emit(scene, "DOT ");
            if (scene.options.object_name.has_value()) write_indent(scene, place.depth);
            emit(scene, "transform_pop ");
            break;
        }
        default:
            if (place.texture) {
                emit_sphere_texture_name(scene);
                write_indent(scene, place.depth);
            }
            emit(scene, "sphere { center ");
            emit_point_triple(scene, dot.x, dot.y, dot.z);
            emit(scene, " radius ");
            emit_number(scene, dot.r, radius, sep_space);
            emit(scene, "}");
            break;
    }
    // Reached by all forms, so a case must leave the switch with break, not return, or its line
    // stays unfinished.
    end_macro_line(scene, place);
}

}  // namespace

void write_dot(SceneWriter& scene, const DotRecord& dot, const Place& place) {
    write_indent(scene, place.depth);
    if (dialect_of(scene.options.target).macro_lines) {
        write_vivid(scene, dot, place);
    } else {
        write_braced(scene, dot, place);
    }
}

}  // namespace vorn
