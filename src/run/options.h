#pragma once

#include <string>
#include <vector>

#include "run/run_context.h"

namespace vorn {

// Fills the option fields of the context from the words after the
// program's name; ends the run on the first invalid word or combination.
void parse_options(const std::vector<std::string>& words, RunContext& ctx);

}  // namespace vorn
