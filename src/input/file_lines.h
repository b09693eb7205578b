#pragma once

#include <cstdint>

#include "input/input_file.h"
#include "input/line_feed.h"
#include "input/variable_table.h"
#include "input/variable_watch.h"

namespace vorn {

// A place in the input to come back to.
struct InputMark {
    std::uint64_t offset = 0;
};

// Where the dots come from: the input file and the variables its lines
// assign. A look-ahead takes a mark, reads on, and goes back to it; each
// keeps its own mark, so look-aheads nest.
struct FileLines {
    InputFile file;
    VariableTable variables{};
    // The places the scene text writes numbers at: a radius written as 0
    // there is refused like a radius of 0. Negative: the numbers are not
    // written as text (glTF keeps the radius as a float).
    int decimal_places = 6;
    // When set, lines come from here instead of being read from the file.
    LineFeed* feed = nullptr;
    // When set, told of every variable read and assignment.
    VariableWatch* watch = nullptr;

    InputMark mark() { return InputMark{feed != nullptr ? feed->position() : file.position()}; }
    void go_to(InputMark mark) {
        if (feed != nullptr) {
            feed->go_to(mark.offset);
        } else {
            file.set_position(mark.offset);
        }
    }
    // Back to the start (the survey pass, the grouped layouts). Ends the run
    // when the file changed since it was opened.
    void rewind() {
        if (feed != nullptr) {
            file.check_unchanged();
            feed->go_to(0);
        } else {
            file.rewind();
        }
    }
};

}  // namespace vorn
