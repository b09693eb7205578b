#pragma once

#include <string>
#include <vector>

#include "glb_file.h"

namespace vorn::testing {

// Everything a reader relies on beyond the container: every view inside
// the buffer, accessors inside their views and aligned, min and max exactly
// the bounds of the data, indices inside their primitive's vertices, unit
// normals. Each problem found is one line of the result.
std::vector<std::string> check_glb_data(const GlbFile& file);

// A file converted with "glb" and these words from these dots, taken apart.
GlbFile convert_glb(const std::string& dots, const std::vector<std::string>& words);

// The dots of the tests: unequal radii, an enclosed sphere, two clusters.
extern const char* const mixed_dots;

}  // namespace vorn::testing
