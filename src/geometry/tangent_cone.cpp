#include "geometry/tangent_cone.h"

#include <cmath>

namespace vorn {

RadiusOrder radius_order(double r1, double r2) {
    if (r1 > r2) return RadiusOrder::first_larger;
    if (r1 < r2) return RadiusOrder::second_larger;
    return RadiusOrder::radii_equal;
}

TangentCone compute_tangent_cone(double larger, double smaller, double length) {
    TangentCone c;
    if (larger - smaller >= length) {
        // The smaller sphere lies inside the larger or touches it from
        // inside: there is no tangent cone (0/0 when touching, a cone
        // outside both when enclosed). Run centre to centre instead.
        c.u = 0.0;
        c.w = 0.0;
        c.m = length;
        c.c1 = larger;
        c.c2 = smaller;
        c.slope_ratio = length / (larger - smaller);
        return c;
    }
    c.t = smaller / (larger - smaller) * length;
    c.d = length + c.t;
    c.u = larger * larger / c.d;
    c.w = smaller * smaller / c.t;
    c.m = length - c.u + c.w;
    c.c1 = std::sqrt(std::fabs(larger * larger - c.u * c.u));
    c.c2 = std::sqrt(std::fabs(smaller * smaller - c.w * c.w));
    c.slope_ratio = c.m / std::fabs(c.c1 - c.c2);
    return c;
}

ConnectorEnds connector_ends(RadiusOrder order, const TangentCone& cone, double r1, double r2,
                             double length) {
    switch (order) {
        case RadiusOrder::first_larger:
            return {std::fabs(cone.u), cone.c1, std::fabs(cone.u) + std::fabs(cone.m), cone.c2};
        case RadiusOrder::second_larger:
            return {-std::fabs(cone.w), cone.c2, std::fabs(cone.m) - std::fabs(cone.w), cone.c1};
        case RadiusOrder::radii_equal:
            break;
    }
    return {0.0, r1, length, r2};
}

}  // namespace vorn
