#pragma once

#include "base/dot_record.h"
#include "base/point3.h"

namespace vorn {

struct LinkGeometry {
    Point3 difference;     // second centre - first centre
    Point3 squares;        // dx^2, dy^2, dz^2
    Point3 planar;         // 0, sqrt(dx^2 + dy^2), sqrt(dx^2 + dz^2) = H
    Point3 angles;         // 0, azimuth A, elevation E (degrees)
    int sign_x = 0, sign_y = 0, sign_z = 0;
    double length = 0.0;   // L

    double horizontal() const { return planar.z; }
    double azimuth() const { return angles.y; }
    double elevation() const { return angles.z; }
};

LinkGeometry compute_link_geometry(const DotRecord& first, const DotRecord& second);

// Rotates about axis 0 (x), 1 (y) or 2 (z); any other axis leaves it.
void rotate_point(Point3& point, int axis, double degrees);

}  // namespace vorn
