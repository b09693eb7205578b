#include "scene/emit.h"

#include <charconv>
#include <cmath>
#include <cstring>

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
    if (char* const end = format_fixed_fast(first, value, ctx.options.decimal_places)) {
        return {first, static_cast<std::size_t>(end - first)};
    }
    if (!std::isfinite(value)) fatal_error("A number in the scene text is out of range.");
    const auto [end, ec] = std::to_chars(first, last, value, std::chars_format::fixed, ctx.options.decimal_places);
    if (ec != std::errc()) fatal_error("A number in the scene text is out of range.");
    std::size_t n = static_cast<std::size_t>(end - first);
    if (ctx.options.decimal_places > 0) {
        while (n > 0 && first[n - 1] == '0') --n;
        if (n > 0 && first[n - 1] == '.') --n;
    }
    return {first, n};
}

namespace {

constexpr std::string_view common_names[] = {"XX", "YY", "ZZ", "RR"};
constexpr std::string_view separators[] = {"", ",", " ", ", "};
// The separators padded to two bytes, for one fixed-size store.
constexpr char separator_bytes[4][2] = {{' ', ' '}, {',', ' '}, {' ', ' '}, {',', ' '}};

// The text of a number the fast formatter does not serve, through the
// number text; rare, so kept out of the callers.
[[gnu::noinline]] void emit_general(RunContext& ctx, double value) { ctx.output_file.write(format_number(ctx, value)); }

// Formats into room of at least fixed_fast_room bytes at `out`; the end of
// the text, or nullptr for what only the general path serves.
inline char* format_into(const RunContext& ctx, char* out, double value) {
    if (value == 0.0) {  // negative zero prints as 0
        *out = '0';
        return out + 1;
    }
    return format_fixed_fast(out, value, ctx.options.decimal_places);
}

}  // namespace

void emit_fixed(RunContext& ctx, double value) {
    char* const out = ctx.output_file.reserve(fixed_fast_room);
    if (char* const end = format_into(ctx, out, value)) {
        ctx.output_file.commit(static_cast<std::size_t>(end - out));
    } else {
        emit_general(ctx, value);
    }
}

void emit_number(RunContext& ctx, double value, Axis axis, SeparatorKind separator) {
    const int kind = static_cast<int>(separator);
    if (!ctx.survey.common[static_cast<int>(axis)]) {
        char* const out = ctx.output_file.reserve(fixed_fast_room + 2);
        if (char* const end = format_into(ctx, out, value)) {
            std::memcpy(end, separator_bytes[kind], 2);
            ctx.output_file.commit(static_cast<std::size_t>(end - out) + separators[kind].size());
            return;
        }
        emit_general(ctx, value);
    } else {
        ctx.output_file.write(common_names[static_cast<int>(axis)]);
    }
    ctx.output_file.write(separators[kind]);
}

}  // namespace vorn
