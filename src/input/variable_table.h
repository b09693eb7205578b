#pragma once

#include <array>

namespace vorn {

// The variables A to Z, zero at the start of a run, never reset during it.
using VariableTable = std::array<double, 26>;

}  // namespace vorn
