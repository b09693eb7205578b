/*
 * Writes the named values that open a scene text, in the wording of the target ray tracer.
 * write_declarations_block picks a branch by target, and each branch writes the shapes its options
 * call for. Two helpers shared between targets add the pre-scalar and the common values, taking
 * their wording from a Words table. Everything goes straight out through emit_line, so the order
 * of calls is the order in the scene. The common flags and last_dot are read as they stand, so
 * they must be final before the call.
 */
#include "scene/declarations_block.h"

#include <string_view>

#include "scene/emit.h"

namespace vorn {
namespace {

// The opening pieces of one target's declarations.
struct Words {
    // In the POV-Ray and PolyRay tables these pieces end in a comment sign: the name is declared
    // as 0, and the number printed behind it is only a note for the user to copy in.
    std::string_view trans_x1, trans_y1, trans_z1;
    std::string_view trans_x2, trans_y2, trans_z2;
    // Indexed 0 to 3 in step with the two arrays in write_common_values. Each piece leaves a
    // bracket open, which that function closes.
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

// The Vivid branch writes no pre-scalars, so its six translation pieces stay empty.
constexpr Words vivid_words{{}, {}, {}, {}, {}, {}, {"#define XX (", "#define YY (", "#define ZZ (", "#define RR ("}};

// Keeps the order in which the user would apply them: to the origin, scale, and back. With x
// running from 2 to 6 the centre is 4, so -4 goes beside transx1 and 4 beside transx2.
void write_pre_scalar_values(RunContext& ctx, const Words& words, const Point3& centre, std::string_view scales_1,
                             std::string_view scales_2, std::string_view scales_3) {
    emit_line(ctx, words.trans_x1, format_number(ctx, -centre.x));
    emit_line(ctx, words.trans_y1, format_number(ctx, -centre.y));
    emit_line(ctx, words.trans_z1, format_number(ctx, -centre.z));
    // The first two scale pieces bring their own line breaks; the third has none because emit_line
    // ends the line.
    emit_line(ctx, scales_1, scales_2, scales_3);
    emit_line(ctx, words.trans_x2, format_number(ctx, centre.x));
    emit_line(ctx, words.trans_y2, format_number(ctx, centre.y));
    emit_line(ctx, words.trans_z2, format_number(ctx, centre.z), "\n");
}

// Names a coordinate only when its common flag still holds and it is not excluded. Dots (1, 5, 0)
// and (3, 5, 0), both of radius 2, give YY, ZZ and RR but no XX.
void write_common_values(RunContext& ctx, const Words& words) {
    if (ctx.exclude_common_all) return;
    const bool qualifies[4] = {
        ctx.common_x && !ctx.exclude_common_x,
        ctx.common_y && !ctx.exclude_common_y,
        ctx.common_z && !ctx.exclude_common_z,
        ctx.common_r && !ctx.exclude_common_r,
    };
    // Without this the heading would stand above an empty list.
    if (!(qualifies[0] || qualifies[1] || qualifies[2] || qualifies[3])) return;
    emit_line(ctx, "// *--[ VORN COMMON-VALUE VARIABLES FOLLOW ]--*\n");
    // A common value is the same in every dot, so the last one can supply it.
    const double values[4] = {ctx.last_dot.x, ctx.last_dot.y, ctx.last_dot.z, ctx.last_dot.r};
    for (int axis = 0; axis < 4; ++axis) {
        if (qualifies[axis]) emit_line(ctx, words.common[axis], format_number(ctx, values[axis]), ")");
    }
}

}  // namespace

void write_declarations_block(RunContext& ctx, const Point3& overall_max, const Point3& overall_min) {
    const Point3 centre{(overall_max.x + overall_min.x) * 0.5, (overall_max.y + overall_min.y) * 0.5,
                        (overall_max.z + overall_min.z) * 0.5};
    switch (ctx.target) {
        case Target::target_povray:
            // The quadric x^2 + y^2 + z^2 = 1, a unit sphere that is scaled and moved wherever Dot
            // is used.
            if (ctx.quadric_spheres) emit_line(ctx, "#declare Dot = quadric { <1,1,1>, <0,0,0>, <0,0,0>, -1 }");
            if (ctx.quadric_cones) {
                // Connector_1 is the cylinder y^2 + z^2 = 1 cut to x from 0 to 1. Connector_2 is a
                // double cone about y, turned to lie along x and left unclipped here.
                emit_line(ctx, "#declare Connector_1 =\n", "   quadric {\n", "      <0,1,1>,\n", "      <0,0,0>,\n",
                          "      <0,0,0>, -1\n", "      clipped_by {\n", "         plane { <1,0,0>, 1 }\n",
                          "         plane { <-1,0,0>, 0 }\n", "      }\n", "   }\n\n", "#declare Connector_2 =\n",
                          "   quadric {\n", "      <1,-1,1>,\n", "      <0,0,0>,\n", "      <0,0,0>, 0\n",
                          "      rotate <0,0,90>\n", "   }\n");
            }
            if (ctx.pre_scalars) {
                emit_line(ctx, "// *--[ VORN PRE-SCALARS FOLLOW ]--*\n");
                emit_line(ctx, "                         // To scale your object prior to applying\n",
                          "                         // a texture, use these values to translate\n",
                          "                         // your object to the origin, and then back\n",
                          "                         // to its original position:\n");
                write_pre_scalar_values(ctx, povray_words, centre, "#declare scalex1 = (1)\n",
                                        "#declare scaley1 = (1)\n", "#declare scalez1 = (1)");
            }
            write_common_values(ctx, povray_words);
            break;
        case Target::target_vivid:
            // DOT is defined through ATHOME, so ATHOME must be written whenever DOT is, and before
            // it.
            if (ctx.sphere_verbose || ctx.sphere_variant1 || ctx.sphere_variant2) {
                emit_line(ctx, "#define ATHOME center (0 0 0)");
            }
            if (ctx.sphere_variant1 || ctx.sphere_variant2) emit_line(ctx, "#define DOT sphere { ATHOME radius 1 }");
            write_common_values(ctx, vivid_words);
            break;
        case Target::target_polyray:
            if (ctx.pre_scalars) {
                emit_line(ctx, "                     // To scale your object prior to applying\n",
                          "                     // a texture, use these values to translate\n",
                          "                     // your object to the origin, and then back\n",
                          "                     // to its original position:");
                write_pre_scalar_values(ctx, polyray_words, centre, "define scalex1 (1)\n", "define scaley1 (1)\n",
                                        "define scalez1 (1)");
            }
            if (ctx.quadric_spheres) emit_line(ctx, "define Dot object { sphere <0,0,0>, 1 }");
            write_common_values(ctx, polyray_words);
            break;
        case Target::target_glb: break;
    }
    // Stands after the switch, so it closes the block whichever options were set, even when
    // nothing was declared.
    emit_line(ctx, "\n// *--[ VORN DATA FOLLOW ]--*\n");
}

}  // namespace vorn
