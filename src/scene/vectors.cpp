#include "scene/vectors.h"

namespace vorn {

void emit_point_vector(SceneWriter& scene, double x, double y, double z, bool with_comma) {
    emit(scene, "< ");
    emit_number(scene, x, Axis::axis_x, SeparatorKind::sep_comma_space);
    emit_number(scene, y, Axis::axis_y, SeparatorKind::sep_comma_space);
    emit_number(scene, z, Axis::axis_z, SeparatorKind::sep_space);
    emit(scene, ">");
    if (with_comma) emit(scene, ",");
    emit(scene, " ");
}

void emit_point_triple(SceneWriter& scene, double x, double y, double z) {
    emit_number(scene, x, Axis::axis_x, SeparatorKind::sep_space);
    emit_number(scene, y, Axis::axis_y, SeparatorKind::sep_space);
    emit_number(scene, z, Axis::axis_z, SeparatorKind::sep_space);
}

void emit_vector(SceneWriter& scene, double a, double b, double c, Trailer trailer) {
    emit(scene, "< ", fixed(a), ", ", fixed(b), ", ", fixed(c), " >");
    if (trailer == Trailer::trailer_comma) {
        emit(scene, ", ");
    } else if (trailer == Trailer::trailer_space) {
        emit(scene, " ");
    }
}

void emit_triple(SceneWriter& scene, double a, double b, double c) {
    emit(scene, fixed(a), " ", fixed(b), " ", fixed(c));
}

void end_macro_line(SceneWriter& scene, const Place& place) {
    if (place.join == Join::macro_continued) emit(scene, " \\");
    emit_line(scene);
}

}  // namespace vorn
