/*
 * Writes three numbers at a time into the scene text, bracketed as a vector or bare as a triple.
 * Dot coordinates go out one by one with their axis, so that common-value names can stand in for
 * them; derived numbers take the fixed path.
 */
#include "scene/vectors.h"

namespace vorn {

void emit_point_vector(SceneWriter& scene, double x, double y, double z, bool with_comma) {
    // Without a common-value name among them, the same text as a derived
    // vector's.
    if (!scene.names[0] && !scene.names[1] && !scene.names[2]) {
        emit_fixed_vector(scene, x, y, z, with_comma ? ", " : " ");
        return;
    }
    emit(scene, "< ");
    emit_number(scene, x, Axis::x, SeparatorKind::comma_space);
    emit_number(scene, y, Axis::y, SeparatorKind::comma_space);
    emit_number(scene, z, Axis::z, SeparatorKind::space);
    emit(scene, ">");
    if (with_comma) emit(scene, ",");
    emit(scene, " ");
}

void emit_point_triple(SceneWriter& scene, double x, double y, double z) {
    emit_number(scene, x, Axis::x, SeparatorKind::space);
    emit_number(scene, y, Axis::y, SeparatorKind::space);
    // The last number gets a separator too, whereas emit_triple ends right at its third.
    emit_number(scene, z, Axis::z, SeparatorKind::space);
}

void emit_vector(SceneWriter& scene, double a, double b, double c, Trailer trailer) {
    // Indexed by Trailer's values 0, 1 and 2, so the order here must follow the enum's.
    constexpr std::string_view trailers[] = {"", ", ", " "};
    emit_fixed_vector(scene, a, b, c, trailers[static_cast<int>(trailer)]);
}

void emit_triple(SceneWriter& scene, double a, double b, double c) {
    emit(scene, fixed(a), " ", fixed(b), " ", fixed(c));
}

void end_macro_line(SceneWriter& scene, const Place& place) {
    if (place.join == Join::macro_continued) emit(scene, " \\");
    emit_line(scene);
}

}  // namespace vorn
