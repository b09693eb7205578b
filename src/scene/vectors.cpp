#include "scene/vectors.h"

namespace vorn {

void emit_point_vector(RunContext& ctx, double x, double y, double z, bool with_comma) {
    emit(ctx, "< ");
    emit_number(ctx, x, Axis::axis_x, SeparatorKind::sep_comma_space);
    emit_number(ctx, y, Axis::axis_y, SeparatorKind::sep_comma_space);
    emit_number(ctx, z, Axis::axis_z, SeparatorKind::sep_space);
    emit(ctx, ">");
    if (with_comma) emit(ctx, ",");
    emit(ctx, " ");
}

void emit_point_triple(RunContext& ctx, double x, double y, double z) {
    emit_number(ctx, x, Axis::axis_x, SeparatorKind::sep_space);
    emit_number(ctx, y, Axis::axis_y, SeparatorKind::sep_space);
    emit_number(ctx, z, Axis::axis_z, SeparatorKind::sep_space);
}

void emit_vector(RunContext& ctx, double a, double b, double c, Trailer trailer) {
    emit(ctx, "< ", fixed(a), ", ", fixed(b), ", ", fixed(c), " >");
    if (trailer == Trailer::trailer_comma) {
        emit(ctx, ", ");
    } else if (trailer == Trailer::trailer_space) {
        emit(ctx, " ");
    }
}

void emit_triple(RunContext& ctx, double a, double b, double c) {
    emit(ctx, fixed(a), " ", fixed(b), " ", fixed(c));
}

void end_macro_line(RunContext& ctx, const Place& place) {
    if (place.join == Join::macro_continued) emit(ctx, " \\");
    emit_line(ctx);
}

}  // namespace vorn
