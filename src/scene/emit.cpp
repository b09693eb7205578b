#include "scene/emit.h"

#include <charconv>
#include <cmath>

#include "run/messages.h"
#include "scene/fixed_format.h"

namespace vorn {

void write_indent(RunContext& ctx, int depth) {
    for (int i = 0; i < depth; ++i) ctx.output_file.write("   ");
}

std::string_view format_number(RunContext& ctx, double value) {
    char* const first = ctx.number_text.data();
    char* const last = first + ctx.number_text.size();
    if (value == 0.0) {  // negative zero prints as 0
        first[0] = '0';
        return {first, 1};
    }
    static_assert(std::tuple_size_v<decltype(ctx.number_text)> >= fixed_fast_room);
    if (char* const end = format_fixed_fast(first, value, ctx.decimal_places)) {
        return {first, static_cast<std::size_t>(end - first)};
    }
    if (!std::isfinite(value)) fatal_error("A number in the scene text is out of range.");
    const auto [end, ec] = std::to_chars(first, last, value, std::chars_format::fixed, ctx.decimal_places);
    if (ec != std::errc()) fatal_error("A number in the scene text is out of range.");
    std::size_t n = static_cast<std::size_t>(end - first);
    if (ctx.decimal_places > 0) {
        while (n > 0 && first[n - 1] == '0') --n;
        if (n > 0 && first[n - 1] == '.') --n;
    }
    return {first, n};
}

namespace {

constexpr std::string_view common_names[] = {"XX", "YY", "ZZ", "RR"};
constexpr std::string_view separators[] = {"", ",", " ", ", "};

bool written_by_name(const RunContext& ctx, Axis axis) {
    if (ctx.exclude_common_all) return false;
    switch (axis) {
        case Axis::axis_x: return !ctx.exclude_common_x && ctx.common_x;
        case Axis::axis_y: return !ctx.exclude_common_y && ctx.common_y;
        case Axis::axis_z: return !ctx.exclude_common_z && ctx.common_z;
        case Axis::axis_r: return !ctx.exclude_common_r && ctx.common_r;
    }
    return false;
}

}  // namespace

void emit_number(RunContext& ctx, double value, Axis axis, SeparatorKind separator) {
    if (written_by_name(ctx, axis)) {
        ctx.output_file.write(common_names[static_cast<int>(axis)]);
    } else {
        ctx.output_file.write(format_number(ctx, value));
    }
    ctx.output_file.write(separators[static_cast<int>(separator)]);
}

}  // namespace vorn
