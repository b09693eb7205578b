/*
 * Compares two ways of finding points along a link: direct_end_points, and the turned point worked
 * out from the link's turns. The direct result may be taken where its printed text equals the
 * turned one, so the tests mostly compare formatted text rather than doubles and vary the number
 * of places. One test checks accepted points, one checks links that must be refused, and one
 * checks a distance of zero.
 */
#include <gtest/gtest.h>

#include <string>

#include "geometry/link_geometry.h"
#include "scene/direct_end_points.h"
#include "scene/emit.h"
#include "scene/scene_writer.h"

namespace vorn {
namespace {

std::string text(double v, int places) {
    Options opts;
    opts.decimal_places = places;
    SceneWriter scene{opts};
    return std::string(format_number(scene, v));
}

// Gives the reference answer by the longer way: geometry, then turns, then the point at the
// distance. from_origin holds when the three coordinates of the first centre equal 0.0 exactly.
Point3 turned(const DotRecord& first, const DotRecord& second, double distance) {
    LinkGeometry g = compute_link_geometry(first, second);
    const bool from_origin = first.x == 0.0 && first.y == 0.0 && first.z == 0.0;
    return turned_point(g, link_turns(g), first, from_origin, distance);
}

struct Case {
    DotRecord first, second;
    double distance;
};

// Wherever the direct point is taken, its text is the turned point's.
TEST(DirectEndPoints, AcceptedPointsPrintAsTheTurnedOnes) {
    const Case cases[] = {
        {{20.238, -4.93, -1.02, 0.35}, {20.149, -5.155, -1.339, 0.326}, 0.0117},
        {{20.238, -4.93, -1.02, 0.35}, {20.149, -5.155, -1.339, 0.326}, -0.3},
        {{1, 2, 3, 1}, {1, 2, 7, 1}, 2.25},        // along z
        {{-1, 0.5, 2, 1}, {-4, 0.5, 2, 1}, 1.125},  // along -x: a turn of 180
        {{0, 0, 0, 1}, {3, 4, 12, 1}, 6.5},         // from the origin
        {{1e6, -2e6, 3e5, 1}, {1e6 + 7, -2e6 + 1, 3e5 - 2, 1}, 3.3},
        {{0.0000001, 0.0000002, 0, 1}, {0.0000004, 0.0000001, 0.0000003, 1}, 0.00000007},
    };
    int accepted = 0;
    for (const Case& k : cases) {
        const LinkGeometry span = compute_link_span(k.first, k.second);
        const Point3 want = turned(k.first, k.second, k.distance);
        for (int p = 0; p <= 9; ++p) {
            Point3 got, other;
            // A refusal is a permitted answer, so it is skipped rather than failed, and the two
            // output points are read only after true. Two different distances go into one call,
            // which would show the ends being mixed up.
            if (!direct_end_points(k.first, span, k.distance, k.distance / 3, p, got, other)) continue;
            ++accepted;
            const Point3 want_other = turned(k.first, k.second, k.distance / 3);
            EXPECT_EQ(text(other.x, p), text(want_other.x, p)) << k.distance << " at " << p;
            EXPECT_EQ(text(other.y, p), text(want_other.y, p)) << k.distance << " at " << p;
            EXPECT_EQ(text(other.z, p), text(want_other.z, p)) << k.distance << " at " << p;
            EXPECT_EQ(text(got.x, p), text(want.x, p)) << k.distance << " at " << p;
            EXPECT_EQ(text(got.y, p), text(want.y, p)) << k.distance << " at " << p;
            EXPECT_EQ(text(got.z, p), text(want.z, p)) << k.distance << " at " << p;
        }
    }
    // Ordinary links are taken directly nearly always.
    EXPECT_GT(accepted, 50);
}

TEST(DirectEndPoints, FallsBackWhereTheDigitsCouldDiffer) {
    struct Refusal {
        const char* why;
        Case link;
        int places;
    };
    // In the integer case x is 0.25 + 0.25 = 0.5, halfway between 0 and 1 when no decimals are
    // printed, so the smallest error could change the digit.
    const Refusal refusals[] = {
        // The turns leave cos(90 degrees), not 0: "-0" or "0" at x.
        {"a zero coordinate", {{0, 0, 0, 1}, {0, 1, 1, 1}, 0.5}, 6},
        // 1.0000005 is a rounding boundary at six places.
        {"a boundary", {{1, 2, 3, 1}, {2, 2.5, 3, 1}, 0.0000005 * 1.118033988749895}, 6},
        {"a boundary of the integers", {{0.25, 2, 3, 1}, {2.25, 2, 3, 1}, 0.25}, 0},
        {"huge coordinates", {{1e200, 0, 0, 1}, {1e200, 1e200, 0, 1}, 1e199}, 6},
        {"a tiny difference", {{0, 1, 1, 1}, {1e-160, 2, 1, 1}, 0.5}, 6},
        {"ten places", {{20.238, -4.93, -1.02, 0.35}, {20.149, -5.155, -1.339, 0.326}, 0.0117}, 10},
    };
    for (const Refusal& r : refusals) {
        const LinkGeometry span = compute_link_span(r.link.first, r.link.second);
        Point3 got, other;
        // Either end refuses for the link.
        EXPECT_FALSE(direct_end_points(r.link.first, span, r.link.distance, 0.0, r.places, got, other)) << r.why;
        EXPECT_FALSE(direct_end_points(r.link.first, span, 0.0, r.link.distance, r.places, got, other)) << r.why;
    }
}

TEST(DirectEndPoints, NoDistanceIsTheFirstCentre) {
    const DotRecord first{1.5, -2, 0, 1}, second{4, 4, 4, 2};
    Point3 got, other;
    ASSERT_TRUE(direct_end_points(first, compute_link_span(first, second), 0.0, 0.0, 6, got, other));
    const Point3 want = turned(first, second, 0.0);
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    // x and y must equal the turned values exactly, but z, whose centre is 0, is held just to the
    // same printed text.
    EXPECT_EQ(text(got.z, 6), text(want.z, 6));
}

}  // namespace
}  // namespace vorn
