#pragma once

namespace vorn {

enum class RadiusOrder : int { first_larger = 0, second_larger = 1, radii_equal = 2 };

RadiusOrder radius_order(double r1, double r2);

// The truncated cone tangent to two spheres of unequal radii, R1 the larger,
// R2 the smaller, their centres `length` apart.
struct TangentCone {
    double t = 0.0;            // smaller centre to the apex
    double d = 0.0;            // larger centre to the apex
    double u = 0.0;            // larger circle of tangency, from its centre
    double w = 0.0;            // smaller circle of tangency, from its centre
    double m = 0.0;            // length between the two circles
    double c1 = 0.0;           // radius at the larger end
    double c2 = 0.0;           // radius at the smaller end
    double slope_ratio = 1.0;  // axial length per unit change of radius
};

TangentCone compute_tangent_cone(double larger, double smaller, double length);

// Where the connector starts and ends along the link, measured from the
// first centre towards the second, and its radius there.
struct ConnectorEnds {
    double start = 0.0;
    double start_radius = 0.0;
    double end = 0.0;
    double end_radius = 0.0;
};

ConnectorEnds connector_ends(RadiusOrder order, const TangentCone& cone, double r1, double r2,
                             double length);

}  // namespace vorn
