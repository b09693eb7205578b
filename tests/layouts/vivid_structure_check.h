#pragma once

#include <string>

namespace vorn::testing {

// Checks the macro structure of a Vivid scene body and returns what is wrong
// ("" when it is sound). Named: the body opens with the "#define" line, every
// line of the macro but its last ends with the continuation mark (" \", or
// " \ " on the opening and texture lines), the last line is a primitive, and
// only comment lines follow the macro. Unnamed: no line carries a mark.
std::string check_vivid_macro(const std::string& body, bool named);

}  // namespace vorn::testing
