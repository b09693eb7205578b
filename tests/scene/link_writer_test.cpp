/*
 * Checks, character by character, the text of the connector between two dots for POV-Ray, PolyRay
 * and Vivid. A test picks target and form through form(), adjusts place or opts, and calls link(),
 * which writes one connector and returns the flushed text. When the radii differ and neither
 * sphere holds the other, the connector is the cone tangent to both; otherwise it runs from centre
 * to centre. Basic forms give world points, while verbose and quadric forms build along x and then
 * turn and move the result. Settings persist between calls within a test, so later steps depend on
 * earlier ones.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/run_failure.h"
#include "scene_fixture.h"

namespace vorn {
namespace {

const Target pov = Target::povray, poly = Target::polyray, viv = Target::vivid;

// The connector forms a link can be written in.
enum class Form { basic, verbose, quadric };

class LinkWriter : public SceneText {
protected:
    // Both flags are assigned each time, so a form never inherits the previous one. Quadric
    // together with verbose has no Form value: tests that want it set cone_verbose by hand after
    // this call, and the next call clears it again.
    void form(Target target, Form f) {
        opts.target = target;
        opts.cone_verbose = f == Form::verbose;
        opts.quadric_cones = f == Form::quadric;
    }
};

// First dot larger, along +x from the origin.
const DotRecord big_at_origin{0, 0, 0, 1};
// For this pair the radii differ by 0.5 over a distance of 4, a ratio of 0.125. Each end of the
// tangent cone shifts from its centre by radius times ratio, to 0.125 and 4.0625, and its radius
// is multiplied by sqrt(1 - 0.125^2) = 0.992157, giving 0.992157 and 0.496078.
const DotRecord small_at_four{4, 0, 0, 0.5};
// Second dot larger, off the origin, turned both ways.
const DotRecord small_off{1, 1, 1, 0.5};
// Here the distance is 3 and the second dot is larger by 0.5, so both ends shift backwards, to
// -0.083333 and 2.833333 along the link. The turns are asin(2/3) = 41.810315 about z, then
// -atan2(1, 2) = -26.565051 about y.
const DotRecord big_off{3, 3, 2, 1};

// In the quadric text the clip planes sit at x equal to the end radii, 0.992157 and 0.496078, so
// the shape widens towards +x. The larger end is moved to 0, the slab is stretched by 3.9375 /
// 0.496078, about 7.937254, to the cone's length, and then moved by the shift of 0.125. The half
// turn about y is there because the first dot is the larger one.
TEST_F(LinkWriter, WorkedExamples) {
    struct Case { Target target; Form form; const DotRecord &a, &b; const char* text; };
    const Case cases[] = {
        {pov, Form::basic, big_at_origin, small_at_four,
         "cone  { < 0.125, 0, 0 >, 0.992157, < 4.0625, 0, 0 >, 0.496078 }\n"},
        {pov, Form::quadric, big_at_origin, small_at_four,
         "object { Connector_2 clipped_by { plane { < 1, 0, 0 >, 0.992157 } plane { < -1, 0, 0 >, -0.496078 } } "
         "translate < -0.992157, 0, 0 > scale < 7.937254, 1, 1 > translate < -0.125, 0, 0 > rotate < 0, 180, 0 > }\n"},
        {viv, Form::verbose, big_at_origin, small_at_four,
         "cone { base 0.125 0 0 base_radius 0.992157 apex 4.0625 0 0 apex_radius 0.496078 } \n"},
        {pov, Form::basic, small_off, big_off,
         "cone  { < 0.944444, 0.944444, 0.972222 >, 0.493007, < 2.888889, 2.888889, 1.944444 >, 0.986013 }\n"},
    };
    for (const Case& c : cases) {
        form(c.target, c.form);
        EXPECT_EQ(link(c.a, c.b), c.text);
    }
}

// For the pair on the x axis, verbose and basic texts differ only in spacing, because a zero turn
// or move is left out. The other pair shows the real difference: verbose gives points along x,
// then rotate z, rotate y and translate, in that order. Vivid puts these in a transform block
// before the cone and closes it with transform_pop; both are absent when there is nothing to
// place.
TEST_F(LinkWriter, EveryTargetAndForm) {
    struct Case { Target target; Form form; const DotRecord &a, &b; const char* text; };
    const Case cases[] = {
        {pov, Form::verbose, big_at_origin, small_at_four,
         "cone { < 0.125, 0, 0 >, 0.992157, < 4.0625, 0, 0 >, 0.496078 }\n"},
        {poly, Form::basic, big_at_origin, small_at_four,
         "object { cone < 0.125, 0, 0 >, 0.992157, < 4.0625, 0, 0 >, 0.496078 }\n"},
        {poly, Form::verbose, big_at_origin, small_at_four,
         "object { cone < 0.125, 0, 0 >, 0.992157, < 4.0625, 0, 0 >, 0.496078 }\n"},
        {viv, Form::basic, big_at_origin, small_at_four,
         "cone   { base 0.125 0 0  base_radius 0.992157 apex 4.0625 0 0  apex_radius 0.496078 } \n"},
        {pov, Form::verbose, small_off, big_off,
         "cone { < -0.083333, 0, 0 >, 0.493007, < 2.833333, 0, 0 >, 0.986013 rotate < 0, 0, 41.810315 > "
         "rotate < 0, -26.565051, 0 > translate < 1, 1, 1 > }\n"},
        {pov, Form::quadric, small_off, big_off,
         "object { Connector_2 clipped_by { plane { < 1, 0, 0 >, 0.986013 } plane { < -1, 0, 0 >, -0.493007 } } "
         "translate < -0.493007, 0, 0 > scale < 5.91608, 1, 1 > translate < -0.083333, 0, 0 > "
         "rotate < 0, 0, 41.810315 > rotate < 0, -26.565051, 0 > translate < 1, 1, 1 > }\n"},
        {poly, Form::basic, small_off, big_off,
         "object { cone < 0.944444, 0.944444, 0.972222 >, 0.493007, < 2.888889, 2.888889, 1.944444 >, 0.986013 }\n"},
        {poly, Form::verbose, small_off, big_off,
         "object { cone < -0.083333, 0, 0 >, 0.493007, < 2.833333, 0, 0 >, 0.986013 rotate < 0, 0, 41.810315 > "
         "rotate < 0, -26.565051, 0 > translate < 1, 1, 1 > }\n"},
        {viv, Form::basic, small_off, big_off,
         "cone   { base 0.944444 0.944444 0.972222  base_radius 0.493007 apex 2.888889 2.888889 1.944444  "
         "apex_radius 0.986013 } \n"},
        {viv, Form::verbose, small_off, big_off,
         "transform { rotate 0 0 41.810315 rotate 0 -26.565051 0 translate 1 1 1 } cone { base -0.083333 0 0 "
         "base_radius 0.493007 apex 2.833333 0 0 apex_radius 0.986013 } transform_pop \n"},
    };
    for (const Case& c : cases) {
        form(c.target, c.form);
        EXPECT_EQ(link(c.a, c.b), c.text) << static_cast<int>(c.target) << " " << static_cast<int>(c.form);
    }
}

// With equal radii the tangent shift is zero, so the ends lie at the centres with the dots' own
// radius. The quadric form then clips Connector_1 to x from 0 to 1 and scales it by length,
// radius, radius: 4, 1, 1 for the upward link. A vertical link needs only the z turn, 90 or -90,
// and one towards -x only the y turn of -180.
TEST_F(LinkWriter, EqualRadiiRunCentreToCentre) {
    const DotRecord a{1, 1, 1, 1}, up{1, 5, 1, 1}, down{1, -5, 1, 1};
    const DotRecord o{0, 0, 0, 1}, west{-2, 0, 0, 1};
    // Holds references, so the dots must outlive the table. The pair written in place in braces
    // does, because a temporary bound to a reference member in brace initialisation of an
    // aggregate lives as long as the array.
    struct Case { Target target; Form form; const DotRecord &a, &b; const char* text; };
    const Case cases[] = {
        {pov, Form::basic, a, up, "cone  { < 1, 1, 1 >, 1, < 1, 5, 1 >, 1 }\n"},
        {pov, Form::verbose, a, up, "cone { < 0, 0, 0 >, 1, < 4, 0, 0 >, 1 rotate < 0, 0, 90 > translate < 1, 1, 1 > }\n"},
        // The unit cylinder stretched to the link and widened to the radius.
        {pov, Form::quadric, a, up,
         "object { Connector_1 clipped_by { plane { < 1, 0, 0 >, 1 } plane { < -1, 0, 0 >, 0 } } scale < 4, 1, 1 > "
         "rotate < 0, 0, 90 > translate < 1, 1, 1 > }\n"},
        {pov, Form::quadric, a, down,
         "object { Connector_1 clipped_by { plane { < 1, 0, 0 >, 1 } plane { < -1, 0, 0 >, 0 } } scale < 6, 1, 1 > "
         "rotate < 0, 0, -90 > translate < 1, 1, 1 > }\n"},
        {pov, Form::quadric, {0, 0, 0, 0.25}, {0, 0, 0.5, 0.25},
         "object { Connector_1 clipped_by { plane { < 1, 0, 0 >, 1 } plane { < -1, 0, 0 >, 0 } } "
         "scale < 0.5, 0.25, 0.25 > rotate < 0, -90, 0 > }\n"},
        {poly, Form::basic, a, up, "object { cone < 1, 1, 1 >, 1, < 1, 5, 1 >, 1 }\n"},
        {poly, Form::verbose, a, up,
         "object { cone < 0, 0, 0 >, 1, < 4, 0, 0 >, 1 rotate < 0, 0, 90 > translate < 1, 1, 1 > }\n"},
        {viv, Form::basic, a, up, "cone   { base 1 1 1  base_radius 1 apex 1 5 1  apex_radius 1 } \n"},
        {viv, Form::verbose, a, up,
         "transform { rotate 0 0 90 translate 1 1 1 } cone { base 0 0 0 base_radius 1  apex 4 0 0 apex_radius 1 } "
         "transform_pop \n"},
        {pov, Form::verbose, o, west, "cone { < 0, 0, 0 >, 1, < 2, 0, 0 >, 1 rotate < 0, -180, 0 > }\n"},
        {viv, Form::verbose, o, west,
         "transform {  rotate 0 -180 0} cone { base 0 0 0 base_radius 1  apex 2 0 0 apex_radius 1 } transform_pop \n"},
    };
    for (const Case& c : cases) {
        form(c.target, c.form);
        EXPECT_EQ(link(c.a, c.b), c.text) << static_cast<int>(c.target) << " " << static_cast<int>(c.form);
    }
}

// The direction alone calls for -atan2(0, -4) = -180 about y. The quadric form first adds its own
// half turn for a larger first dot, so both 180 and -180 are written, though together they cancel.
TEST_F(LinkWriter, AlongNegativeX) {
    const DotRecord west{-4, 0, 0, 0.5};
    form(pov, Form::basic);
    EXPECT_EQ(link(big_at_origin, west), "cone  { < -0.125, 0, 0 >, 0.992157, < -4.0625, 0, 0 >, 0.496078 }\n");
    form(pov, Form::quadric);
    EXPECT_EQ(link(big_at_origin, west),
              "object { Connector_2 clipped_by { plane { < 1, 0, 0 >, 0.992157 } plane { < -1, 0, 0 >, -0.496078 } } "
              "translate < -0.992157, 0, 0 > scale < 7.937254, 1, 1 > translate < -0.125, 0, 0 > "
              "rotate < 0, 180, 0 > rotate < 0, -180, 0 > }\n");
}

// One sphere touching the other from inside, or enclosing it: a cone from
// centre to centre, finite in every form.
TEST_F(LinkWriter, OneSphereInsideTheOther) {
    // For the touching pair the distance 1 equals the difference in radii, so the tangent cone's
    // ends would shrink to radius sqrt(1 - 1) = 0. For inner and outer the ratio is 2, and the
    // root would be of a negative number. Using centres and plain radii avoids both. The quadric
    // scale is still distance over radius difference: 1 / 2 = 0.5 for the enclosed pair, and 1,
    // which is left out, for the touching one.
    const DotRecord big{0, 0, 0, 2}, touching{1, 0, 0, 1};
    const DotRecord inner{1, 1, 1, 1}, outer{1, 1, 2, 3};
    struct Case { Target target; Form form; const DotRecord &a, &b; const char* text; };
    const Case cases[] = {
        {pov, Form::basic, big, touching, "cone  { < 0, 0, 0 >, 2, < 1, 0, 0 >, 1 }\n"},
        {pov, Form::verbose, big, touching, "cone { < 0, 0, 0 >, 2, < 1, 0, 0 >, 1 }\n"},
        {pov, Form::quadric, big, touching,
         "object { Connector_2 clipped_by { plane { < 1, 0, 0 >, 2 } plane { < -1, 0, 0 >, -1 } } "
         "translate < -2, 0, 0 > rotate < 0, 180, 0 > }\n"},
        {poly, Form::basic, big, touching, "object { cone < 0, 0, 0 >, 2, < 1, 0, 0 >, 1 }\n"},
        {poly, Form::verbose, big, touching, "object { cone < 0, 0, 0 >, 2, < 1, 0, 0 >, 1 }\n"},
        {viv, Form::basic, big, touching, "cone   { base 0 0 0  base_radius 2 apex 1 0 0  apex_radius 1 } \n"},
        {viv, Form::verbose, big, touching, "cone { base 0 0 0 base_radius 2 apex 1 0 0 apex_radius 1 } \n"},

        {pov, Form::basic, inner, outer, "cone  { < 1, 1, 1 >, 1, < 1, 1, 2 >, 3 }\n"},
        {pov, Form::verbose, inner, outer,
         "cone { < 0, 0, 0 >, 1, < 1, 0, 0 >, 3 rotate < 0, -90, 0 > translate < 1, 1, 1 > }\n"},
        {pov, Form::quadric, inner, outer,
         "object { Connector_2 clipped_by { plane { < 1, 0, 0 >, 3 } plane { < -1, 0, 0 >, -1 } } "
         "translate < -1, 0, 0 > scale < 0.5, 1, 1 > rotate < 0, -90, 0 > translate < 1, 1, 1 > }\n"},
        {poly, Form::basic, inner, outer, "object { cone < 1, 1, 1 >, 1, < 1, 1, 2 >, 3 }\n"},
        {poly, Form::verbose, inner, outer,
         "object { cone < 0, 0, 0 >, 1, < 1, 0, 0 >, 3 rotate < 0, -90, 0 > translate < 1, 1, 1 > }\n"},
        {viv, Form::basic, inner, outer, "cone   { base 1 1 1  base_radius 1 apex 1 1 2  apex_radius 3 } \n"},
        {viv, Form::verbose, inner, outer,
         "transform {  rotate 0 -90 0 translate 1 1 1 } cone { base 0 0 0 base_radius 1 apex 1 0 0 apex_radius 3 } "
         "transform_pop \n"},
        // The other order of each.
        {pov, Form::quadric, touching, big,
         "object { Connector_2 clipped_by { plane { < 1, 0, 0 >, 2 } plane { < -1, 0, 0 >, -1 } } "
         "translate < -1, 0, 0 > rotate < 0, -180, 0 > translate < 1, 0, 0 > }\n"},
        {pov, Form::basic, outer, inner, "cone  { < 1, 1, 2 >, 3, < 1, 1, 1 >, 1 }\n"},
    };
    for (const Case& c : cases) {
        form(c.target, c.form);
        EXPECT_EQ(link(c.a, c.b), c.text) << static_cast<int>(c.target) << " " << static_cast<int>(c.form);
    }
}

TEST_F(LinkWriter, CommonRadiusIsNamedOnlyForEqualRadii) {
    // Index 3 names the radius, so equal radii print as RR in place of 1. A tangent cone's end
    // radii are computed, such as 0.992157 from 1, and stay numbers because they are no longer the
    // common value. In the quadric form the clip planes keep 1 and 0, which belong to the unit
    // cylinder, and RR appears only in the scale.
    ctx.scene.names[3] = true;
    const DotRecord a{0, 0, 0, 1}, b{2, 0, 0, 1};
    struct Case { Target target; Form form; const DotRecord &a, &b; const char* text; };
    const Case cases[] = {
        {pov, Form::basic, a, b, "cone  { < 0, 0, 0 >, RR, < 2, 0, 0 >, RR }\n"},
        {pov, Form::verbose, a, b, "cone { < 0, 0, 0 >, RR, < 2, 0, 0 >, RR }\n"},
        {pov, Form::quadric, a, b,
         "object { Connector_1 clipped_by { plane { < 1, 0, 0 >, 1 } plane { < -1, 0, 0 >, 0 } } scale < 2, RR, RR > }\n"},
        {viv, Form::basic, a, b, "cone   { base 0 0 0  base_radius RR apex 2 0 0  apex_radius RR } \n"},
        {viv, Form::verbose, a, b, "cone { base 0 0 0 base_radius RR  apex 2 0 0 apex_radius RR } \n"},
        {pov, Form::basic, big_at_origin, small_at_four,
         "cone  { < 0.125, 0, 0 >, 0.992157, < 4.0625, 0, 0 >, 0.496078 }\n"},
        {viv, Form::verbose, big_at_origin, small_at_four,
         "cone { base 0.125 0 0 base_radius 0.992157 apex 4.0625 0 0 apex_radius 0.496078 } \n"},
    };
    for (const Case& c : cases) {
        form(c.target, c.form);
        EXPECT_EQ(link(c.a, c.b), c.text);
    }
}

TEST_F(LinkWriter, CommonCoordinatesInPointWritersOnly) {
    // Index 2 names z, so a z coordinate that goes through the names prints as ZZ.
    ctx.scene.names[2] = true;
    form(viv, Form::basic);  // world points go through the names here
    EXPECT_EQ(link({1, 1, 0, 0.5}, {3, 1, 0, 1}),
              "cone   { base 0.875 1 ZZ  base_radius 0.484123 apex 2.75 1 ZZ  apex_radius 0.968246 } \n");
    form(pov, Form::basic);  // ...but not here
    EXPECT_EQ(link({1, 1, 0, 0.5}, {3, 1, 0, 1}),
              "cone  { < 0.875, 1, 0 >, 0.484123, < 2.75, 1, 0 >, 0.968246 }\n");
    // Only the closing translate holds a dot's own position, so only it prints ZZ. The end points
    // are derived, with a ratio of 0.5 / 2 = 0.25: 0 - 0.5 * 0.25 = -0.125 and 2 - 1 * 0.25 =
    // 1.75. Their zeros are offsets from the link's axis, not the common z.
    form(pov, Form::verbose);
    EXPECT_EQ(link({1, 1, 0, 0.5}, {3, 1, 0, 1}),
              "cone { < -0.125, 0, 0 >, 0.484123, < 1.75, 0, 0 >, 0.968246 translate < 1, 1, ZZ > }\n");
}

// Whether a link carries its texture is its layout's choice; each form puts
// it in its own place, and a basic POV-Ray or PolyRay link can keep the
// space of a texture left to its object.
TEST_F(LinkWriter, TextureWhereThePlaceAsksForIt) {
    // The name stays set for the whole test, so the cases without a texture show that the place's
    // flag decides, not the option.
    opts.cone_texture_name = "Chrome";
    enum Ending { textured, spaced, plain };
    struct Case { bool texture, gap, kind_union; Ending basic; };
    const Case cases[] = {
        {true, false, false, textured},
        {false, false, false, plain},
        {false, true, false, spaced},
        {true, false, true, textured},
        {false, false, true, plain},
    };
    const std::string body = "< 0.125, 0, 0 >, 0.992157, < 4.0625, 0, 0 >, 0.496078 ";
    const std::string quadric =
        "object { Connector_2 clipped_by { plane { < 1, 0, 0 >, 0.992157 } plane { < -1, 0, 0 >, -0.496078 } } "
        "translate < -0.992157, 0, 0 > scale < 7.937254, 1, 1 > ";
    const std::string vivid = "cone   { base 0.125 0 0  base_radius 0.992157 apex 4.0625 0 0  apex_radius 0.496078 } \n";
    for (const Case& c : cases) {
        place.texture = c.texture;
        place.texture_gap = c.gap;
        place.kind_union = c.kind_union;
        SCOPED_TRACE(::testing::Message() << c.texture << c.gap << c.kind_union);
        // The union flag changes nothing but this head of a basic POV-Ray link: one space before
        // the brace instead of two.
        const std::string head = c.kind_union ? "cone { " : "cone  { ";
        const char* ending = c.basic == textured ? "texture { Chrome }  }\n" : c.basic == spaced ? " }\n" : "}\n";
        form(pov, Form::basic);
        EXPECT_EQ(link(big_at_origin, small_at_four), head + body + ending);
        form(poly, Form::basic);
        EXPECT_EQ(link(big_at_origin, small_at_four),
                  "object { cone " + body + (c.basic == textured ? "Chrome  }\n" : c.basic == spaced ? " }\n" : "}\n"));
        // From here on only the texture flag matters: the quadric, verbose and Vivid texts are the
        // same with or without the gap.
        form(pov, Form::quadric);
        EXPECT_EQ(link(big_at_origin, small_at_four),
                  quadric + "translate < -0.125, 0, 0 > rotate < 0, 180, 0 > " +
                      (c.texture ? "texture { Chrome }  }\n" : "}\n"));
        opts.cone_verbose = true;  // the texture moves in front of the placement
        EXPECT_EQ(link(big_at_origin, small_at_four),
                  quadric + (c.texture ? "texture { Chrome } " : "") + "translate < -0.125, 0, 0 > rotate < 0, 180, 0 > }\n");
        form(pov, Form::verbose);
        EXPECT_EQ(link(big_at_origin, small_at_four),
                  "cone { " + body + (c.texture ? "texture { Chrome } " : "") + "}\n");
        form(poly, Form::verbose);
        EXPECT_EQ(link(big_at_origin, small_at_four), "object { cone " + body + (c.texture ? "Chrome " : "") + "}\n");
        // Vivid has the bare name in front of the cone, where PolyRay has it inside the braces and
        // POV-Ray wraps it in a texture block there.
        form(viv, Form::basic);
        EXPECT_EQ(link(big_at_origin, small_at_four), (c.texture ? "Chrome " : "") + vivid);
        form(viv, Form::verbose);
        EXPECT_EQ(link(big_at_origin, small_at_four),
                  std::string(c.texture ? "Chrome " : "") +
                      "cone { base 0.125 0 0 base_radius 0.992157 apex 4.0625 0 0 apex_radius 0.496078 } \n");
    }
}

TEST_F(LinkWriter, PolyRaySumAndVividMacroEndings) {
    // A link in a PolyRay sum gets its plus after the closing brace, so a texture name still falls
    // inside the object. The depth of 1 gives the three leading spaces.
    place.join = Join::sum_plus;
    form(poly, Form::basic);
    EXPECT_EQ(link(big_at_origin, small_at_four, 1),
              "   object { cone < 0.125, 0, 0 >, 0.992157, < 4.0625, 0, 0 >, 0.496078 } +\n");
    form(poly, Form::verbose);
    EXPECT_EQ(link({0, 0, 0, 1}, {2, 0, 0, 1}), "object { cone < 0, 0, 0 >, 1, < 2, 0, 0 >, 1 } +\n");
    opts.cone_texture_name = "Chrome";
    place.texture = true;
    form(poly, Form::basic);
    EXPECT_EQ(link({0, 0, 0, 1}, {2, 0, 0, 1}), "object { cone < 0, 0, 0 >, 1, < 2, 0, 0 >, 1 Chrome  } +\n");
    place.join = Join::none;
    form(poly, Form::basic);
    EXPECT_EQ(link({0, 0, 0, 1}, {2, 0, 0, 1}), "object { cone < 0, 0, 0 >, 1, < 2, 0, 0 >, 1 Chrome  }\n");
    form(pov, Form::basic);
    EXPECT_EQ(link({0, 0, 0, 1}, {2, 0, 0, 1}), "cone  { < 0, 0, 0 >, 1, < 2, 0, 0 >, 1 texture { Chrome }  }\n");

    // The texture is cleared before the Vivid half, since both settings last for the whole test
    // and would put the name in front of each cone.
    opts.cone_texture_name.reset();
    place.texture = false;
    opts.object_name = "Thing";
    for (Form f : {Form::basic, Form::verbose}) {
        form(viv, f);
        // Each line of a Vivid macro but the last must end in a backslash for the definition to go
        // on. Only the join differs between the two calls. The cone text already ends in a space,
        // so a continued line has two spaces before the backslash.
        place.join = Join::macro_continued;
        const std::string inside = link({0, 0, 0, 1}, {2, 0, 0, 1}, 2);
        place.join = Join::none;
        const std::string last = link({0, 0, 0, 1}, {2, 0, 0, 1}, 2);
        const std::string line = f == Form::basic
                                     ? "      cone   { base 0 0 0  base_radius 1 apex 2 0 0  apex_radius 1 } "
                                     : "      cone { base 0 0 0 base_radius 1  apex 2 0 0 apex_radius 1 } ";
        EXPECT_EQ(inside, line + " \\\n");
        EXPECT_EQ(last, line + "\n");
    }
}

TEST_F(LinkWriter, PreTextureTransforms) {
    // These transforms use scalar names, not numbers. In the basic and plain quadric forms they
    // stand before the texture, so in POV-Ray they leave the texture where it is. In the verbose
    // forms the texture comes first and they follow the placement, so they carry the texture along
    // with the shape.
    const std::string tr =
        "translate < transx1, transy1, transz1 > scale < scalex1, scaley1, scalez1 > "
        "translate < transx2, transy2, transz2 > ";
    opts.pre_scalars = true;
    opts.cone_texture_name = "Chrome";
    place.texture = true;
    place.transforms = true;
    const std::string quadric_head =
        "object { Connector_2 clipped_by { plane { < 1, 0, 0 >, 0.992157 } plane { < -1, 0, 0 >, -0.496078 } } "
        "translate < -0.992157, 0, 0 > scale < 7.937254, 1, 1 > ";
    form(pov, Form::basic);
    EXPECT_EQ(link(big_at_origin, small_at_four),
              "cone  { < 0.125, 0, 0 >, 0.992157, < 4.0625, 0, 0 >, 0.496078 " + tr + "texture { Chrome }  }\n");
    form(pov, Form::quadric);
    EXPECT_EQ(link(big_at_origin, small_at_four),
              quadric_head + "translate < -0.125, 0, 0 > rotate < 0, 180, 0 > " + tr + "texture { Chrome }  }\n");
    opts.cone_verbose = true;
    EXPECT_EQ(link(big_at_origin, small_at_four),
              quadric_head + "texture { Chrome } translate < -0.125, 0, 0 > rotate < 0, 180, 0 > " + tr + "}\n");
    form(pov, Form::verbose);
    EXPECT_EQ(link(small_off, big_off),
              "cone { < -0.083333, 0, 0 >, 0.493007, < 2.833333, 0, 0 >, 0.986013 texture { Chrome } "
              "rotate < 0, 0, 41.810315 > rotate < 0, -26.565051, 0 > translate < 1, 1, 1 > " + tr + "}\n");
    form(poly, Form::basic);
    EXPECT_EQ(link(big_at_origin, small_at_four),
              "object { cone < 0.125, 0, 0 >, 0.992157, < 4.0625, 0, 0 >, 0.496078 " + tr + "Chrome  }\n");
    // Vivid gets none of these transforms, even with both settings on.
    form(viv, Form::verbose);
    EXPECT_EQ(link(big_at_origin, small_at_four),
              "Chrome cone { base 0.125 0 0 base_radius 0.992157 apex 4.0625 0 0 apex_radius 0.496078 } \n");

    // Written once on the enclosing union instead.
    place.transforms = false;
    // The scalars option is still on, so the place alone is enough to suppress the transforms.
    form(pov, Form::basic);
    EXPECT_EQ(link(big_at_origin, small_at_four),
              "cone  { < 0.125, 0, 0 >, 0.992157, < 4.0625, 0, 0 >, 0.496078 texture { Chrome }  }\n");
}

TEST_F(LinkWriter, SameCentreEndsTheRunBeforeWriting) {
    const std::string report =
        "\nVORN ERR:\n   Degenerate cone coordinates encountered in BLOB.VRN -\n"
        "   These coordinates must be different to produce a valid cone:\n"
        "   Set 1: 1.00000000 2.00000000 3.00000000 0.50000000\n"
        "   Set 2: 1.00000000 2.00000000 3.00000000 0.70000000\n";
    opts.input_name = "BLOB.VRN";
    for (Target target : {pov, poly, viv}) {
        opts.target = target;
        try {
            // Called directly and not through link(), so that the failure can be caught and the
            // file examined afterwards. The radii differ to show that equal centres alone make the
            // link degenerate: with a distance of zero it has no direction.
            write_link(ctx.scene, {1, 2, 3, 0.5}, {1, 2, 3, 0.7}, place.at(2));
            // Records the miss without leaving the test, so the remaining targets still run.
            ADD_FAILURE() << "no failure";
        } catch (const RunFailure& failure) {
            EXPECT_EQ(failure.text, report);
            EXPECT_TRUE(failure.clear_screen);
        }
        // The centres must be checked before any output: not even the indent for depth 2 may reach
        // the file.
        EXPECT_EQ(flushed(), "");
    }
}

}  // namespace
}  // namespace vorn
