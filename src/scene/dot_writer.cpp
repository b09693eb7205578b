#include "scene/dot_writer.h"

#include "base/dialect.h"
#include "geometry/link_geometry.h"
#include "scene/emit.h"
#include "scene/pre_transforms.h"
#include "scene/vectors.h"

namespace vorn {

namespace {

constexpr auto sep_space = SeparatorKind::sep_space;
constexpr auto sep_comma_space = SeparatorKind::sep_comma_space;
constexpr auto radius = Axis::axis_r;

bool at_origin(const DotRecord& dot) { return dot.x == 0.0 && dot.y == 0.0 && dot.z == 0.0; }

// Where a placed unit sphere goes, seen from the origin: L, H, E and A.
LinkGeometry placement(const DotRecord& dot) { return compute_link_geometry(DotRecord{}, dot); }

// The moves that put a unit sphere in place; the same text for POV-Ray
// and PolyRay.
void emit_placement(SceneWriter& scene, const DotRecord& dot) {
    if (scene.options.sphere_form == SphereForm::sphere_form_verbose) {
        if (!at_origin(dot)) {
            emit(scene, "translate ");
            emit_point_vector(scene, dot.x, dot.y, dot.z, false);
        }
        return;
    }
    const LinkGeometry g = placement(dot);
    if (scene.options.sphere_form == SphereForm::sphere_form_polar) {
        if (g.length != 0.0) {
            emit(scene, "translate ");
            emit_vector(scene, g.length, 0.0, 0.0, Trailer::trailer_space);
        }
        if (g.elevation() != 0.0) {
            emit(scene, "rotate ");
            emit_vector(scene, 0.0, 0.0, g.elevation(), Trailer::trailer_space);
        }
    } else {
        if (g.horizontal() != 0.0) {
            emit(scene, "translate ");
            emit_vector(scene, g.horizontal(), 0.0, 0.0, Trailer::trailer_space);
        }
        if (dot.y != 0.0) emit(scene, "translate < 0.0, ", fixed(dot.y), ", 0.0 > ");
    }
    if (g.azimuth() != 0.0) {
        emit(scene, "rotate ");
        emit_vector(scene, 0.0, g.azimuth(), 0.0, Trailer::trailer_space);
    }
}

void write_povray(SceneWriter& scene, const DotRecord& dot, const Place& place) {
    if (scene.options.sphere_form != SphereForm::sphere_form_basic) {
        emit_pov_sphere_head(scene, dot, place);
        if (place.texture) emit_sphere_texture_block(scene);
        emit_placement(scene, dot);
    } else {
        if (scene.options.quadric_spheres) {
            emit(scene, "object { Dot scale ");
            emit_number(scene, dot.r, radius, sep_space);
            emit(scene, "translate ");
            emit_point_vector(scene, dot.x, dot.y, dot.z, false);
        } else {
            emit(scene, "sphere { ");
            emit_point_vector(scene, dot.x, dot.y, dot.z, true);
            emit_number(scene, dot.r, radius, sep_space);
        }
        write_pre_transforms(scene, place);
        if (place.texture) emit_sphere_texture_block(scene);
    }
    emit_line(scene, "}");
}

void write_polyray(SceneWriter& scene, const DotRecord& dot, const Place& place) {
    if (scene.options.sphere_form != SphereForm::sphere_form_basic) {
        emit_polyray_sphere_head(scene, dot, place);
        if (place.texture) emit_sphere_texture_name(scene);
        emit_placement(scene, dot);
    } else {
        emit(scene, "object { ");
        if (scene.options.quadric_spheres) {
            emit(scene, "Dot scale < ");
            emit_number(scene, dot.r, radius, sep_comma_space);
            emit_number(scene, dot.r, radius, sep_comma_space);
            emit_number(scene, dot.r, radius, sep_space);
            emit(scene, "> translate ");
            emit_point_vector(scene, dot.x, dot.y, dot.z, false);
        } else {
            emit(scene, "sphere ");
            emit_point_vector(scene, dot.x, dot.y, dot.z, true);
            emit_number(scene, dot.r, radius, sep_space);
        }
        write_pre_transforms(scene, place);
        if (place.texture) emit_sphere_texture_name(scene);
    }
    // Another term of the same PolyRay sum follows.
    emit(scene, " }");
    if (place.join == Join::sum_plus) emit(scene, dialect_of(scene.options.target).sum_joiner);
    emit_line(scene);
}

void write_vivid(SceneWriter& scene, const DotRecord& dot, const Place& place) {
    const bool textured = place.texture;
    switch (scene.options.sphere_form) {
        case SphereForm::sphere_form_verbose: {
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
        case SphereForm::sphere_form_polar: {
            const LinkGeometry g = placement(dot);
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
        case SphereForm::sphere_form_cylindrical: {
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
            if (scene.options.object_named) write_indent(scene, place.depth);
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
    end_macro_line(scene, place);
}

}  // namespace

void emit_pov_sphere_head(SceneWriter& scene, const DotRecord& dot, const Place& place) {
    emit(scene, scene.options.quadric_spheres ? "object { Dot " : "sphere { <0,0,0>, 1 ");
    emit(scene, "scale ");
    emit_number(scene, dot.r, radius, sep_space);
    write_pre_transforms(scene, place);
}

void emit_polyray_sphere_head(SceneWriter& scene, const DotRecord& dot, const Place& place) {
    emit(scene, "object { ");
    emit(scene, scene.options.quadric_spheres ? "Dot " : "sphere <0,0,0>, 1 ");
    emit(scene, "scale < ");
    emit_number(scene, dot.r, radius, sep_comma_space);
    emit_number(scene, dot.r, radius, sep_comma_space);
    emit_number(scene, dot.r, radius, sep_space);
    emit(scene, "> ");
    write_pre_transforms(scene, place);
}

void emit_sphere_texture_block(SceneWriter& scene) {
    emit(scene, "texture { ", scene.options.sphere_texture_name, " } ");
}

void emit_sphere_texture_name(SceneWriter& scene) { emit(scene, scene.options.sphere_texture_name, " "); }

void write_dot(SceneWriter& scene, const DotRecord& dot, const Place& place) {
    write_indent(scene, place.depth);
    switch (scene.options.target) {
        case Target::target_vivid: write_vivid(scene, dot, place); break;
        case Target::target_polyray: write_polyray(scene, dot, place); break;
        case Target::target_povray: write_povray(scene, dot, place); break;
        case Target::target_glb: break;  // not scene text: never here
    }
}

}  // namespace vorn
