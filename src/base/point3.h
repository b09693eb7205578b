#pragma once

namespace vorn {

// A corner, a centre, a size or a direction.
struct Point3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

}  // namespace vorn
