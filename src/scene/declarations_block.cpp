#include "scene/declarations_block.h"

#include <string_view>

#include "scene/emit.h"

namespace vorn {
namespace {

// The opening pieces of one target's declarations.
struct Words {
    std::string_view trans_x1, trans_y1, trans_z1;
    std::string_view trans_x2, trans_y2, trans_z2;
    std::string_view common[4];  // XX, YY, ZZ, RR
};

constexpr Words povray_words{
    "#declare transx1 = (0)   //    ",
    "#declare transy1 = (0)   //    ",
    "#declare transz1 = (0)   //    ",
    "#declare transx2 = (0)   //    ",
    "#declare transy2 = (0)   //    ",
    "#declare transz2 = (0)   //    ",
    {"#declare XX = (", "#declare YY = (", "#declare ZZ = (", "#declare RR = ("},
};

constexpr Words polyray_words{
    "define transx1 (0)   //    ",
    "define transy1 (0)   //    ",
    "define transz1 (0)   //    ",
    "define transx2 (0)   //    ",
    "define transy2 (0)   //    ",
    "define transz2 (0)   //    ",
    {"define XX (", "define YY (", "define ZZ (", "define RR ("},
};

constexpr Words vivid_words{{}, {}, {}, {}, {}, {}, {"#define XX (", "#define YY (", "#define ZZ (", "#define RR ("}};

void write_pre_scalar_values(SceneWriter& scene, const Words& words, const Point3& centre, std::string_view scales_1,
                             std::string_view scales_2, std::string_view scales_3) {
    emit_line(scene, words.trans_x1, format_number(scene, -centre.x));
    emit_line(scene, words.trans_y1, format_number(scene, -centre.y));
    emit_line(scene, words.trans_z1, format_number(scene, -centre.z));
    emit_line(scene, scales_1, scales_2, scales_3);
    emit_line(scene, words.trans_x2, format_number(scene, centre.x));
    emit_line(scene, words.trans_y2, format_number(scene, centre.y));
    emit_line(scene, words.trans_z2, format_number(scene, centre.z), "\n");
}

void write_common_values(SceneWriter& scene, const Words& words, const SurveyResult& survey) {
    if (!survey.any_common()) return;
    emit_line(scene, "// *--[ VORN COMMON-VALUE VARIABLES FOLLOW ]--*\n");
    const DotRecord& dot = survey.last_dot;
    const double values[4] = {dot.x, dot.y, dot.z, dot.r};
    for (int axis = 0; axis < 4; ++axis) {
        if (survey.common[axis]) emit_line(scene, words.common[axis], format_number(scene, values[axis]), ")");
    }
}

}  // namespace

void write_declarations_block(SceneWriter& scene, const SurveyResult& survey) {
    const Point3& overall_max = survey.overall_max;
    const Point3& overall_min = survey.overall_min;
    const Point3 centre{(overall_max.x + overall_min.x) * 0.5, (overall_max.y + overall_min.y) * 0.5,
                        (overall_max.z + overall_min.z) * 0.5};
    switch (scene.options.target) {
        case Target::target_povray:
            if (scene.options.quadric_spheres)
                emit_line(scene, "#declare Dot = quadric { <1,1,1>, <0,0,0>, <0,0,0>, -1 }");
            if (scene.options.quadric_cones) {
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
                write_pre_scalar_values(scene, povray_words, centre, "#declare scalex1 = (1)\n",
                                        "#declare scaley1 = (1)\n", "#declare scalez1 = (1)");
            }
            write_common_values(scene, povray_words, survey);
            break;
        case Target::target_vivid:
            if (scene.options.sphere_verbose || scene.options.sphere_variant1 || scene.options.sphere_variant2) {
                emit_line(scene, "#define ATHOME center (0 0 0)");
            }
            if (scene.options.sphere_variant1 || scene.options.sphere_variant2)
                emit_line(scene, "#define DOT sphere { ATHOME radius 1 }");
            write_common_values(scene, vivid_words, survey);
            break;
        case Target::target_polyray:
            if (scene.options.pre_scalars) {
                emit_line(scene, "                     // To scale your object prior to applying\n",
                          "                     // a texture, use these values to translate\n",
                          "                     // your object to the origin, and then back\n",
                          "                     // to its original position:");
                write_pre_scalar_values(scene, polyray_words, centre, "define scalex1 (1)\n", "define scaley1 (1)\n",
                                        "define scalez1 (1)");
            }
            if (scene.options.quadric_spheres) emit_line(scene, "define Dot object { sphere <0,0,0>, 1 }");
            write_common_values(scene, polyray_words, survey);
            break;
    }
    emit_line(scene, "\n// *--[ VORN DATA FOLLOW ]--*\n");
}

}  // namespace vorn
