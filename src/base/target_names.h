#pragma once

#include <string>
#include <string_view>

#include "base/options.h"

namespace vorn {

// Why a target's reader cannot take `name` as the name of an object or a
// texture (it is not an identifier there, or it is one of its reserved
// words), or "" when it can. glTF keeps names as text: any name will do.
std::string name_problem(Target target, std::string_view name);

}  // namespace vorn
