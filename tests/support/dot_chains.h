#pragma once

#include <string>

namespace vorn::testing {

// A dot line: x = i, y = i % 7, z = i % 3.
inline std::string dot_line(int i, const char* radius) {
    return std::to_string(i) + " " + std::to_string(i % 7) + " " + std::to_string(i % 3) + " " + radius + "\n";
}

// Dots in a row, radii 1 and 0.5 by turns, a cluster break after every
// `break_every` dots: a blank line, or with `noted_breaks` every other one
// a run of blank lines with a note among them. Before dot `repeat`, dot
// repeat - 1 again with another radius, so that the link between the two
// cannot be written.
inline std::string dot_chain(int count, int break_every = 0, int repeat = -1, bool noted_breaks = false) {
    std::string dots;
    for (int i = 0; i < count; ++i) {
        if (i == repeat) dots += dot_line(i - 1, "2");
        dots += dot_line(i, i % 2 == 0 ? "1" : "0.5");
        if (break_every > 0 && i % break_every == break_every - 1) {
            dots += noted_breaks && i % 2 != 0 ? "\n; between\n\n" : "\n";
        }
    }
    return dots;
}

}  // namespace vorn::testing
