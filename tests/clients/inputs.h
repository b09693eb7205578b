#pragma once

#include <cmath>
#include <cstdio>
#include <string>

namespace vorn::client_testing {

// Unequal radii, a sphere inside its neighbour at both ends of the first
// cluster (so links from centre to centre), and a second cluster.
inline const std::string kEnclosed =
    "0 0 0 1.0\n"
    "0.4 0.1 0 0.3\n"
    "2.0 0.8 0.3 0.6\n"
    "3.2 0.2 -0.5 0.25\n"
    "3.8 1.6 0.4 0.8\n"
    "4.2 1.9 0.5 0.2\n"
    "\n"
    "-1.5 2.5 1.0 0.45\n"
    "-0.5 3.5 -0.5 0.2\n"
    "1.0 3.8 -1.2 0.7\n";

// A walk of dots of radius 0.3 around (1e6, 2e6, -3e6), where 32-bit
// floats step by a good part of the radius, in three clusters.
inline std::string far_out_dots() {
    std::string dots;
    char line[96];
    for (int i = 0; i < 600; ++i) {
        if (i != 0 && i % 200 == 0) dots += "\n";
        const double t = i * 0.21;
        std::snprintf(line, sizeof line, "%.4f %.4f %.4f 0.3\n", 1e6 + 3 * std::cos(t) + 0.01 * i,
                      2e6 + 3 * std::sin(t), -3e6 + 0.6 * std::sin(3 * t) + 2.5 * (i / 200));
        dots += line;
    }
    return dots;
}

}  // namespace vorn::client_testing
