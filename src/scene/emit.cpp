#include "scene/emit.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "base/float_chars.h"
#include "base/messages.h"
#include "scene/fixed_format.h"

namespace vorn {

void write_deep_indent(SceneWriter& scene, int depth) {
    for (; depth > 0; depth -= indent_block_depth) write_indent(scene, depth < indent_block_depth ? depth : indent_block_depth);
}

std::string_view format_number(SceneWriter& scene, double value) {
    char* const first = scene.number_text.data();
    char* const last = first + scene.number_text.size();
    if (value == 0.0) {  // negative zero prints as 0
        first[0] = '0';
        return {first, 1};
    }
    static_assert(std::tuple_size_v<decltype(scene.number_text)> >= fixed_fast_room);
    if (char* const end = format_fixed_fast(first, value, scene.options.decimal_places)) {
        return {first, static_cast<std::size_t>(end - first)};
    }
    if (!std::isfinite(value)) fatal_error(Message::scene_number_out_of_range);
    const auto [end, ec] = fixed_chars(first, last, value, scene.options.decimal_places);
    if (ec != std::errc()) fatal_error(Message::scene_number_out_of_range);
    std::size_t n = static_cast<std::size_t>(end - first);
    if (scene.options.decimal_places > 0) {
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
[[gnu::noinline]] void emit_general(SceneWriter& scene, double value) { scene.file.write(format_number(scene, value)); }

// Formats into room of at least fixed_fast_room bytes at `out`; the end of
// the text, or nullptr for what only the general path serves.
inline char* format_into(const SceneWriter& scene, char* out, double value) {
    if (value == 0.0) {  // negative zero prints as 0
        *out = '0';
        return out + 1;
    }
    return format_fixed_fast(out, value, scene.options.decimal_places);
}

}  // namespace

void emit_fixed(SceneWriter& scene, double value) {
    char* const out = scene.file.reserve(fixed_fast_room);
    if (char* const end = format_into(scene, out, value)) {
        scene.file.commit(static_cast<std::size_t>(end - out));
    } else {
        emit_general(scene, value);
    }
}

void emit_fixed_vector(SceneWriter& scene, double a, double b, double c, std::string_view trailer) {
    // One reserve and one commit for the whole text, the numbers formatted
    // one after another into the room: most links write three of these.
    char* const start = scene.file.reserve(fixed_vector_room);
    char* p = start;
    std::memcpy(p, "< ", 2);
    p += 2;
    const double values[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        char* const end = format_into(scene, p, values[i]);
        if (end == nullptr) {
            // Nothing committed yet: the general way, piece by piece.
            emit(scene, "< ", fixed(a), ", ", fixed(b), ", ", fixed(c), " >", trailer);
            return;
        }
        std::memcpy(end, i < 2 ? ", " : " >", 2);
        p = end + 2;
    }
    std::memcpy(p, trailer.data(), trailer.size());
    scene.file.commit(static_cast<std::size_t>(p + trailer.size() - start));
}

void emit_number(SceneWriter& scene, double value, Axis axis, SeparatorKind separator) {
    const int kind = static_cast<int>(separator);
    if (!scene.names[static_cast<int>(axis)]) {
        char* const out = scene.file.reserve(fixed_fast_room + 2);
        if (char* const end = format_into(scene, out, value)) {
            std::memcpy(end, separator_bytes[kind], 2);
            scene.file.commit(static_cast<std::size_t>(end - out) + separators[kind].size());
            return;
        }
        emit_general(scene, value);
    } else {
        scene.file.write(common_names[static_cast<int>(axis)]);
    }
    scene.file.write(separators[kind]);
}

}  // namespace vorn
