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
};

// Evaluates an assignment or a sum over the variables A to Z. A malformed
// text ends the run through expression_error.
ExpressionValue evaluate_expression(VariableTable& variables, std::string_view text);

// The decimal number that `text` begins with (optional sign, digits,
// optional point and fraction, optional exponent with optional sign), or 0
// when it begins with none. Sets `length` to the characters it used. Never
// hex, "inf" or "nan". Values beyond the double range give +-infinity.
double parse_decimal_prefix(std::string_view text, std::size_t& length);

}  // namespace vorn
