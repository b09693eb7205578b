#pragma once

namespace vorn {

// What one read of the dots file found.
enum class LineKind : int {
    data_line,
    comment_line,  // also a line of notes only (";" first)
    blank_line,    // nothing but blanks: a cluster break
    assignment_line,
    end_of_input,
};

}  // namespace vorn
