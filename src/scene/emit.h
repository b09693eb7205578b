#pragma once

#include <cstring>
#include <string_view>
#include <type_traits>

#include "base/short_word.h"
#include "scene/fixed_format.h"
#include "scene/scene_writer.h"

namespace vorn {

// Which member of a dot a number is.
enum class Axis : int { x = 0, y = 1, z = 2, r = 3 };

// What emit_number writes after the value.
enum class SeparatorKind : int { none = 0, comma = 1, space = 2, comma_space = 3 };

// A number as a piece of emit: written as format_number gives it, but
// straight into the output, without the copy through the number text.
struct FixedNumber {
    double value;
};
inline FixedNumber fixed(double value) { return FixedNumber{value}; }

// format_number's text written straight into the output.
void emit_fixed(SceneWriter& scene, double value);

template <typename Piece>
void emit_piece(SceneWriter& scene, const Piece& piece) {
    if constexpr (std::is_same_v<Piece, FixedNumber>) {
        emit_fixed(scene, piece.value);
    } else if constexpr (std::is_same_v<Piece, ShortWord>) {
        scene.file.write_block16(piece.text, piece.size);
    } else {
        scene.file.write(std::string_view(piece));
    }
}

// Pieces are written exactly as they stand; nothing in them is interpreted.
template <typename... Pieces>
void emit(SceneWriter& scene, const Pieces&... pieces) {
    (emit_piece(scene, pieces), ...);
}

template <typename... Pieces>
void emit_line(SceneWriter& scene, const Pieces&... pieces) {
    (emit_piece(scene, pieces), ...);
    scene.file.put('\n');
}

// Every primitive's line begins with its indentation: sixteen levels of
// blanks copied as one block, and as much of it kept as the depth asks.
inline constexpr int indent_block_depth = 16;
inline constexpr char indent_blanks[3 * indent_block_depth] = {
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
void write_deep_indent(SceneWriter& scene, int depth);

inline void write_indent(SceneWriter& scene, int depth) {
    if (depth > indent_block_depth) {
        write_deep_indent(scene, depth);
        return;
    }
    char* const out = scene.file.reserve(sizeof indent_blanks);
    std::memcpy(out, indent_blanks, sizeof indent_blanks);
    scene.file.commit(3 * static_cast<std::size_t>(depth < 0 ? 0 : depth));
}

template <typename... Pieces>
void emit_indented(SceneWriter& scene, int depth, const Pieces&... pieces) {
    write_indent(scene, depth);
    emit(scene, pieces...);
}

template <typename... Pieces>
void emit_line_indented(SceneWriter& scene, int depth, const Pieces&... pieces) {
    write_indent(scene, depth);
    emit_line(scene, pieces...);
}

// Fixed-point text with decimal_places digits, trailing zeros and then a
// trailing point cut, zero as "0". The text lives in scene.number_text until
// the next call. A value that is not finite ends the run.
std::string_view format_number(SceneWriter& scene, double value);

// The room emit_fixed_vector takes: the three numbers, their separators
// and the longest trailer. The most any writer reserves at once: a scene
// writer's buffer holds at least this.
inline constexpr std::size_t fixed_vector_room = 2 + 3 * (fixed_fast_room + 2) + 2;
inline constexpr std::size_t largest_reserve = fixed_vector_room;

// "< a, b, c >" and then `trailer` (at most two bytes), as emit would
// write them.
void emit_fixed_vector(SceneWriter& scene, double a, double b, double c, std::string_view trailer);

// A coordinate or radius of a dot: its text, or the common-value name
// (XX, YY, ZZ, RR) when every dot shares it; then the separator.
void emit_number(SceneWriter& scene, double value, Axis axis, SeparatorKind separator);

}  // namespace vorn
