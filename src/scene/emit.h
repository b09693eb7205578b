#pragma once

#include <string_view>

#include "run/run_context.h"

namespace vorn {

// Which member of a dot a number is.
enum class Axis : int { axis_x = 0, axis_y = 1, axis_z = 2, axis_r = 3 };

// What emit_number writes after the value.
enum class SeparatorKind : int { sep_none = 0, sep_comma = 1, sep_space = 2, sep_comma_space = 3 };

// Pieces are written exactly as they stand; nothing in them is interpreted.
template <typename... Pieces>
void emit(RunContext& ctx, const Pieces&... pieces) {
    (ctx.output_file.write(std::string_view(pieces)), ...);
}

template <typename... Pieces>
void emit_line(RunContext& ctx, const Pieces&... pieces) {
    (ctx.output_file.write(std::string_view(pieces)), ...);
    ctx.output_file.put('\n');
}

void write_indent(RunContext& ctx, int depth);

template <typename... Pieces>
void emit_indented(RunContext& ctx, int depth, const Pieces&... pieces) {
    write_indent(ctx, depth);
    emit(ctx, pieces...);
}

template <typename... Pieces>
void emit_line_indented(RunContext& ctx, int depth, const Pieces&... pieces) {
    write_indent(ctx, depth);
    emit_line(ctx, pieces...);
}

// Fixed-point text with decimal_places digits, trailing zeros and then a
// trailing point cut, zero as "0". The text lives in ctx.number_text until
// the next call. A value that is not finite ends the run.
std::string_view format_number(RunContext& ctx, double value);

// A coordinate or radius of a dot: its text, or the common-value name
// (XX, YY, ZZ, RR) when every dot shares it; then the separator.
void emit_number(RunContext& ctx, double value, Axis axis, SeparatorKind separator);

}  // namespace vorn
