#pragma once

#include <string>
#include <string_view>

#include "run/run_failure.h"

namespace vorn {

// The plain explanations that follow a message on standard error. The
// messages themselves are fixed; these say what is wrong and how to mend it.
inline constexpr std::string_view lone_dot_explanation =
    "with option m every cluster needs at least two dots, and this dot stands alone between blank lines; "
    "add a dot to its cluster, remove the blank line before or after it, or leave out m";
inline constexpr std::string_view degenerate_link_explanation =
    "this dot has the same centre as the dot it is joined to (line {line}), so no cone can join them; "
    "move or remove one of the two";

// Sets the fault kind and explanation of a failure from its message text.
void explain_message(std::string_view message, RunFailure& failure);
// For the four expression error codes.
std::string_view expression_explanation(int code);
// For an option word that is not an option; a word that names an existing
// file is most likely an input given without its `i`.
void explain_invalid_option(std::string_view word, RunFailure& failure);

}  // namespace vorn
