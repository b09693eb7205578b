#include "geometry/extent_measures.h"

#include <cmath>

namespace vorn {

namespace {

double normaliser(double half) { return half != 0.0 ? 1.0 / half : 1.0; }

}  // namespace

ExtentMeasures measure_extents(const Point3& min, const Point3& max) {
    const Point3 centre{(max.x + min.x) * 0.5, (max.y + min.y) * 0.5, (max.z + min.z) * 0.5};
    // The header's half size is half the side; the bounds take the centre's
    // distance to the maximum instead. The two can round apart, and each
    // text has always been written from its own.
    const Point3 half_side{std::fabs(max.x - min.x) * 0.5, std::fabs(max.y - min.y) * 0.5,
                           std::fabs(max.z - min.z) * 0.5};
    double largest = half_side.x;
    if (half_side.y > largest) largest = half_side.y;
    if (half_side.z > largest) largest = half_side.z;

    ExtentMeasures m;
    m.dimensions = Point3{half_side.x * 2, half_side.y * 2, half_side.z * 2};
    m.centring = Point3{-1 * centre.x, -1 * centre.y, -1 * centre.z};
    // Dots of a radius too small to widen their huge coordinates can leave
    // every half size 0; that scale is then 1 like the per-axis ones.
    m.normalise_all = normaliser(largest);
    m.normalise = Point3{normaliser(half_side.x), normaliser(half_side.y), normaliser(half_side.z)};
    return m;
}

}  // namespace vorn
