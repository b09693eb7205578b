#include "input/dot_reader.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "base/float_chars.h"
#include "base/messages.h"
#include "input/decimal_text.h"
#include "input/expression.h"
#include "input/line_blank.h"

namespace vorn {

namespace {


// A data line whose fields go on past the longest line held.
constexpr std::string_view too_long_message = "Number out of range in this line:";

// A message shows no more of a line than this.
constexpr std::size_t longest_echo = 4096;

// Only on the way out of a run: the line as the message shows it.
[[noreturn]] void reject_line(std::string_view message, std::string_view line, bool had_break) {
    std::string shown(line.substr(0, longest_echo));
    if (line.size() > longest_echo) shown += "...";
    if (had_break) shown += '\n';
    line_error(message, shown);
}

// A line whose fields go on past what the reader holds of a line.
[[noreturn]] void reject_too_long(std::string_view line, bool had_break) {
    try {
        reject_line(too_long_message, line, had_break);
    } catch (RunFailure& failure) {
        failure.explanation =
            "this line is longer than the 16 MiB that VORN holds of a line, and its fields go on past them; "
            "put each dot and assignment on a line of its own";
        throw;
    }
}

// Whether the four numbers of a plain line begin and end in this text, the
// start of a line too long to hold: what follows them does not matter.
bool plain_numbers_fit(const char* p, const char* end) {
    for (int field = 0; field < 4; ++field) {
        while (p != end && is_line_blank(*p)) ++p;
        if (p == end) return false;
        static_cast<void>(read_decimal(p, end, p));
        if (p == end) return false;
        while (p != end && *p != ' ' && *p != ';') ++p;
    }
    return true;
}

// The first `c` in [from, to), or `to`.
const char* find_char(const char* from, const char* to, char c) {
    const void* found = std::memchr(from, c, static_cast<std::size_t>(to - from));
    return found == nullptr ? to : static_cast<const char*>(found);
}

// Greater than 0, yet written as "0" at the run's places: a sphere that a
// ray tracer draws as nothing, or as radius 1.
bool written_as_zero(double r, int places) {
    static constexpr double first_digit[10] = {1, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8, 1e-9};
    if (places < 0 || places > 9 || r >= first_digit[places]) return false;
    char text[32];
    const auto [end, ec] = fixed_chars(text, text + sizeof text, r, places);
    if (ec != std::errc()) return false;
    for (const char* c = text; c != end; ++c) {
        if (*c != '0' && *c != '.') return false;
    }
    return true;
}

bool opens_assignment(const char* p, const char* end) {
    if (*p < 'A' || *p > 'Z') return false;
    ++p;
    while (p != end && is_line_blank(*p)) ++p;
    return p != end && *p == '=';
}

// Plain form: four space-separated fields, tabs kept inside a field.
void read_plain_fields(std::string_view line, bool had_break, DotRecord& dot) {
    double values[4];
    const char* p = line.data();
    const char* const end = p + line.size();
    for (int field = 0; field < 4; ++field) {
        while (p != end && is_line_blank(*p)) ++p;
        // No number text holds a space or ";", so the number read from here
        // is the one the field begins with.
        values[field] = read_decimal(p, end, p);
        while (p != end && *p != ' ' && *p != ';') ++p;
        if (field < 3 && (p == end || *p == ';')) reject_line("Insufficient data in this line:", line, had_break);
    }
    dot.x = values[0];
    dot.y = values[1];
    dot.z = values[2];
    dot.r = values[3];
}

// Comma form: x, y and z up to their commas, r up to the note.
void read_expression_fields(DotSource& source, std::string_view data, std::string_view line, bool had_break,
                            std::uint64_t line_start, DotRecord& dot) {
    double values[4];
    std::size_t start = 0;
    for (int field = 0; field < 4; ++field) {
        std::size_t end = data.size();
        if (field < 3) end = data.find(',', start);
        const ExpressionValue result = evaluate_expression(source.variables, data.substr(start, end - start));
        if (result.assigned) reject_line("Invalid variable assignment in this line:", line, had_break);
        if (source.watch != nullptr) source.watch->saw_reads(result.reads, line_start);
        values[field] = result.value;
        start = end + 1;
    }
    dot.x = values[0];
    dot.y = values[1];
    dot.z = values[2];
    dot.r = values[3];
}

}  // namespace

namespace {

// A byte order mark that an editor put before the first line.
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

LineKind read_line_text(DotSource& source, std::string_view text, bool had_break, std::uint64_t start,
                        DotRecord& dot);

}  // namespace

LineKind read_dot_line(DotSource& source, DotRecord& dot) {
    if (source.feed != nullptr) return source.feed->next(dot);
    InputFile& input = source.file;
    LineKind kind;
    if (input.recall(kind, dot)) return kind;
    const std::uint64_t start = input.offset();

    std::string_view text;
    bool had_break = false;
    if (!input.next_line(text, had_break)) return LineKind::end_of_input;
    if (start == 0 && text.substr(0, byte_order_mark.size()) == byte_order_mark) {
        text.remove_prefix(byte_order_mark.size());
    }
    // Costs nothing until a line fails; then the failure learns its line.
    try {
        return read_line_text(source, text, had_break, start, dot);
    } catch (RunFailure& failure) {
        if (failure.fault == FaultKind::input_line && failure.input_offset < 0) {
            failure.input_offset = static_cast<std::int64_t>(start);
        }
        throw;
    }
}

namespace {

LineKind read_line_text(DotSource& source, std::string_view text, bool had_break, std::uint64_t start,
                        DotRecord& dot) {
    InputFile& input = source.file;
    LineKind kind;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end && is_line_blank(*p)) ++p;
    if (p == end || *p == ';') {
        if (input.line_was_cut()) [[unlikely]] {
            InputFile::LineRest rest;
            input.skip_rest_of_line(rest, false);
        }
        kind = p == end ? LineKind::blank_line : LineKind::comment_line;
        input.remember(start, kind, dot);
        return kind;
    }
    const std::string_view line(p, static_cast<std::size_t>(end - p));

    const char* const note = find_char(p, end, ';');
    const std::string_view data(p, static_cast<std::size_t>(note - p));
    // Commas are rare: a plain line costs one search.
    std::size_t commas = 0;
    for (const char* q = find_char(p, note, ','); q != note; q = find_char(q + 1, note, ',')) ++commas;
    // A line too long to hold: its data may go on past what is held.
    bool data_cut = false;
    if (input.line_was_cut()) [[unlikely]] {
        data_cut = note == end;
        InputFile::LineRest rest;
        input.skip_rest_of_line(rest, data_cut);
        commas += rest.commas;
        had_break = rest.had_break;
    }
    // Assignments run again on every read: never remembered.
    if (opens_assignment(p, end)) {
        if (data_cut) reject_too_long(line, had_break);
        const ExpressionValue result = evaluate_expression(source.variables, data);
        if (source.watch != nullptr) source.watch->saw_assignment(result, start);
        return LineKind::assignment_line;
    }
    if (commas == 1 || commas == 2) reject_line("Insufficient commas in this line:", line, had_break);
    if (commas > 3) reject_line("Too many commas in this line:", line, had_break);
    // Beyond what is held there is no telling what the fields hold.
    if (data_cut && (commas != 0 || !plain_numbers_fit(p, end))) reject_too_long(line, had_break);

    DotRecord read;
    if (commas == 0) {
        read_plain_fields(line, had_break, read);
    } else {
        read_expression_fields(source, data, line, had_break, start, read);
    }
    // Nothing infinite or undefined may reach the scene text.
    if (!std::isfinite(read.x) || !std::isfinite(read.y) || !std::isfinite(read.z) || !std::isfinite(read.r)) {
        reject_line("Number out of range in this line:", line, had_break);
    }
    // Checked on every read: an assignment can change a radius between passes.
    if (!(read.r > 0.0) || written_as_zero(read.r, source.decimal_places)) {
        fatal_error("Invalid radius value encountered");
    }
    read.offset = start;
    dot = read;
    // The plain form does not depend on the variables: a look-ahead's read
    // serves the next read of the same line.
    if (commas == 0) input.remember(start, LineKind::data_line, read);
    return LineKind::data_line;
}

}  // namespace

void read_to_end(DotSource& source) {
    std::string_view text;
    bool had_break = false;
    while (source.file.next_line(text, had_break)) {
    }
    source.file.rewind();
}

void skip_notes(DotSource& source, LineKind& kind, DotRecord& dot) {
    while (kind == LineKind::comment_line || kind == LineKind::assignment_line) kind = read_dot_line(source, dot);
}

void skip_non_data(DotSource& source, LineKind& kind, DotRecord& dot) {
    while (kind == LineKind::comment_line || kind == LineKind::assignment_line || kind == LineKind::blank_line) {
        kind = read_dot_line(source, dot);
    }
}

LineKind peek_for_data(DotSource& source) {
    DotRecord scratch;
    const InputMark back = source.mark();
    LineKind kind;
    do {
        kind = read_dot_line(source, scratch);
    } while (kind != LineKind::data_line && kind != LineKind::end_of_input);
    source.go_to(back);
    return kind;
}

void read_next_dot(DotSource& source, LineKind& kind, DotRecord& dot) {
    do {
        kind = read_dot_line(source, dot);
    } while (kind == LineKind::comment_line || kind == LineKind::blank_line || kind == LineKind::assignment_line);
}

}  // namespace vorn
