#pragma once

namespace vorn {

// One dot of the input: a centre and a radius.
struct DotRecord {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double r = 0.0;
};

}  // namespace vorn
