#pragma once

#include <cstdint>

namespace vorn {

// One dot of the input: a centre and a radius, and where its line starts
// in the input so that a fault found later can say which line it was.
struct DotRecord {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double r = 0.0;
    std::uint64_t offset = 0;
};

// What one read of the dots file found. 4 and 5 are not used.
enum class LineKind : int {
    data_line = 0,
    comment_line = 1,
    blank_line = 2,
    assignment_line = 3,
    end_of_input = 6,
};

}  // namespace vorn
