#pragma once

namespace vorn {

// The blanks that separate fields in a line of the dots file. Other white
// space (a "\r" before the line break, a form feed) is part of a field.
constexpr bool is_line_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace vorn
