/*
 * Turns the line between two dot centres into a length, signs and two angles, and uses those
 * angles to place points along it. The span comes first, because compute_link_angles reads the
 * difference, squares and signs it leaves. link_turns then takes the cosines and sines once, and
 * turned_point applies them to as many distances as wanted.
 */
#include "geometry/link_geometry.h"

#include <cmath>

namespace vorn {

namespace {

int sign_of(double v) { return v < 0.0 ? -1 : (v > 0.0 ? 1 : 0); }

}  // namespace

LinkGeometry compute_link_geometry(const DotRecord& first, const DotRecord& second) {
    LinkGeometry g = compute_link_span(first, second);
    compute_link_angles(g);
    return g;
}

LinkGeometry compute_link_span(const DotRecord& first, const DotRecord& second) {
    LinkGeometry g;
    const double dx = second.x - first.x;
    const double dy = second.y - first.y;
    const double dz = second.z - first.z;
    g.difference = {dx, dy, dz};
    g.squares = {dx * dx, dy * dy, dz * dz};
    g.length = std::sqrt(g.squares.x + g.squares.y + g.squares.z);
    g.sign_x = sign_of(dx);
    g.sign_y = sign_of(dy);
    g.sign_z = sign_of(dz);
    return g;
}

void compute_link_angles(LinkGeometry& g) {
    const double dx = g.difference.x;
    const double dy = g.difference.y;
    const double dz = g.difference.z;
    g.planar = {0.0, std::sqrt(g.squares.x + g.squares.y), std::sqrt(g.squares.x + g.squares.z)};
    // Degrees in a radian: atan(1) is pi / 4, so this is 180 / pi.
    const double k = 45.0 / std::atan(1.0);
    const double h = g.planar.z;
    double azimuth = dx != 0.0 ? -std::atan2(dz, dx) * k : 0.0;
    double elevation = h != 0.0 ? std::atan2(dy, h) * k : 0.0;

    // Straight along an axis the angle is fixed, not left to atan2's
    // handling of zeros. A dz of -0 with dx < 0 keeps atan2's +180.
    if (g.sign_z < 0 && g.sign_x == 0) azimuth = 90.0;
    // This also takes in dx = 0, so a vertical link and coincident centres both get azimuth 0.
    if (g.sign_z == 0 && g.sign_x >= 0) azimuth = 0.0;
    if (g.sign_z > 0 && g.sign_x == 0) azimuth = -90.0;

    if (g.sign_y == 0) elevation = 0.0;
    // A vertical link has H = 0 and so came out with elevation 0 above; its real angle is set here
    // from the sign of dy.
    if (g.sign_y < 0 && g.sign_x == 0 && g.sign_z == 0) elevation = -90.0;
    if (g.sign_y > 0 && g.sign_x == 0 && g.sign_z == 0) elevation = 90.0;

    g.angles = {0.0, azimuth, elevation};
}

AxisTurn axis_turn(double degrees) {
    const double theta = degrees * (std::atan(1.0) * 4.0 / 180.0);
    return {std::cos(theta), std::sin(theta)};
}

void rotate_point(Point3& point, int axis, double degrees) { rotate_point(point, axis, axis_turn(degrees)); }

// A positive angle about z carries +x towards -y: 90 degrees takes (1, 0, 0) to (0, -1, 0). This
// is why link_turns negates its angles.
void rotate_point(Point3& point, int axis, const AxisTurn& turn) {
    const double c = turn.cos;
    const double s = turn.sin;
    // Both new coordinates need the old pair, so the first assignment must not feed the second.
    const Point3 old = point;
    switch (axis) {
        case 0:
            point.y = c * old.y + s * old.z;
            point.z = c * old.z - s * old.y;
            break;
        case 1:
            point.x = c * old.x - s * old.z;
            point.z = c * old.z + s * old.x;
            break;
        case 2:
            point.x = c * old.x + s * old.y;
            point.y = c * old.y - s * old.x;
            break;
        default:
            break;
    }
}

LinkTurns link_turns(const LinkGeometry& g) {
    LinkTurns turns;
    if (g.elevation() != 0.0) turns.elevation = axis_turn(-g.elevation());
    if (g.azimuth() != 0.0) turns.azimuth = axis_turn(-g.azimuth());
    return turns;
}

// Elevation must come before azimuth, as it tips the point within the x-y plane and the turn about
// y then swings it round. For a difference of (0, 3, 4) the azimuth is -90 and the elevation about
// 36.87; a distance of 5 goes from (5, 0, 0) to (4, 3, 0) and then to (0, 3, 4), up to rounding.
Point3 turned_point(const LinkGeometry& g, const LinkTurns& turns, const DotRecord& first, bool from_origin,
                    double distance) {
    Point3 p{distance, 0.0, 0.0};
    if (g.elevation() != 0.0) rotate_point(p, 2, turns.elevation);
    if (g.azimuth() != 0.0) rotate_point(p, 1, turns.azimuth);
    // With from_origin the result stays relative to the first centre.
    if (!from_origin) {
        p.x = p.x + first.x;
        p.y = p.y + first.y;
        p.z = p.z + first.z;
    }
    return p;
}

}  // namespace vorn
