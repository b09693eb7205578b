#pragma once

#include "base/point3.h"

namespace vorn {

// What the header tells of the overall extents, as its text and the glTF
// file's extras both give it: the sizes, the translation that centres the
// object and the scales that normalise it (1 where a half size is 0).
struct ExtentMeasures {
    Point3 dimensions;
    Point3 centring;
    double normalise_all = 1.0;
    Point3 normalise;  // per axis
};

ExtentMeasures measure_extents(const Point3& min, const Point3& max);

}  // namespace vorn
