#pragma once

namespace vorn {

// What one read of the dots file found.
enum class LineKind : int {
    data,
    comment,  // also a line of notes only (";" first)
    blank,    // nothing but blanks: a cluster break
    assignment,
    end_of_input,
};

}  // namespace vorn
