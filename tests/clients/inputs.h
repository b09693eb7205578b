#pragma once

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

}  // namespace vorn::client_testing
