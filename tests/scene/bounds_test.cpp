/*
 * Checks the text write_bounds produces from a set of extents: a bounding statement in the
 * target's syntax, range comments, and a fudge line where a percentage is set. A table of cases
 * holds option changes, extents, scope, depth and expected text, and one loop plays them, giving
 * each case its own Options, RunContext and output string. The context is built before the options
 * are changed, so the tests rely on it seeing later changes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "geometry/extents.h"
#include "layouts/run_context.h"
#include "scene/bounds_block.h"

namespace vorn {
namespace {

// Gives both pairs of corners the same values, so overall and cluster scope agree unless a test
// then changes the cluster fields. The initialiser takes max before min, the reverse of the
// parameters here.
Extents box(Point3 min, Point3 max) { return Extents{max, min, max, min}; }

struct BoundsCase {
    const char* name;
    std::function<void(Options&, RunContext&)> setup;
    Extents extents;
    BoundsScope scope;
    int depth;
    std::string expected;
};

TEST(WriteBounds, Cases) {
    const Extents one_dot = [] {
        Extents e;
        reset_extents(e, DotRecord{1, 2, 3, 0.5});
        return e;
    }();
    // The centre is the middle of the range and rad is half its length: 0.5 to 1.5 gives (0.5 +
    // 1.5) / 2 = 1 and (1.5 - 0.5) / 2 = 0.5.
    const std::string unit_ranges =
        "// x-range: 0.5 to 1.5, ctr 1, rad 0.5\n"
        "// y-range: 1.5 to 2.5, ctr 2, rad 0.5\n"
        "// z-range: 2.5 to 3.5, ctr 3, rad 0.5\n";
    const std::string ranges_246 =
        "// x-range: 0 to 2, ctr 1, rad 1\n"
        "// y-range: 0 to 4, ctr 2, rad 2\n"
        "// z-range: 0 to 6, ctr 3, rad 3\n";
    // These ranges stay unfudged in the fudge cases: 10 percent of the half-sides 5, 1, 1 moves
    // the box faces out by 0.5, 0.1, 0.1, and 2.5 percent by 0.125, 0.025, 0.025, while the
    // comments still give the real extents.
    const std::string ranges_0_10 =
        "// x-range: 0 to 10, ctr 5, rad 5\n"
        "// y-range: 0 to 2, ctr 1, rad 1\n"
        "// z-range: 0 to 2, ctr 1, rad 1\n";
    const Extents sides_246 = box({0, 0, 0}, {2, 4, 6});
    const Extents sides_10 = box({0, 0, 0}, {10, 2, 2});
    // Cluster and overall differ, so the scope decides what is written.
    Extents split = box({-1, -2, -3}, {4, 5, 6});
    split.cluster_min = {0.5, 1.5, 2.5};
    split.cluster_max = {1.5, 2.5, 3.5};

    // Several cases never set bounded and still expect a bounding statement. A depth level is
    // worth three spaces of indentation on each written line: depth 1 gives 3, depth 2 gives 6 and
    // depth 12 gives 36.
    const BoundsCase cases[] = {
        {"povray box", [](Options& o, RunContext&) { o.bounded = true; }, one_dot, BoundsScope::overall, 0,
         "bounded_by { box { < 0.5, 1.5, 2.5 >, < 1.5, 2.5, 3.5 > } }\n" + unit_ranges},
        {"polyray box", [](Options& o, RunContext&) { o.target = Target::polyray; }, box({-1, -2, -3}, {4, 5, 6}),
         BoundsScope::overall, 0,
         "bounding_box < -1, -2, -3 >, < 4, 5, 6 > \n"
         "// x-range: -1 to 4, ctr 1.5, rad 2.5\n"
         "// y-range: -2 to 5, ctr 1.5, rad 3.5\n"
         "// z-range: -3 to 6, ctr 1.5, rad 4.5\n"},
        // The radius is the half-diagonal sqrt(1 + 4 + 9), not the largest half-side 3.
        {"sphere encloses the corners", [](Options& o, RunContext&) { o.bound_with_spheres = true; }, sides_246,
         BoundsScope::overall, 0, "bounded_by { sphere { < 1, 2, 3 >, 3.741657 } }\n" + ranges_246},
        {"verbose sphere",
         [](Options& o, RunContext&) {
             // The verbose form describes a unit sphere at the origin, scales it to the radius and
             // then moves it to the centre; scaling after the move would shift the centre as well.
             o.bound_with_spheres = true;
             o.verbose_bounding = true;
         },
         sides_246, BoundsScope::overall, 0,
         "bounded_by { sphere { < 0, 0, 0 >, 1 scale 3.741657 translate < 1, 2, 3 > } }\n" + ranges_246},
        {"verbose box", [](Options& o, RunContext&) { o.verbose_bounding = true; }, sides_246, BoundsScope::overall, 0,
         "bounded_by { box { < -1, -2, -3 >, < 1, 2, 3 > translate < 1, 2, 3 > } }\n" + ranges_246},
        {"fudge on a box", [](Options& o, RunContext&) { o.fudge_percent = 10; }, sides_10, BoundsScope::overall, 0,
         "bounded_by { box { < -0.5, -0.1, -0.1 >, < 10.5, 2.1, 2.1 > } }\n" + ranges_0_10 + "// fudge:   10\n"},
        {"fudge on a verbose box",
         [](Options& o, RunContext&) {
             // The verbose box is centred on the origin, so the fudge multiplies its half-sides
             // directly: 5 becomes 5.5 and 1 becomes 1.1, and the translation to the centre 5, 1,
             // 1 is unaffected.
             o.fudge_percent = 10;
             o.verbose_bounding = true;
         },
         sides_10, BoundsScope::overall, 0,
         "bounded_by { box { < -5.5, -1.1, -1.1 >, < 5.5, 1.1, 1.1 > translate < 5, 1, 1 > } }\n" + ranges_0_10 +
             "// fudge:   10\n"},
        // Half-sides 3, 4, 0: radius 5, fudged to 5.5.
        {"fudge on a sphere",
         [](Options& o, RunContext&) {
             o.fudge_percent = 10;
             o.bound_with_spheres = true;
         },
         box({0, 0, 0}, {6, 8, 0}), BoundsScope::overall, 0,
         "bounded_by { sphere { < 3, 4, 0 >, 5.5 } }\n"
         "// x-range: 0 to 6, ctr 3, rad 3\n"
         "// y-range: 0 to 8, ctr 4, rad 4\n"
         "// z-range: 0 to 0, ctr 0, rad 0\n"
         "// fudge:   10\n"},
        {"fudge of 2.5 percent", [](Options& o, RunContext&) { o.fudge_percent = 2.5; }, sides_10,
         BoundsScope::overall, 0,
         "bounded_by { box { < -0.125, -0.025, -0.025 >, < 10.125, 2.025, 2.025 > } }\n" + ranges_0_10 +
             "// fudge:   2.5\n"},
        {"vivid: comments only, y and z labels swapped",
         [](Options& o, RunContext&) {
             // bounded is set here, yet the Vivid scene gets no bounding statement. The second
             // line has the y extents under the z label and the third the reverse.
             o.target = Target::vivid;
             o.bounded = true;
         },
         sides_246, BoundsScope::overall, 0,
         "// x-range: 0 to 2, ctr 1, rad 1\n"
         "// z-range: 0 to 4, ctr 2, rad 2\n"
         "// y-range: 0 to 6, ctr 3, rad 3\n"},
        {"cluster scope at depth 2", [](Options& o, RunContext&) { o.bounded = true; }, split,
         BoundsScope::cluster, 2,
         "      bounded_by { box { < 0.5, 1.5, 2.5 >, < 1.5, 2.5, 3.5 > } }\n"
         "      // x-range: 0.5 to 1.5, ctr 1, rad 0.5\n"
         "      // y-range: 1.5 to 2.5, ctr 2, rad 0.5\n"
         "      // z-range: 2.5 to 3.5, ctr 3, rad 0.5\n"},
        {"overall scope of the same extents", [](Options& o, RunContext&) { o.target = Target::polyray; }, split,
         BoundsScope::overall, 1,
         "   bounding_box < -1, -2, -3 >, < 4, 5, 6 > \n"
         "   // x-range: -1 to 4, ctr 1.5, rad 2.5\n"
         "   // y-range: -2 to 5, ctr 1.5, rad 3.5\n"
         "   // z-range: -3 to 6, ctr 1.5, rad 4.5\n"},
        {"no depth limit", [](Options& o, RunContext&) { o.target = Target::vivid; }, one_dot,
         BoundsScope::overall, 12,
         std::string(36, ' ') + "// x-range: 0.5 to 1.5, ctr 1, rad 0.5\n" + std::string(36, ' ') +
             "// z-range: 1.5 to 2.5, ctr 2, rad 0.5\n" + std::string(36, ' ') +
             "// y-range: 2.5 to 3.5, ctr 3, rad 0.5\n"},
    };
    for (const BoundsCase& c : cases) {
        SCOPED_TRACE(c.name);
        Options opts;
        RunContext ctx{opts};
        std::string out;
        ctx.scene.file.attach_string(out);
        c.setup(opts, ctx);
        write_bounds(ctx.scene, c.scope, c.depth, c.extents);
        ctx.scene.file.flush();
        EXPECT_EQ(out, c.expected);
    }
}

TEST(WriteBounds, DecimalPlacesApplyToEveryNumber) {
    Options opts;
    RunContext ctx{opts};
    std::string out;
    ctx.scene.file.attach_string(out);
    opts.decimal_places = 2;
    opts.bound_with_spheres = true;
    write_bounds(ctx.scene, BoundsScope::overall, 0, box({0, 0, 0}, {2, 4, 6}));
    ctx.scene.file.flush();
    // The radius 3.741657 comes out as 3.74, while whole numbers stay without trailing zeros. Just
    // the first line is compared; the range comments after it are left out.
    EXPECT_EQ(out.substr(0, out.find('\n')), "bounded_by { sphere { < 1, 2, 3 >, 3.74 } }");
}

}  // namespace
}  // namespace vorn
