/*
 * Checks the sphere text written for one dot across targets, sphere forms and options. The tests
 * set opts, place and the names flags reached through the fixture, call dot and compare the
 * returned line in full. Settings stay in force from one call to the next within a test, so
 * several tests reset place or opts by hand before the next step. The options choose target, form
 * and quadric shape, while place tells what the surrounding layout wants: texture, transforms and
 * how the line joins the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "scene_fixture.h"

namespace vorn {
namespace {

const DotRecord example{1, 2, 3, 0.5};

class DotWriter : public SceneText {
protected:
    void form(Target target, SphereForm f) {
        opts.target = target;
        opts.sphere_form = f;
    }
};

TEST_F(DotWriter, WorkedExamples) {
    form(Target::povray, SphereForm::basic);
    EXPECT_EQ(dot(example), "sphere { < 1, 2, 3 >, 0.5 }\n");
    form(Target::povray, SphereForm::verbose);
    EXPECT_EQ(dot(example), "sphere { <0,0,0>, 1 scale 0.5 translate < 1, 2, 3 > }\n");
    // A polar sphere starts at the origin, is scaled, moved out along x, raised by a turn about z
    // and then swung round y. The turns act about the origin, so changing their order or turning
    // before the move would put the sphere elsewhere.
    form(Target::povray, SphereForm::polar);
    EXPECT_EQ(dot(example),
              "sphere { <0,0,0>, 1 scale 0.5 translate < 3.741657, 0, 0 > rotate < 0, 0, 32.311533 > "
              "rotate < 0, -71.565051, 0 > }\n");
    form(Target::polyray, SphereForm::basic);
    // sum_plus puts a + after the object so that the next one can be added to it; it is reset
    // before the later calls, which expect a plain line end.
    place.join = Join::sum_plus;
    EXPECT_EQ(dot(example), "object { sphere < 1, 2, 3 >, 0.5  } +\n");
    place.join = Join::none;
    form(Target::vivid, SphereForm::basic);
    EXPECT_EQ(dot(example), "sphere { center 1 2 3  radius 0.5 }\n");
    form(Target::vivid, SphereForm::verbose);
    EXPECT_EQ(dot(example), "transform { translate 1 2 3  } sphere { ATHOME radius 0.5 } transform_pop\n");
}

TEST_F(DotWriter, EveryTargetAndForm) {
    struct Case { Target target; SphereForm form; bool quadric; const char* text; };
    const Target pov = Target::povray, poly = Target::polyray, viv = Target::vivid;
    const SphereForm basic = SphereForm::basic, verbose = SphereForm::verbose,
                     polar = SphereForm::polar, cyl = SphereForm::cylindrical;
    // With the quadric option the basic and verbose forms give the same text, because Dot is a
    // declared unit sphere and has to be scaled and moved in either case.
    const Case cases[] = {
        {pov, basic, true, "object { Dot scale 0.5 translate < 1, 2, 3 > }\n"},
        {pov, verbose, true, "object { Dot scale 0.5 translate < 1, 2, 3 > }\n"},
        {pov, cyl, false,
         "sphere { <0,0,0>, 1 scale 0.5 translate < 3.162278, 0, 0 > translate < 0.0, 2, 0.0 > "
         "rotate < 0, -71.565051, 0 > }\n"},
        {poly, basic, false, "object { sphere < 1, 2, 3 >, 0.5  }\n"},
        {poly, basic, true, "object { Dot scale < 0.5, 0.5, 0.5 > translate < 1, 2, 3 >  }\n"},
        {poly, verbose, false, "object { sphere <0,0,0>, 1 scale < 0.5, 0.5, 0.5 > translate < 1, 2, 3 >  }\n"},
        {poly, verbose, true, "object { Dot scale < 0.5, 0.5, 0.5 > translate < 1, 2, 3 >  }\n"},
        {poly, polar, false,
         "object { sphere <0,0,0>, 1 scale < 0.5, 0.5, 0.5 > translate < 3.741657, 0, 0 > "
         "rotate < 0, 0, 32.311533 > rotate < 0, -71.565051, 0 >  }\n"},
        {poly, cyl, false,
         "object { sphere <0,0,0>, 1 scale < 0.5, 0.5, 0.5 > translate < 3.162278, 0, 0 > "
         "translate < 0.0, 2, 0.0 > rotate < 0, -71.565051, 0 >  }\n"},
        {viv, polar, false,
         "transform { scale 0.5 translate 3.741657 0 0 rotate 0 0 32.311533 rotate 0 -71.565051 0 } "
         "DOT transform_pop \n"},
        {viv, cyl, false,
         "transform { scale 0.5 translate 3.162278 0 0 translate 0 2 0  rotate 0 -71.565051 0 } "
         "DOT transform_pop \n"},
    };
    for (const Case& c : cases) {
        form(c.target, c.form);
        opts.quadric_spheres = c.quadric;
        EXPECT_EQ(dot(example), c.text) << static_cast<int>(c.target) << " " << static_cast<int>(c.form);
    }
}

// The origin, the axes and the negative x axis in the placed forms.
TEST_F(DotWriter, PlacementOnTheAxes) {
    struct Case { Target target; SphereForm form; DotRecord d; const char* text; };
    const Target pov = Target::povray, viv = Target::vivid;
    const SphereForm verbose = SphereForm::verbose, polar = SphereForm::polar,
                     cyl = SphereForm::cylindrical;
    // With the centre at the origin there is nothing to move or turn, so the placement steps
    // vanish and the scale stays, except in the verbose Vivid form, where the radius stands in the
    // sphere itself.
    const DotRecord origin{0, 0, 0, 0.5};
    // The centre 3, 0, 4 lies at distance 5 with azimuth atan2(4, 3) = 53.130102, negated in the
    // output. On the negative x axis the sign of a zero z decides the turn: atan2(0, -2) is 180
    // and gives -180, while atan2(-0.0, -2) is -180 and gives 180. Both turns reach the same
    // place.
    const Case cases[] = {
        {pov, verbose, origin, "sphere { <0,0,0>, 1 scale 0.5 }\n"},
        {pov, polar, origin, "sphere { <0,0,0>, 1 scale 0.5 }\n"},
        {pov, cyl, origin, "sphere { <0,0,0>, 1 scale 0.5 }\n"},
        {viv, verbose, origin, "sphere { ATHOME radius 0.5 } \n"},
        {viv, polar, origin, "transform { scale 0.5  } DOT transform_pop \n"},
        {viv, cyl, origin, "transform { scale 0.5 } DOT transform_pop \n"},
        // y = 0: no elevation, no lift.
        {pov, polar, {3, 0, 4, 1}, "sphere { <0,0,0>, 1 scale 1 translate < 5, 0, 0 > rotate < 0, -53.130102, 0 > }\n"},
        {pov, cyl, {3, 0, 4, 1}, "sphere { <0,0,0>, 1 scale 1 translate < 5, 0, 0 > rotate < 0, -53.130102, 0 > }\n"},
        {pov, polar, {-2, 0, 0, 1}, "sphere { <0,0,0>, 1 scale 1 translate < 2, 0, 0 > rotate < 0, -180, 0 > }\n"},
        {pov, polar, {-2, 0, -0.0, 1}, "sphere { <0,0,0>, 1 scale 1 translate < 2, 0, 0 > rotate < 0, 180, 0 > }\n"},
        {viv, polar, {-2, 0, 0, 1}, "transform { scale 1 translate 2 0 0 rotate 0 -180 0 } DOT transform_pop \n"},
        // On the y axis: elevation +-90, azimuth 0.
        {pov, polar, {0, 3, 0, 1}, "sphere { <0,0,0>, 1 scale 1 translate < 3, 0, 0 > rotate < 0, 0, 90 > }\n"},
        {pov, polar, {0, -3, 0, 1}, "sphere { <0,0,0>, 1 scale 1 translate < 3, 0, 0 > rotate < 0, 0, -90 > }\n"},
        {pov, cyl, {0, -3, 0, 1}, "sphere { <0,0,0>, 1 scale 1 translate < 0.0, -3, 0.0 > }\n"},
        {viv, cyl, {0, -3, 0, 1}, "transform { scale 1  translate 0 -3 0 } DOT transform_pop \n"},
        {pov, cyl, {0, 0, 2, 1}, "sphere { <0,0,0>, 1 scale 1 translate < 2, 0, 0 > rotate < 0, -90, 0 > }\n"},
    };
    for (const Case& c : cases) {
        form(c.target, c.form);
        EXPECT_EQ(dot(c.d), c.text) << c.d.x << " " << c.d.y << " " << c.d.z;
    }
}

// A name replaces a number where that number is the dot's own coordinate or radius. The polar
// distance and the angles are derived, so they stay as digits even though x is common, while the
// radius still becomes RR.
TEST_F(DotWriter, CommonValuesNameTheDotsNumbersOnly) {
    ctx.scene.names[3] = true;
    ctx.scene.names[0] = true;
    struct Case { Target target; SphereForm form; const char* text; };
    const Case cases[] = {
        {Target::povray, SphereForm::basic, "sphere { < XX, 2, 3 >, RR }\n"},
        {Target::povray, SphereForm::verbose, "sphere { <0,0,0>, 1 scale RR translate < XX, 2, 3 > }\n"},
        {Target::povray, SphereForm::polar,
         "sphere { <0,0,0>, 1 scale RR translate < 3.741657, 0, 0 > rotate < 0, 0, 32.311533 > "
         "rotate < 0, -71.565051, 0 > }\n"},
        {Target::polyray, SphereForm::verbose,
         "object { sphere <0,0,0>, 1 scale < RR, RR, RR > translate < XX, 2, 3 >  }\n"},
        {Target::vivid, SphereForm::basic, "sphere { center XX 2 3  radius RR }\n"},
        {Target::vivid, SphereForm::cylindrical,
         "transform { scale RR translate 3.162278 0 0 translate 0 2 0  rotate 0 -71.565051 0 } DOT transform_pop \n"},
    };
    for (const Case& c : cases) {
        form(c.target, c.form);
        EXPECT_EQ(dot(example), c.text);
    }
    ctx.scene.names[3] = false;
    form(Target::povray, SphereForm::basic);
    EXPECT_EQ(dot(example), "sphere { < XX, 2, 3 >, 0.5 }\n");
}

// Whether a sphere carries its texture is its layout's choice; each form
// puts it in its own place.
TEST_F(DotWriter, TextureWhereThePlaceAsksForIt) {
    opts.sphere_texture_name = "Gold";
    struct Case { Target target; SphereForm form; DotRecord d; const char* with; const char* without; };
    // The place of the texture depends on target and form. POV-Ray has it last in a basic sphere
    // but ahead of the translation in a verbose one; Vivid has it before the sphere or DOT, after
    // any transform.
    const Case cases[] = {
        {Target::povray, SphereForm::basic, example,
         "sphere { < 1, 2, 3 >, 0.5 texture { Gold } }\n", "sphere { < 1, 2, 3 >, 0.5 }\n"},
        {Target::polyray, SphereForm::basic, example,
         "object { sphere < 1, 2, 3 >, 0.5 Gold  }\n", "object { sphere < 1, 2, 3 >, 0.5  }\n"},
        {Target::vivid, SphereForm::basic, example,
         "Gold sphere { center 1 2 3  radius 0.5 }\n", "sphere { center 1 2 3  radius 0.5 }\n"},
        {Target::povray, SphereForm::verbose, example,
         "sphere { <0,0,0>, 1 scale 0.5 texture { Gold } translate < 1, 2, 3 > }\n",
         "sphere { <0,0,0>, 1 scale 0.5 translate < 1, 2, 3 > }\n"},
        {Target::polyray, SphereForm::polar, {0, 0, 0, 0.5},
         "object { sphere <0,0,0>, 1 scale < 0.5, 0.5, 0.5 > Gold  }\n",
         "object { sphere <0,0,0>, 1 scale < 0.5, 0.5, 0.5 >  }\n"},
        {Target::vivid, SphereForm::verbose, example,
         "transform { translate 1 2 3  } Gold sphere { ATHOME radius 0.5 } transform_pop\n",
         "transform { translate 1 2 3  } sphere { ATHOME radius 0.5 } transform_pop\n"},
        {Target::vivid, SphereForm::polar, {0, 0, 0, 0.5},
         "transform { scale 0.5  } Gold DOT transform_pop \n", "transform { scale 0.5  } DOT transform_pop \n"},
    };
    for (const Case& c : cases) {
        form(c.target, c.form);
        place.texture = true;
        EXPECT_EQ(dot(c.d), c.with);
        place.texture = false;
        EXPECT_EQ(dot(c.d), c.without);
    }
    // A basic Vivid sphere inside a macro: the texture stands on the line
    // before the sphere's own indentation.
    form(Target::vivid, SphereForm::basic);
    place.texture = true;
    // One level is three spaces, written twice here: before the texture, and again between the
    // space after Gold and the sphere.
    EXPECT_EQ(dot(example, 1), "   Gold    sphere { center 1 2 3  radius 0.5 }\n");
}

TEST_F(DotWriter, VividInsideAndAtTheEndOfAMacro) {
    opts.target = Target::vivid;
    opts.object_name = "Thing";
    opts.sphere_texture_name = "Gold";
    opts.sphere_form = SphereForm::basic;
    place.texture = true;
    // A macro runs on to the next line only if the current one ends in a backslash, so
    // macro_continued adds it, and none leaves it off for the macro's last line.
    place.join = Join::macro_continued;
    EXPECT_EQ(dot(example, 2), "      Gold       sphere { center 1 2 3  radius 0.5 } \\\n");
    place.join = Join::none;
    EXPECT_EQ(dot(example, 2), "      Gold       sphere { center 1 2 3  radius 0.5 }\n");
    // The cylindrical form indents its transform_pop inside a macro.
    place.join = Join::macro_continued;
    opts.sphere_form = SphereForm::cylindrical;
    // This dot lies on the x axis with no height, so neither lift nor rotation follows the
    // translation and the brace closes straight after 2 0 0.
    EXPECT_EQ(dot({2, 0, 0, 1}, 1), "   transform { scale 1 translate 2 0 0} Gold DOT    transform_pop  \\\n");
    place.join = Join::none;
    opts.object_name.reset();
    // With no object name and no continuation, transform_pop follows DOT without the extra
    // indentation, although the depth is still 1.
    EXPECT_EQ(dot({2, 0, 0, 1}, 1), "   transform { scale 1 translate 2 0 0} Gold DOT transform_pop \n");
}

TEST_F(DotWriter, PolyRaySumContinues) {
    opts.target = Target::polyray;
    struct Case { SphereForm form; bool quadric; const char* text; };
    const Case cases[] = {
        {SphereForm::basic, false, "object { sphere < 1, 2, 3 >, 0.5  } +\n"},
        {SphereForm::basic, true, "object { Dot scale < 0.5, 0.5, 0.5 > translate < 1, 2, 3 >  } +\n"},
        {SphereForm::verbose, false, "object { sphere <0,0,0>, 1 scale < 0.5, 0.5, 0.5 > translate < 1, 2, 3 >  } +\n"},
        {SphereForm::polar, false,
         "object { sphere <0,0,0>, 1 scale < 0.5, 0.5, 0.5 > translate < 3.741657, 0, 0 > "
         "rotate < 0, 0, 32.311533 > rotate < 0, -71.565051, 0 >  } +\n"},
    };
    place.join = Join::sum_plus;
    for (const Case& c : cases) {
        opts.sphere_form = c.form;
        opts.quadric_spheres = c.quadric;
        EXPECT_EQ(dot(example), c.text);
    }
}

TEST_F(DotWriter, PreTextureTransforms) {
    opts.pre_scalars = true;
    opts.sphere_texture_name = "Gold";
    place.texture = true;
    place.transforms = true;
    // These name the pre-scalars declared ahead of the scene data, in the order to the origin,
    // scale, back. The order matters because scaling away from the origin would also move the
    // object.
    const std::string tr =
        "translate < transx1, transy1, transz1 > scale < scalex1, scaley1, scalez1 > "
        "translate < transx2, transy2, transz2 > ";
    struct Case { Target target; SphereForm form; bool quadric; std::string text; };
    // The transforms stand right before the texture, so they change the shape and leave the
    // texture unscaled. In the verbose and cylindrical forms both come before the translation to
    // the centre; in the basic and quadric forms the centre is already in place.
    const Case cases[] = {
        {Target::povray, SphereForm::basic, false, "sphere { < 1, 2, 3 >, 0.5 " + tr + "texture { Gold } }\n"},
        {Target::povray, SphereForm::basic, true,
         "object { Dot scale 0.5 translate < 1, 2, 3 > " + tr + "texture { Gold } }\n"},
        {Target::povray, SphereForm::verbose, false,
         "sphere { <0,0,0>, 1 scale 0.5 " + tr + "texture { Gold } translate < 1, 2, 3 > }\n"},
        {Target::polyray, SphereForm::basic, false, "object { sphere < 1, 2, 3 >, 0.5 " + tr + "Gold  }\n"},
        {Target::polyray, SphereForm::cylindrical, false,
         "object { sphere <0,0,0>, 1 scale < 0.5, 0.5, 0.5 > " + tr + "Gold translate < 3.162278, 0, 0 > "
         "translate < 0.0, 2, 0.0 > rotate < 0, -71.565051, 0 >  }\n"},
        // Vivid has no such transforms.
        {Target::vivid, SphereForm::basic, false, "Gold sphere { center 1 2 3  radius 0.5 }\n"},
    };
    for (const Case& c : cases) {
        form(c.target, c.form);
        opts.quadric_spheres = c.quadric;
        EXPECT_EQ(dot(example), c.text);
    }
    // A layout writing them once on the enclosing union.
    place.transforms = false;
    form(Target::povray, SphereForm::basic);
    opts.quadric_spheres = false;
    // pre_scalars is still true, yet the transforms are gone, so the option alone doesn't bring
    // them.
    EXPECT_EQ(dot(example), "sphere { < 1, 2, 3 >, 0.5 texture { Gold } }\n");
}

}  // namespace
}  // namespace vorn
