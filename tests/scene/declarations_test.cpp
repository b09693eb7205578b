/*
 * Checks the declarations written ahead of the scene data: quadric shapes, pre-scalar values,
 * Vivid sphere macros and names for common coordinates, closed by the data marker. The tests go
 * through declarations_of, which builds a fresh context, lets a setup function change the options
 * and survey, and returns the whole text. Order matters as much as wording, since the expected
 * strings join the sections in sequence. A declaration takes the form #declare, #define or define
 * according to the target.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "layouts/run_context.h"
#include "scene/declarations_block.h"

namespace vorn {
namespace {

// It opens with a newline of its own, so a blank line parts it from preceding declarations, and a
// scene with none starts with an empty line.
const std::string data_marker = "\n// *--[ VORN DATA FOLLOW ]--*\n\n";
const std::string common_marker = "// *--[ VORN COMMON-VALUE VARIABLES FOLLOW ]--*\n\n";

// No coordinate common unless the setup says so.
std::string declarations_of(const std::function<void(Options&, RunContext&)>& setup, Point3 max = {3, 4, 5},
                            Point3 min = {-1, -2, -3}) {
    Options opts;
    RunContext ctx{opts};
    std::string out;
    ctx.scene.file.attach_string(out);
    setup(opts, ctx);
    // The extents are stored after setup has run, so a setup can't choose them; a test passes max
    // and min as arguments instead, max first. The defaults put the centre at 1, 1, 1, for
    // instance (3 + -1) / 2 in x.
    ctx.survey.overall_max = max;
    ctx.survey.overall_min = min;
    write_declarations_block(ctx.scene, ctx.survey);
    ctx.scene.file.flush();
    return out;
}

TEST(DeclarationsBlock, NothingToDeclareLeavesOnlyTheDataMarker) {
    for (Target t : {Target::povray, Target::vivid, Target::polyray}) {
        EXPECT_EQ(declarations_of([t](Options& o, RunContext&) { o.target = t; }), data_marker);
    }
}

// The trailing comments hold the centre of the extents: negated for the move to the origin, plain
// for the move back. The x flag alone is set, so last_dot supplies 1.5 to XX while its 7, 8 and
// 0.5 stay undeclared.
TEST(DeclarationsBlock, PovrayPreScalarsAndCommonXLineByLine) {
    const std::string out = declarations_of([](Options& o, RunContext& c) {
        o.pre_scalars = true;
        c.survey.common[0] = true;
        c.survey.last_dot = {1.5, 7, 8, 0.5};
    });
    const std::string indent(25, ' ');
    EXPECT_EQ(out,
              "// *--[ VORN PRE-SCALARS FOLLOW ]--*\n"
              "\n" +
                  indent + "// To scale your object prior to applying\n" + indent +
                  "// a texture, use these values to translate\n" + indent +
                  "// your object to the origin, and then back\n" + indent +
                  "// to its original position:\n"
                  "\n"
                  "#declare transx1 = (0)   //    -1\n"
                  "#declare transy1 = (0)   //    -1\n"
                  "#declare transz1 = (0)   //    -1\n"
                  "#declare scalex1 = (1)\n"
                  "#declare scaley1 = (1)\n"
                  "#declare scalez1 = (1)\n"
                  "#declare transx2 = (0)   //    1\n"
                  "#declare transy2 = (0)   //    1\n"
                  "#declare transz2 = (0)   //    1\n"
                  "\n" +
                  common_marker + "#declare XX = (1.5)\n" + data_marker);
}

TEST(DeclarationsBlock, PovrayQuadricShapesComeFirst) {
    const std::string out = declarations_of([](Options& o, RunContext&) {
        o.quadric_spheres = true;
        o.quadric_cones = true;
        o.pre_scalars = true;
    });
    // Dot is the surface x*x + y*y + z*z = 1. Connector_1 is a cylinder of radius 1 round the x
    // axis, cut by its two planes to x from 0 to 1. Connector_2 is a cone round the y axis that
    // the rotation lays along x.
    const std::string shapes =
        "#declare Dot = quadric { <1,1,1>, <0,0,0>, <0,0,0>, -1 }\n"
        "#declare Connector_1 =\n"
        "   quadric {\n"
        "      <0,1,1>,\n"
        "      <0,0,0>,\n"
        "      <0,0,0>, -1\n"
        "      clipped_by {\n"
        "         plane { <1,0,0>, 1 }\n"
        "         plane { <-1,0,0>, 0 }\n"
        "      }\n"
        "   }\n"
        "\n"
        "#declare Connector_2 =\n"
        "   quadric {\n"
        "      <1,-1,1>,\n"
        "      <0,0,0>,\n"
        "      <0,0,0>, 0\n"
        "      rotate <0,0,90>\n"
        "   }\n"
        "\n"
        "// *--[ VORN PRE-SCALARS FOLLOW ]--*\n";
    EXPECT_EQ(out.substr(0, shapes.size()), shapes);
}

// PolyRay differs from POV-Ray in order and layout: the pre-scalars come before Dot, without a
// marker line of their own, and the advice is indented by 21 spaces instead of 25.
TEST(DeclarationsBlock, PolyrayPreScalarsThenDot) {
    const std::string out = declarations_of(
        [](Options& o, RunContext&) {
            o.target = Target::polyray;
            o.pre_scalars = true;
            o.quadric_spheres = true;
        },
        {1, 1, 1}, {-1, -1, -1});  // centred on the origin: no negative zero
    const std::string indent(21, ' ');
    EXPECT_EQ(out, indent + "// To scale your object prior to applying\n" + indent +
                       "// a texture, use these values to translate\n" + indent +
                       "// your object to the origin, and then back\n" + indent +
                       "// to its original position:\n"
                       "define transx1 (0)   //    0\n"
                       "define transy1 (0)   //    0\n"
                       "define transz1 (0)   //    0\n"
                       "define scalex1 (1)\n"
                       "define scaley1 (1)\n"
                       "define scalez1 (1)\n"
                       "define transx2 (0)   //    0\n"
                       "define transy2 (0)   //    0\n"
                       "define transz2 (0)   //    0\n"
                       "\n"
                       "define Dot object { sphere <0,0,0>, 1 }\n" +
                       data_marker);
}

// DOT refers to ATHOME, which is defined ahead of it. The verbose form gets ATHOME alone because
// it writes its own radius, while the polar and cylindrical forms scale the unit sphere DOT.
TEST(DeclarationsBlock, VividSphereMacros) {
    const std::string athome = "#define ATHOME center (0 0 0)\n";
    const std::string dot = "#define DOT sphere { ATHOME radius 1 }\n";
    auto vivid = [](std::function<void(Options&, RunContext&)> more) {
        return declarations_of([more](Options& o, RunContext& c) {
            o.target = Target::vivid;
            more(o, c);
        });
    };
    EXPECT_EQ(vivid([](Options& o, RunContext&) { o.sphere_form = SphereForm::verbose; }), athome + data_marker);
    EXPECT_EQ(vivid([](Options& o, RunContext&) { o.sphere_form = SphereForm::polar; }), athome + dot + data_marker);
    EXPECT_EQ(vivid([](Options& o, RunContext&) { o.sphere_form = SphereForm::cylindrical; }),
              athome + dot + data_marker);
}

struct CommonCase {
    const char* name;
    std::function<void(Options&, RunContext&)> setup;
    std::string expected;
};

TEST(DeclarationsBlock, CommonValues) {
    auto all_common = [](Options&, RunContext& c) {
        // The flags run in the order x, y, z, r and match the names XX, YY, ZZ, RR. The values
        // come from last_dot, since a coordinate shared by the dots can be read from any of them.
        c.survey.common[0] = c.survey.common[1] = c.survey.common[2] = c.survey.common[3] = true;
        c.survey.last_dot = {1.5, -2, 0, 0.25};
    };
    const CommonCase cases[] = {
        {"all common, povray", all_common,
         common_marker + "#declare XX = (1.5)\n#declare YY = (-2)\n#declare ZZ = (0)\n#declare RR = (0.25)\n" +
             data_marker},
        {"vivid words",
         [&](Options& o, RunContext& c) {
             all_common(o, c);
             o.target = Target::vivid;
             // Clearing flags after all_common has set them leaves a gap, which shows that a value
             // not common is skipped without disturbing the others.
             c.survey.common[1] = c.survey.common[2] = false;
         },
         common_marker + "#define XX (1.5)\n#define RR (0.25)\n" + data_marker},
        {"polyray words",
         [&](Options& o, RunContext& c) {
             all_common(o, c);
             o.target = Target::polyray;
             c.survey.common[0] = false;
         },
         common_marker + "define YY (-2)\ndefine ZZ (0)\ndefine RR (0.25)\n" + data_marker},
        {"none common", [](Options&, RunContext& c) { c.survey.last_dot = {1.5, -2, 0, 0.25}; }, data_marker},
        {"only r common",
         [](Options&, RunContext& c) {
             c.survey.common[3] = true;
             c.survey.last_dot = {1, 2, 3, 0.5};
         },
         common_marker + "#declare RR = (0.5)\n" + data_marker},
        {"decimal places",
         [](Options& o, RunContext& c) {
             c.survey.common[2] = true;
             o.decimal_places = 2;
             c.survey.last_dot = {0, 0, 1.23456, 1};
         },
         common_marker + "#declare ZZ = (1.23)\n" + data_marker},
    };
    for (const CommonCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(declarations_of(c.setup), c.expected);
    }
}

}  // namespace
}  // namespace vorn
