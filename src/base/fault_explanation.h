#pragma once

#include <string>
#include <string_view>

#include "base/message_text.h"
#include "base/run_failure.h"

namespace vorn {

// The plain explanations that follow a message on standard error. The
// messages themselves are fixed; these say what is wrong and how to mend it.
inline constexpr std::string_view lone_dot_explanation =
    "with option m every cluster needs at least two dots, and this dot stands alone between blank lines; "
    "add a dot to its cluster, remove the blank line before or after it, or leave out m";
inline constexpr std::string_view degenerate_link_explanation =
    "this dot has the same centre as the dot it is joined to (line {line}), so no cone can join them; "
    "move or remove one of the two";
inline constexpr std::string_view flat_link_explanation =
    "this dot and the dot it is joined to (line {line}) are so close that, at the run's decimal places, the "
    "cone between them is written with both ends alike, which a ray tracer refuses; use more decimal places "
    "(options 0 to 9) or move the dots apart";

inline constexpr std::string_view glb_range_explanation =
    "glTF holds 32-bit floats: this dot's sphere reaches beyond about 3.4e38, or its radius rounds to 0 "
    "there; scale the data";

// What standard error adds to a fixed message: what the failure is about
// and, unless the caller knows more, what is wrong and how to mend it.
struct MessageExplanation {
    FaultKind fault;
    std::string_view text;
};
MessageExplanation explanation_of(Message message);
// Names the failure's message and sets its fault kind and explanation.
void explain(Message message, RunFailure& failure);
std::string_view expression_explanation(ExpressionFault fault);
// For an option word that is not an option; a word that names an existing
// file is most likely an input given without its `i`.
void explain_invalid_option(std::string_view word, RunFailure& failure);

// For a plain line with fewer than four fields: what it most likely was
// meant as (a comment begun with "#", an assignment to a lower-case
// letter, numbers parted by tabs), or "" when nothing tells.
std::string short_line_explanation(std::string_view line);

// For a refused radius `r`: when it is greater than 0 but written as 0 at
// the run's `places`, which places write it (`needed`, or -1 when none up
// to 9 do); when `field` (the plain form's fourth field) is no number,
// that it read as 0; else "".
std::string radius_explanation(double r, int places, int needed, std::string_view field);

}  // namespace vorn
