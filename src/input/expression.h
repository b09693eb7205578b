#pragma once

#include <cstdint>
#include <string_view>

#include "input/variable_table.h"

namespace vorn {

struct ExpressionValue {
    double value = 0.0;
    bool assigned = false;  // the text was "letter = sum" and the sum was stored
    int target = -1;         // the variable stored (0 for A), when assigned
    std::uint32_t reads = 0;  // one bit per variable read (bit 0: A)
    // Only when asked for: a number's text went on past the number it
    // begins with (2x, 1e), or text after the whole expression was passed
    // over (1 2, a stray ")").
    bool loose = false;
};

// Evaluates an assignment or a sum over the variables A to Z. A malformed
// text ends the run through expression_error. With `note_loose`, the
// value tells whether the text was read loosely; without, that costs
// nothing.
template <bool note_loose = false>
ExpressionValue evaluate_expression(VariableTable& variables, std::string_view text);

// The decimal number that `text` begins with (optional sign, digits,
// optional point and fraction, optional exponent with optional sign), or 0
// when it begins with none. Sets `length` to the characters it used. Never
// hex, "inf" or "nan". Values beyond the double range give +-infinity.
double parse_decimal_prefix(std::string_view text, std::size_t& length);

}  // namespace vorn
