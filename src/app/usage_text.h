#pragma once

#include <string_view>

namespace vorn {

// What "vorn --help" prints: every option with its argument and default,
// the dots format in brief, the exit statuses and where the manual is.
std::string_view usage_text();

// What "vorn --version" prints.
std::string_view version_text();

}  // namespace vorn
