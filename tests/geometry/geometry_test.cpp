// The shared maths: the link's lengths and turns, the tangent cone, the
// extents of the spheres.

#include <gtest/gtest.h>

#include <string>

#include "geometry/extents.h"
#include "geometry/link_geometry.h"
#include "geometry/tangent_cone.h"
#include "layouts/run_context.h"
#include "scene/emit.h"

namespace vorn {
namespace {

// Formats a value as the scene text does, so results are compared by their printed digits and not
// to the last bit: 3 gives "3", the root of 14 gives "3.741657". The context is built once, from
// options declared before it, and shared by later calls.
std::string six(double v) {
    static Options opts;
    static RunContext ctx{opts};
    return std::string(format_number(ctx.scene, v));
}

TEST(LinkGeometry, LengthsAndAngles) {
    struct Case {
        DotRecord from, to;
        const char *length, *horizontal, *azimuth, *elevation;
    };
    // In the first row the length is the root of 1 + 4 + 9. The horizontal part leaves out y, the
    // root of 1 + 9; the azimuth is minus the angle of (x 1, z 3), and the elevation is the angle
    // of 2 over 3.162278. A vertical link has no horizontal direction and gives azimuth 0, and two
    // dots in one place give 0 throughout.
    const Case cases[] = {
        {{0, 0, 0}, {1, 2, 3}, "3.741657", "3.162278", "-71.565051", "32.311533"},
        {{0, 0, 0}, {3, 0, 0}, "3", "3", "0", "0"},
        {{0, 0, 0}, {-2, 0, 0}, "2", "2", "-180", "0"},
        // -0 as dz: the formula's +180 stands (atan2 of -0 and a negative x).
        {{0, 0, 0}, {-2, 0, -0.0}, "2", "2", "180", "0"},
        {{1, 1, 1}, {1, 5, 1}, "4", "0", "0", "90"},
        {{1, 1, 1}, {1, -5, 1}, "6", "0", "0", "-90"},
        {{0, 0, 0}, {0, 3, 4}, "5", "4", "-90", "36.869898"},
        {{0, 0, 0}, {0, 0, -2}, "2", "2", "90", "0"},
        {{1, 1, 1}, {3, 3, 2}, "3", "2.236068", "-26.565051", "41.810315"},
        {{2, 2, 2}, {2, 2, 2}, "0", "0", "0", "0"},
    };
    for (const Case& c : cases) {
        const LinkGeometry g = compute_link_geometry(c.from, c.to);
        SCOPED_TRACE(::testing::PrintToString(std::vector<double>{c.to.x, c.to.y, c.to.z}));
        EXPECT_EQ(six(g.length), c.length);
        EXPECT_EQ(six(g.horizontal()), c.horizontal);
        EXPECT_EQ(six(g.azimuth()), c.azimuth);
        EXPECT_EQ(six(g.elevation()), c.elevation);
    }
}

// The differences are 2, -2 and 0, and 2.828427 is the root of 4 + 4. The signs have three values,
// with 0 for no difference. The elevation is -45 because the link falls by 2 over a horizontal 2.
TEST(LinkGeometry, DifferenceSquaresPlanarAndSigns) {
    const LinkGeometry g = compute_link_geometry({1, 1, 1}, {3, -1, 1});
    EXPECT_EQ(g.difference.x, 2);
    EXPECT_EQ(g.difference.y, -2);
    EXPECT_EQ(g.difference.z, 0);
    EXPECT_EQ(g.squares.x, 4);
    EXPECT_EQ(g.squares.y, 4);
    EXPECT_EQ(g.squares.z, 0);
    EXPECT_EQ(g.planar.x, 0);
    EXPECT_EQ(six(g.planar.y), "2.828427");
    EXPECT_EQ(g.planar.z, 2);
    EXPECT_EQ(g.sign_x, 1);
    EXPECT_EQ(g.sign_y, -1);
    EXPECT_EQ(g.sign_z, 0);
    EXPECT_EQ(six(g.elevation()), "-45");
}

// Axes are numbered 0, 1, 2 for x, y, z and angles are in degrees. A positive turn runs against
// the right hand rule, which would take x to +y about z. The point is changed in place, so it is
// set again before each turn. The coordinate along the axis is compared exactly, while the others
// need a tolerance because the cosine of 90 degrees is not quite 0 in floating point.
TEST(RotatePoint, TurnsAboutEachAxisAndIgnoresOthers) {
    Point3 p{1, 0, 0};
    rotate_point(p, 2, 90);  // about z: x to -y
    EXPECT_NEAR(p.x, 0, 1e-15);
    EXPECT_NEAR(p.y, -1, 1e-15);
    EXPECT_EQ(p.z, 0);

    p = {1, 0, 0};
    rotate_point(p, 1, 90);  // about y: x to +z
    EXPECT_NEAR(p.x, 0, 1e-15);
    EXPECT_EQ(p.y, 0);
    EXPECT_NEAR(p.z, 1, 1e-15);

    p = {0, 1, 0};
    rotate_point(p, 0, 90);  // about x: y to -z
    EXPECT_EQ(p.x, 0);
    EXPECT_NEAR(p.y, 0, 1e-15);
    EXPECT_NEAR(p.z, -1, 1e-15);

    p = {1, 2, 3};
    rotate_point(p, 0, 180);
    EXPECT_NEAR(p.y, -2, 1e-14);
    EXPECT_NEAR(p.z, -3, 1e-14);

    // An axis outside 0 to 2 is accepted and leaves the point exactly as it was.
    for (int axis : {-1, 3, 7}) {
        p = {1, 2, 3};
        rotate_point(p, axis, 45);
        EXPECT_EQ(p.x, 1);
        EXPECT_EQ(p.y, 2);
        EXPECT_EQ(p.z, 3);
    }
}

TEST(TangentCone, WorkedExample) {
    // The larger radius goes in first. With radii 1 and 0.5 at distance 4, u is 1 * 0.5 / 4 =
    // 0.125 and w is 0.5 * 0.5 / 4 = 0.0625, so m = 4 - 0.125 + 0.0625 = 3.9375. The ring radius
    // c1 is the root of 1 - 0.125 * 0.125, c2 is half of it, and the slope ratio is m / (c1 - c2).
    const TangentCone c = compute_tangent_cone(1, 0.5, 4);
    EXPECT_EQ(c.t, 4);
    EXPECT_EQ(c.d, 8);
    EXPECT_EQ(c.u, 0.125);
    EXPECT_EQ(c.w, 0.0625);
    EXPECT_EQ(c.m, 3.9375);
    EXPECT_EQ(six(c.c1), "0.992157");
    EXPECT_EQ(six(c.c2), "0.496078");
    EXPECT_EQ(six(c.slope_ratio), "7.937254");

    // Both rings move towards the smaller sphere. With the larger first they lie at u and at 4 +
    // w; with the larger second they lie at -w and at 4 - u, and the ring radii change places.
    const ConnectorEnds first = connector_ends(RadiusOrder::first_larger, c, 1, 0.5, 4);
    EXPECT_EQ(first.start, 0.125);
    EXPECT_EQ(first.start_radius, c.c1);
    EXPECT_EQ(first.end, 4.0625);
    EXPECT_EQ(first.end_radius, c.c2);
    const ConnectorEnds second = connector_ends(RadiusOrder::second_larger, c, 0.5, 1, 4);
    EXPECT_EQ(second.start, -0.0625);
    EXPECT_EQ(second.start_radius, c.c2);
    EXPECT_EQ(second.end, 3.875);
    EXPECT_EQ(second.end_radius, c.c1);
    // With equal radii the cone's values play no part, so an empty one will do: the ends stay at
    // the centres with the dots' own radii.
    const ConnectorEnds equal = connector_ends(RadiusOrder::radii_equal, TangentCone{}, 0.7, 0.7, 4);
    EXPECT_EQ(equal.start, 0);
    EXPECT_EQ(equal.start_radius, 0.7);
    EXPECT_EQ(equal.end, 4);
    EXPECT_EQ(equal.end_radius, 0.7);
}

TEST(TangentCone, OneSphereInsideTheOtherRunsCentreToCentre) {
    struct Case { double larger, smaller, length, slope; };
    // One sphere holds the other when the difference of the radii is at least the distance. The
    // slope is then the length over that difference: 1 / (3 - 1) = 0.5.
    const Case cases[] = {
        {2, 1, 1, 1},      // touching from inside: the tangent cone would be 0/0
        {3, 1, 1, 0.5},    // enclosed
        {5, 0.5, 2, 2 / 4.5},
    };
    for (const Case& k : cases) {
        const TangentCone c = compute_tangent_cone(k.larger, k.smaller, k.length);
        EXPECT_EQ(c.u, 0);
        EXPECT_EQ(c.w, 0);
        EXPECT_EQ(c.m, k.length);
        EXPECT_EQ(c.c1, k.larger);
        EXPECT_EQ(c.c2, k.smaller);
        EXPECT_EQ(c.slope_ratio, k.slope);
        for (RadiusOrder order : {RadiusOrder::first_larger, RadiusOrder::second_larger}) {
            // The radii passed as 0 do not matter to the positions, which are the two centres
            // because u and w are 0.
            const ConnectorEnds e = connector_ends(order, c, 0, 0, k.length);
            EXPECT_EQ(e.start, 0);
            EXPECT_EQ(e.end, k.length);
        }
    }
}

TEST(TangentCone, RadiusOrder) {
    EXPECT_EQ(radius_order(2, 1), RadiusOrder::first_larger);
    EXPECT_EQ(radius_order(1, 2), RadiusOrder::second_larger);
    EXPECT_EQ(radius_order(1.5, 1.5), RadiusOrder::radii_equal);
}

TEST(Extents, DotCornersWidenClusterThenOverallPerAxis) {
    const DotExtent e = dot_extent(DotRecord{1, 2, 3, 0.5});
    EXPECT_EQ(e.low.x, 0.5);
    EXPECT_EQ(e.low.z, 2.5);
    EXPECT_EQ(e.high.y, 2.5);

    Extents x;
    // The reset comes first and gives both the cluster and the overall extents the box of one dot,
    // here -1 to 1 on each axis; later dots can only widen it.
    reset_extents(x, DotRecord{0, 0, 0, 1});
    add_dot_to_extents(DotRecord{5, -3, 0, 1}, x);  // widens x up, y down, z not at all
    EXPECT_EQ(x.cluster_max.x, 6);
    EXPECT_EQ(x.cluster_min.y, -4);
    EXPECT_EQ(x.cluster_max.z, 1);
    EXPECT_EQ(x.cluster_min.z, -1);
    EXPECT_EQ(x.overall_max.x, 6);
    EXPECT_EQ(x.overall_min.y, -4);

    // A new cluster starts from one dot; the overall extents keep all.
    start_cluster_extents(x, DotRecord{10, 10, 10, 1});
    add_dot_to_extents(DotRecord{12, 10, 10, 1}, x);
    // The cluster now knows only the dots at x 10 and 12, so it spans 9 to 13, while the overall
    // extents still reach down to the first dot's -1 in x and the second's -4 in y.
    EXPECT_EQ(x.cluster_min.x, 9);
    EXPECT_EQ(x.cluster_max.x, 13);
    EXPECT_EQ(x.overall_min.x, -1);
    EXPECT_EQ(x.overall_max.x, 13);
    EXPECT_EQ(x.overall_min.y, -4);
    EXPECT_EQ(x.overall_max.z, 11);
}

}  // namespace
}  // namespace vorn
