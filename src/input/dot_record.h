#pragma once

namespace vorn {

// One dot of the input: a centre and a radius.
struct DotRecord {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double r = 0.0;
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
