#pragma once

#include <string>
#include <vector>

#include "base/options.h"

namespace vorn {

// The options the words after the program's name ask for, derived members
// set; ends the run on the first invalid word or combination.
Options parse_options(const std::vector<std::string>& words);

}  // namespace vorn
