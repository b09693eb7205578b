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

// Everything but the angles and the planar lengths they are made from,
// for writers that may not need them: the two atan2 are the dearest part.
LinkGeometry compute_link_span(const DotRecord& first, const DotRecord& second);
void compute_link_angles(LinkGeometry& g);

// The cosine and sine of a turn, so that one turn moving several points
// takes them once.
struct AxisTurn {
    double cos = 1.0;
    double sin = 0.0;
};

AxisTurn axis_turn(double degrees);

// Rotates about axis 0 (x), 1 (y) or 2 (z); any other axis leaves it.
void rotate_point(Point3& point, int axis, const AxisTurn& turn);
void rotate_point(Point3& point, int axis, double degrees);

// The turns that carry the x axis along a link: by -elevation about z,
// then by -azimuth about y; a zero angle is no turn at all.
struct LinkTurns {
    AxisTurn elevation;
    AxisTurn azimuth;
};

LinkTurns link_turns(const LinkGeometry& g);

// The point `distance` along the link from `first`: turned off the x axis
// and moved to the first centre.
Point3 turned_point(const LinkGeometry& g, const LinkTurns& turns, const DotRecord& first, bool from_origin,
                    double distance);

}  // namespace vorn
