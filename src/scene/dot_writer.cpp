#include "scene/dot_writer.h"

#include "scene/emit.h"
#include "scene/link_geometry.h"
#include "scene/pre_transforms.h"
#include "scene/vectors.h"

namespace vorn {

namespace {

constexpr auto sep_space = SeparatorKind::sep_space;
constexpr auto sep_comma_space = SeparatorKind::sep_comma_space;
constexpr auto radius = Axis::axis_r;

void choose_sphere_form(RunContext& ctx) {
    if (ctx.sphere_form != SphereForm::sphere_form_unset) return;
    ctx.sphere_form = SphereForm::sphere_form_basic;
    if (ctx.sphere_verbose) {
        ctx.sphere_form = SphereForm::sphere_form_verbose;
    } else if (ctx.sphere_variant1) {
        ctx.sphere_form = SphereForm::sphere_form_polar;
    } else if (ctx.sphere_variant2) {
        ctx.sphere_form = SphereForm::sphere_form_cylindrical;
    }
}

// Texture of a basic sphere: left to the enclosing group when spheres are
// grouped by kind.
bool texture_t1(const RunContext& ctx) {
    return ctx.sphere_texture_named && !ctx.spheres_only && !ctx.group_by_type;
}

// Texture of a placed unit sphere (POV-Ray, PolyRay).
bool texture_t2(const RunContext& ctx) {
    return ctx.sphere_texture_named && (!ctx.multi_unions || !ctx.spheres_only);
}

bool at_origin(const DotRecord& dot) { return dot.x == 0.0 && dot.y == 0.0 && dot.z == 0.0; }

// Where a placed unit sphere goes, seen from the origin: L, H, E and A.
LinkGeometry placement(const DotRecord& dot) { return compute_link_geometry(DotRecord{}, dot); }

// The moves that put a unit sphere in place; the same text for POV-Ray
// and PolyRay.
void emit_placement(RunContext& ctx, const DotRecord& dot) {
    if (ctx.sphere_form == SphereForm::sphere_form_verbose) {
        if (!at_origin(dot)) {
            emit(ctx, "translate ");
            emit_point_vector(ctx, dot.x, dot.y, dot.z, false);
        }
        return;
    }
    const LinkGeometry g = placement(dot);
    if (ctx.sphere_form == SphereForm::sphere_form_polar) {
        if (g.length != 0.0) {
            emit(ctx, "translate ");
            emit_vector(ctx, g.length, 0.0, 0.0, Trailer::trailer_space);
        }
        if (g.elevation() != 0.0) {
            emit(ctx, "rotate ");
            emit_vector(ctx, 0.0, 0.0, g.elevation(), Trailer::trailer_space);
        }
    } else {
        if (g.horizontal() != 0.0) {
            emit(ctx, "translate ");
            emit_vector(ctx, g.horizontal(), 0.0, 0.0, Trailer::trailer_space);
        }
        if (dot.y != 0.0) emit(ctx, "translate < 0.0, ", fixed(dot.y), ", 0.0 > ");
    }
    if (g.azimuth() != 0.0) {
        emit(ctx, "rotate ");
        emit_vector(ctx, 0.0, g.azimuth(), 0.0, Trailer::trailer_space);
    }
}

void write_povray(RunContext& ctx, const DotRecord& dot) {
    if (ctx.sphere_form != SphereForm::sphere_form_basic) {
        emit_pov_sphere_head(ctx, dot);
        if (texture_t2(ctx)) emit_sphere_texture_block(ctx);
        emit_placement(ctx, dot);
    } else {
        if (ctx.quadric_spheres) {
            emit(ctx, "object { Dot scale ");
            emit_number(ctx, dot.r, radius, sep_space);
            emit(ctx, "translate ");
            emit_point_vector(ctx, dot.x, dot.y, dot.z, false);
        } else {
            emit(ctx, "sphere { ");
            emit_point_vector(ctx, dot.x, dot.y, dot.z, true);
            emit_number(ctx, dot.r, radius, sep_space);
        }
        write_pre_transforms(ctx);
        if (texture_t1(ctx)) emit_sphere_texture_block(ctx);
    }
    emit_line(ctx, "}");
}

void write_polyray(RunContext& ctx, const DotRecord& dot) {
    if (ctx.sphere_form != SphereForm::sphere_form_basic) {
        emit_polyray_sphere_head(ctx, dot);
        if (texture_t2(ctx)) emit_sphere_texture_name(ctx);
        emit_placement(ctx, dot);
    } else {
        emit(ctx, "object { ");
        if (ctx.quadric_spheres) {
            emit(ctx, "Dot scale < ");
            emit_number(ctx, dot.r, radius, sep_comma_space);
            emit_number(ctx, dot.r, radius, sep_comma_space);
            emit_number(ctx, dot.r, radius, sep_space);
            emit(ctx, "> translate ");
            emit_point_vector(ctx, dot.x, dot.y, dot.z, false);
        } else {
            emit(ctx, "sphere ");
            emit_point_vector(ctx, dot.x, dot.y, dot.z, true);
            emit_number(ctx, dot.r, radius, sep_space);
        }
        write_pre_transforms(ctx);
        if (texture_t1(ctx)) emit_sphere_texture_name(ctx);
    }
    // Another term of the same PolyRay sum follows.
    emit_line(ctx, ctx.join_next ? " } +" : " }");
}

void write_vivid(RunContext& ctx, const DotRecord& dot, int depth) {
    // T3: a Vivid sphere in a placed form always carries its texture.
    const bool textured = ctx.sphere_texture_named;
    switch (ctx.sphere_form) {
        case SphereForm::sphere_form_verbose: {
            const bool placed = !at_origin(dot);
            if (placed) {
                emit(ctx, "transform { translate ");
                emit_point_triple(ctx, dot.x, dot.y, dot.z);
                emit(ctx, " } ");
            }
            if (textured) emit_sphere_texture_name(ctx);
            emit(ctx, "sphere { ATHOME radius ");
            emit_number(ctx, dot.r, radius, sep_space);
            emit(ctx, "} ");
            if (placed) emit(ctx, "transform_pop");
            break;
        }
        case SphereForm::sphere_form_polar: {
            const LinkGeometry g = placement(dot);
            emit(ctx, "transform { scale ");
            emit_number(ctx, dot.r, radius, sep_space);
            if (g.length != 0.0) {
                emit(ctx, "translate ");
                emit_triple(ctx, g.length, 0.0, 0.0);
            }
            if (g.elevation() != 0.0) {
                emit(ctx, " rotate ");
                emit_triple(ctx, 0.0, 0.0, g.elevation());
            }
            if (g.azimuth() != 0.0) {
                emit(ctx, " rotate ");
                emit_triple(ctx, 0.0, g.azimuth(), 0.0);
            }
            emit(ctx, " } ");
            if (textured) emit_sphere_texture_name(ctx);
            emit(ctx, "DOT transform_pop ");
            break;
        }
        case SphereForm::sphere_form_cylindrical: {
            const LinkGeometry g = placement(dot);
            emit(ctx, "transform { scale ");
            emit_number(ctx, dot.r, radius, sep_space);
            if (g.horizontal() != 0.0) {
                emit(ctx, "translate ");
                emit_triple(ctx, g.horizontal(), 0.0, 0.0);
            }
            if (dot.y != 0.0) emit(ctx, " translate 0 ", fixed(dot.y), " 0 ");
            if (g.azimuth() != 0.0) emit(ctx, " rotate 0 ", fixed(g.azimuth()), " 0 ");
            emit(ctx, "} ");
            if (textured) emit_sphere_texture_name(ctx);
            emit(ctx, "DOT ");
            if (ctx.object_named) write_indent(ctx, depth);
            emit(ctx, "transform_pop ");
            break;
        }
        default:
            if (texture_t1(ctx)) {
                emit_sphere_texture_name(ctx);
                write_indent(ctx, depth);
            }
            emit(ctx, "sphere { center ");
            emit_point_triple(ctx, dot.x, dot.y, dot.z);
            emit(ctx, " radius ");
            emit_number(ctx, dot.r, radius, sep_space);
            emit(ctx, "}");
            break;
    }
    end_macro_line(ctx);
}

}  // namespace

void emit_pov_sphere_head(RunContext& ctx, const DotRecord& dot) {
    emit(ctx, ctx.quadric_spheres ? "object { Dot " : "sphere { <0,0,0>, 1 ");
    emit(ctx, "scale ");
    emit_number(ctx, dot.r, radius, sep_space);
    write_pre_transforms(ctx);
}

void emit_polyray_sphere_head(RunContext& ctx, const DotRecord& dot) {
    emit(ctx, "object { ");
    emit(ctx, ctx.quadric_spheres ? "Dot " : "sphere <0,0,0>, 1 ");
    emit(ctx, "scale < ");
    emit_number(ctx, dot.r, radius, sep_comma_space);
    emit_number(ctx, dot.r, radius, sep_comma_space);
    emit_number(ctx, dot.r, radius, sep_space);
    emit(ctx, "> ");
    write_pre_transforms(ctx);
}

void emit_sphere_texture_block(RunContext& ctx) {
    emit(ctx, "texture { ", ctx.sphere_texture_name, " } ");
}

void emit_sphere_texture_name(RunContext& ctx) { emit(ctx, ctx.sphere_texture_name, " "); }

void write_dot(RunContext& ctx, const DotRecord& dot, int depth) {
    choose_sphere_form(ctx);
    write_indent(ctx, depth);
    switch (ctx.target) {
        case Target::target_vivid: write_vivid(ctx, dot, depth); break;
        case Target::target_polyray: write_polyray(ctx, dot); break;
        case Target::target_povray: write_povray(ctx, dot); break;
        case Target::target_glb: break;
    }
    tick_progress(ctx);
    if (ctx.target == Target::target_vivid) tick_progress(ctx);
    ctx.dots_written += 1;
    show_dot_count(ctx);
}

}  // namespace vorn
