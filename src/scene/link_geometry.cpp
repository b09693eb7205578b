/*
 * Measures the line between two dot centres and turns points about the coordinate axes. Lengths
 * and signs come from the centre differences, and the two angles, in degrees, come from those,
 * with the axis-aligned cases settled last.
 */
#include "scene/link_geometry.h"

#include <cmath>

namespace vorn {

namespace {

int sign_of(double v) { return v < 0.0 ? -1 : (v > 0.0 ? 1 : 0); }

}  // namespace

LinkGeometry compute_link_geometry(const DotRecord& first, const DotRecord& second) {
    LinkGeometry g;
    const double dx = second.x - first.x;
    const double dy = second.y - first.y;
    const double dz = second.z - first.z;
    g.difference = {dx, dy, dz};
    g.squares = {dx * dx, dy * dy, dz * dz};
    g.length = std::sqrt(g.squares.x + g.squares.y + g.squares.z);
    g.planar = {0.0, std::sqrt(g.squares.x + g.squares.y), std::sqrt(g.squares.x + g.squares.z)};
    g.sign_x = sign_of(dx);
    g.sign_y = sign_of(dy);
    g.sign_z = sign_of(dz);

    const double k = 45.0 / std::atan(1.0);
    const double h = g.planar.z;
    double azimuth = dx != 0.0 ? -std::atan2(dz, dx) * k : 0.0;
    double elevation = h != 0.0 ? std::atan2(dy, h) * k : 0.0;

    // Straight along an axis the angle is fixed, not left to atan2's
    // handling of zeros. A dz of -0 with dx < 0 keeps atan2's +180.
    if (g.sign_z < 0 && g.sign_x == 0) azimuth = 90.0;
    // For dx > 0 and dz = 0, negating atan2's result gives -0; this makes it a plain 0.
    if (g.sign_z == 0 && g.sign_x >= 0) azimuth = 0.0;
    if (g.sign_z > 0 && g.sign_x == 0) azimuth = -90.0;

    if (g.sign_y == 0) elevation = 0.0;
    if (g.sign_y < 0 && g.sign_x == 0 && g.sign_z == 0) elevation = -90.0;
    if (g.sign_y > 0 && g.sign_x == 0 && g.sign_z == 0) elevation = 90.0;

    g.angles = {0.0, azimuth, elevation};
    return g;
}

void rotate_point(Point3& point, int axis, double degrees) {
    const double theta = degrees * (std::atan(1.0) * 4.0 / 180.0);
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    // Each new coordinate needs both old ones, hence the copy. About axis 1, 90 degrees takes (1,
    // 0, 0) to (0, 0, 1) up to rounding. Turning a link's difference by its azimuth about axis 1,
    // then by its elevation about axis 2, lays it along +x.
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

}  // namespace vorn
