/*
 * Writes what stands ahead of the scene's data: the shapes that later text can name, the optional
 * pre-scalar values and the coordinates the survey marked as common. write_declarations_block
 * chooses by target, and the options decide which parts appear. The two value writers share
 * emit_declaration_head, which stops before the value, so they supply the value and its closing
 * bracket themselves. The heading for the data comes last, whichever case ran.
 */
#include "scene/declarations_block.h"

#include <string_view>

#include "base/dialect.h"
#include "scene/emit.h"

namespace vorn {
namespace {

// "<declare><name><assign><value>)" in the target's words; the value is
// written by the caller.
void emit_declaration_head(SceneWriter& scene, const Dialect& words, std::string_view name) {
    emit(scene, words.declare_open, name, words.declare_assign);
}

// The translate-scale-translate values of option sc: the centre, there
// and back, a unit scale between.
void write_pre_scalar_values(SceneWriter& scene, const Dialect& words, const Point3& centre) {
    // The value declared is 0, and the computed number follows it only as a comment. With a centre
    // x of 5, transx1 is declared 0 with -5 beside it and transx2 is declared 0 with 5 beside it,
    // so the declarations as written move nothing.
    constexpr std::string_view there = "0)   //    ";
    const double away[3] = {-centre.x, -centre.y, -centre.z};
    const double back[3] = {centre.x, centre.y, centre.z};
    constexpr std::string_view trans1[3] = {"transx1", "transy1", "transz1"};
    constexpr std::string_view scale1[3] = {"scalex1", "scaley1", "scalez1"};
    constexpr std::string_view trans2[3] = {"transx2", "transy2", "transz2"};
    for (int i = 0; i < 3; ++i) {
        emit_declaration_head(scene, words, trans1[i]);
        emit_line(scene, there, format_number(scene, away[i]));
    }
    for (int i = 0; i < 3; ++i) {
        emit_declaration_head(scene, words, scale1[i]);
        emit_line(scene, "1)");
    }
    for (int i = 0; i < 3; ++i) {
        emit_declaration_head(scene, words, trans2[i]);
        emit_line(scene, there, format_number(scene, back[i]));
    }
    emit_line(scene);
}

void write_common_values(SceneWriter& scene, const Dialect& words, const SurveyResult& survey) {
    if (!survey.any_common()) return;
    emit_line(scene, "// *--[ VORN COMMON-VALUE VARIABLES FOLLOW ]--*\n");
    constexpr std::string_view names[4] = {"XX", "YY", "ZZ", "RR"};
    // The values are read from the last dot alone, which is right only while a set common flag
    // means that every dot has that value. The names, the values and survey.common must keep the
    // same order: x, y, z, radius.
    const DotRecord& dot = survey.last_dot;
    const double values[4] = {dot.x, dot.y, dot.z, dot.r};
    for (int axis = 0; axis < 4; ++axis) {
        if (!survey.common[axis]) continue;
        emit_declaration_head(scene, words, names[axis]);
        emit_line(scene, format_number(scene, values[axis]), ")");
    }
}

}  // namespace

void write_declarations_block(SceneWriter& scene, const SurveyResult& survey) {
    const Point3& overall_max = survey.overall_max;
    const Point3& overall_min = survey.overall_min;
    const Point3 centre{(overall_max.x + overall_min.x) * 0.5, (overall_max.y + overall_min.y) * 0.5,
                        (overall_max.z + overall_min.z) * 0.5};
    const Dialect& words = dialect_of(scene.options.target);
    switch (scene.options.target) {
        case Target::povray:
            // The quadric is x² + y² + z² - 1 = 0, a unit sphere at the origin.
            if (scene.options.quadric_spheres)
                emit_line(scene, "#declare Dot = quadric { <1,1,1>, <0,0,0>, <0,0,0>, -1 }");
            if (scene.options.quadric_cones) {
                // Connector_1 is y² + z² = 1, a cylinder of radius 1 along x; the two planes keep
                // the part from x = 0 to x = 1, since a plane's inside lies against its normal.
                // Connector_2 is x² + z² = y², a double cone along y that the quarter turn about z
                // lays along x. It is not clipped here, so it has no ends of its own.
                emit_line(scene, "#declare Connector_1 =\n", "   quadric {\n", "      <0,1,1>,\n", "      <0,0,0>,\n",
                          "      <0,0,0>, -1\n", "      clipped_by {\n", "         plane { <1,0,0>, 1 }\n",
                          "         plane { <-1,0,0>, 0 }\n", "      }\n", "   }\n\n", "#declare Connector_2 =\n",
                          "   quadric {\n", "      <1,-1,1>,\n", "      <0,0,0>,\n", "      <0,0,0>, 0\n",
                          "      rotate <0,0,90>\n", "   }\n");
            }
            if (scene.options.pre_scalars) {
                emit_line(scene, "// *--[ VORN PRE-SCALARS FOLLOW ]--*\n");
                emit_line(scene, "                         // To scale your object prior to applying\n",
                          "                         // a texture, use these values to translate\n",
                          "                         // your object to the origin, and then back\n",
                          "                         // to its original position:\n");
                write_pre_scalar_values(scene, words, centre);
            }
            write_common_values(scene, words, survey);
            break;
        case Target::vivid:
            // ATHOME has to come before DOT, which is written in terms of it. Both forms that need
            // DOT differ from basic, so they pass this test as well.
            if (scene.options.sphere_form != SphereForm::basic) {
                emit_line(scene, "#define ATHOME center (0 0 0)");
            }
            if (scene.options.sphere_form == SphereForm::polar || scene.options.sphere_form == SphereForm::cylindrical)
                emit_line(scene, "#define DOT sphere { ATHOME radius 1 }");
            write_common_values(scene, words, survey);
            break;
        case Target::polyray:
            if (scene.options.pre_scalars) {
                emit_line(scene, "                     // To scale your object prior to applying\n",
                          "                     // a texture, use these values to translate\n",
                          "                     // your object to the origin, and then back\n",
                          "                     // to its original position:");
                write_pre_scalar_values(scene, words, centre);
            }
            // The same unit sphere at the origin as the POV-Ray Dot, here as a plain sphere and
            // not a quadric.
            if (scene.options.quadric_spheres) emit_line(scene, "define Dot object { sphere <0,0,0>, 1 }");
            write_common_values(scene, words, survey);
            break;
        case Target::glb: break;
    }
    emit_line(scene, "\n// *--[ VORN DATA FOLLOW ]--*\n");
}

}  // namespace vorn
