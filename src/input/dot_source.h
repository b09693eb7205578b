#pragma once

#include <cstdint>

#include "input/input_file.h"
#include "input/variable_table.h"

namespace vorn {

// A place in the input to come back to.
struct InputMark {
    std::uint64_t offset = 0;
};

// Where the dots come from: the input file and the variables its lines
// assign. A look-ahead takes a mark, reads on, and goes back to it; each
// keeps its own mark, so look-aheads nest.
struct DotSource {
    InputFile file;
    VariableTable variables{};
    // The places the scene text writes numbers at: a radius written as 0
    // there is refused like a radius of 0. Negative: the numbers are not
    // written as text (glTF keeps the radius as a float).
    int decimal_places = 6;

    InputMark mark() { return InputMark{file.position()}; }
    void go_to(InputMark mark) { file.set_position(mark.offset); }
    // Back to the start (the survey pass, the grouped layouts). Ends the run
    // when the file changed since it was opened.
    void rewind() { file.rewind(); }
};

}  // namespace vorn
