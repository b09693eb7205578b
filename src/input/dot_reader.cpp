#include "input/dot_reader.h"

#include <cmath>
#include <cstring>
#include <string>

#include "input/expression.h"
#include "run/messages.h"

namespace vorn {

namespace {

constexpr bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Only on the way out of a run: the line as the message shows it.
[[noreturn]] void reject_line(std::string_view message, std::string_view line, bool had_break) {
    std::string shown(line);
    if (had_break) shown += '\n';
    line_error(message, shown);
}

// The text up to the first ";" (or all of it).
std::string_view before_note(std::string_view text) {
    const void* semicolon = text.empty() ? nullptr : std::memchr(text.data(), ';', text.size());
    if (semicolon == nullptr) return text;
    return text.substr(0, static_cast<std::size_t>(static_cast<const char*>(semicolon) - text.data()));
}

bool opens_assignment(std::string_view line) {
    if (line[0] < 'A' || line[0] > 'Z') return false;
    std::size_t i = 1;
    while (i < line.size() && is_blank(line[i])) ++i;
    return i < line.size() && line[i] == '=';
}

// Plain form: four space-separated fields, tabs kept inside a field.
void read_plain_fields(std::string_view line, bool had_break, DotRecord& dot) {
    double values[4];
    const std::size_t n = line.size();
    std::size_t p = 0;
    for (int field = 0; field < 4; ++field) {
        while (p < n && is_blank(line[p])) ++p;
        // No number text holds a space or ";", so the number read from here
        // is the one the field begins with.
        std::size_t used = 0;
        values[field] = parse_decimal_prefix(line.substr(p), used);
        p += used;
        while (p < n && line[p] != ' ' && line[p] != ';') ++p;
        if (field < 3 && (p == n || line[p] == ';')) reject_line("Insufficient data in this line:", line, had_break);
    }
    dot.x = values[0];
    dot.y = values[1];
    dot.z = values[2];
    dot.r = values[3];
}

// Comma form: x, y and z up to their commas, r up to the note.
void read_expression_fields(RunContext& ctx, std::string_view data, std::string_view line, bool had_break,
                            DotRecord& dot) {
    double values[4];
    std::size_t start = 0;
    for (int field = 0; field < 4; ++field) {
        std::size_t end = data.size();
        if (field < 3) end = data.find(',', start);
        const ExpressionValue result = evaluate_expression(ctx.variables, data.substr(start, end - start));
        if (result.assigned) reject_line("Invalid variable assignment in this line:", line, had_break);
        values[field] = result.value;
        start = end + 1;
    }
    dot.x = values[0];
    dot.y = values[1];
    dot.z = values[2];
    dot.r = values[3];
}

}  // namespace

LineKind read_dot_line(RunContext& ctx, DotRecord& dot) {
    std::string_view text;
    bool had_break = false;
    if (!ctx.input_file.next_line(text, had_break)) return LineKind::end_of_input;

    std::size_t first = 0;
    while (first < text.size() && is_blank(text[first])) ++first;
    const std::string_view line = text.substr(first);
    if (line.empty()) return LineKind::blank_line;
    if (line[0] == ';') return LineKind::comment_line;

    const std::string_view data = before_note(line);
    if (opens_assignment(line)) {
        evaluate_expression(ctx.variables, data);
        return LineKind::assignment_line;
    }

    std::size_t commas = 0;
    for (const char c : data) commas += c == ',' ? 1 : 0;
    if (commas == 1 || commas == 2) reject_line("Insufficient commas in this line:", line, had_break);
    if (commas > 3) reject_line("Too many commas in this line:", line, had_break);

    DotRecord read;
    if (commas == 0) {
        read_plain_fields(line, had_break, read);
    } else {
        read_expression_fields(ctx, data, line, had_break, read);
    }
    // Nothing infinite or undefined may reach the scene text.
    if (!std::isfinite(read.x) || !std::isfinite(read.y) || !std::isfinite(read.z) || !std::isfinite(read.r)) {
        reject_line("Number out of range in this line:", line, had_break);
    }
    // Checked on every read: an assignment can change a radius between passes.
    if (!(read.r > 0.0)) fatal_error("Invalid radius value encountered");
    dot = read;
    return LineKind::data_line;
}

std::int64_t measure_longest_line(RunContext& ctx) {
    ctx.input_file.set_position(0);
    std::size_t longest = 0;
    std::string_view text;
    bool had_break = false;
    while (ctx.input_file.next_line(text, had_break)) {
        if (text.size() > longest) longest = text.size();
    }
    ctx.input_file.rewind();
    return static_cast<std::int64_t>(longest) + 2;
}

void skip_notes(RunContext& ctx, LineKind& kind, DotRecord& dot) {
    while (kind == LineKind::comment_line || kind == LineKind::assignment_line) kind = read_dot_line(ctx, dot);
}

void skip_non_data(RunContext& ctx, LineKind& kind, DotRecord& dot) {
    while (kind == LineKind::comment_line || kind == LineKind::assignment_line || kind == LineKind::blank_line) {
        kind = read_dot_line(ctx, dot);
    }
}

void read_to_break(RunContext& ctx, LineKind& kind, DotRecord& dot) {
    kind = LineKind::comment_line;
    do {
        kind = read_dot_line(ctx, dot);
        tick_progress(ctx);
    } while (kind != LineKind::data_line && kind != LineKind::blank_line && kind != LineKind::end_of_input);
}

LineKind peek_for_data(RunContext& ctx) {
    DotRecord scratch;
    save_input_position(ctx);
    LineKind kind;
    do {
        kind = read_dot_line(ctx, scratch);
    } while (kind != LineKind::data_line && kind != LineKind::end_of_input);
    restore_input_position(ctx);
    return kind;
}

void read_next_dot(RunContext& ctx, LineKind& kind, DotRecord& dot) {
    do {
        kind = read_dot_line(ctx, dot);
    } while (kind == LineKind::comment_line || kind == LineKind::blank_line || kind == LineKind::assignment_line);
}

void save_input_position(RunContext& ctx) { ctx.saved_position = ctx.input_file.position(); }
void restore_input_position(RunContext& ctx) { ctx.input_file.set_position(ctx.saved_position); }
void save_input_position_2(RunContext& ctx) { ctx.saved_position_2 = ctx.input_file.position(); }
void restore_input_position_2(RunContext& ctx) { ctx.input_file.set_position(ctx.saved_position_2); }

void rewind_input(RunContext& ctx) { ctx.input_file.rewind(); }

}  // namespace vorn
