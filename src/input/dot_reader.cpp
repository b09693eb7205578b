#include "input/dot_reader.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "base/fault_explanation.h"
#include "base/float_chars.h"
#include "base/messages.h"
#include "input/decimal_text.h"
#include "input/expression.h"
#include "input/line_blank.h"
#include "input/reading_warnings.h"

namespace vorn {

namespace {


// A message shows no more of a line than this.
constexpr std::size_t longest_echo = 4096;

// Only on the way out of a run: the line as the message shows it.
[[noreturn]] void reject_line(Message message, std::string_view line, bool had_break) {
    std::string shown(line.substr(0, longest_echo));
    if (line.size() > longest_echo) shown += "...";
    if (had_break) shown += '\n';
    line_error(message, shown);
}

// A line whose fields go on past what the reader holds of a line.
[[noreturn]] void reject_too_long(std::string_view line, bool had_break) {
    try {
        reject_line(Message::number_out_of_range, line, had_break);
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

// A plain line of fewer than four fields, explained by what it most
// likely was meant as.
[[noreturn]] void reject_short_line(std::string_view line, bool had_break) {
    try {
        reject_line(Message::insufficient_data, line, had_break);
    } catch (RunFailure& failure) {
        if (std::string why = short_line_explanation(line); !why.empty()) failure.explanation = std::move(why);
        throw;
    }
}

// The fourth field of a plain line, as the reader passes over it.
std::string_view fourth_field(std::string_view line) {
    const char* p = line.data();
    const char* const end = p + line.size();
    const char* start = p;
    for (int field = 0; field < 4; ++field) {
        while (p != end && is_line_blank(*p)) ++p;
        start = p;
        while (p != end && *p != ' ' && *p != ';') ++p;
    }
    const char* text_end = p;
    while (text_end != start && is_line_blank(text_end[-1])) --text_end;
    return {start, static_cast<std::size_t>(text_end - start)};
}

[[noreturn]] void reject_radius(double r, int places, std::string_view line, bool plain) {
    try {
        fatal_error(Message::invalid_radius);
    } catch (RunFailure& failure) {
        int needed = -1;
        for (int p = places + 1; p <= 9 && needed < 0; ++p) {
            if (!written_as_zero(r, p)) needed = p;
        }
        std::string why = short_line_explanation(line).starts_with("this line begins with")
                              ? short_line_explanation(line)
                              : radius_explanation(r, places, needed, plain ? fourth_field(line) : std::string_view());
        if (!why.empty()) failure.explanation = std::move(why);
        throw;
    }
}

bool opens_assignment(const char* p, const char* end) {
    if (*p < 'A' || *p > 'Z') return false;
    ++p;
    while (p != end && is_line_blank(*p)) ++p;
    return p != end && *p == '=';
}

// Plain form: four space-separated fields, tabs kept inside a field.
// When warning: true when a field holds more than the number it begins
// with, or text other than blanks follows the fourth before the note; then
// the line may deserve a warning (plain_line_warning tells).
template <bool warning>
bool read_plain_fields(std::string_view line, const char* note, bool had_break, DotRecord& dot) {
    double values[4];
    const char* p = line.data();
    const char* const end = p + line.size();
    // What the fields hold past their numbers, 0 when nothing.
    [[maybe_unused]] std::ptrdiff_t slack = 0;
    for (int field = 0; field < 4; ++field) {
        while (p != end && is_line_blank(*p)) ++p;
        // No number text holds a space or ";", so the number read from here
        // is the one the field begins with.
        values[field] = read_decimal(p, end, p);
        [[maybe_unused]] const char* const number_end = p;
        while (p != end && *p != ' ' && *p != ';') ++p;
        if constexpr (warning) slack |= p - number_end;
        if (field < 3 && (p == end || *p == ';')) reject_short_line(line, had_break);
    }
    if constexpr (warning) {
        if (p != note) {
            while (p != note && is_line_blank(*p)) ++p;
            slack |= note - p;
        }
    }
    dot.x = values[0];
    dot.y = values[1];
    dot.z = values[2];
    dot.r = values[3];
    if constexpr (warning) return slack != 0;
    return false;
}

// The fields of a plain line, read again as read_plain_fields reads them,
// and what the reading made of each that is more than a number. False when
// every field is a number after all (a tab after it is a blank). The text
// goes to `out` only when there is an `out`.
bool plain_line_warning(std::string_view line, const char* note, std::string* out) {
    const char* p = line.data();
    const char* const end = p + line.size();
    std::string_view no_number[4];
    int no_numbers = 0;
    std::string_view partly[4];
    double partly_value[4];
    int partlies = 0;
    bool tab_inside = false;
    for (int field = 0; field < 4; ++field) {
        while (p != end && is_line_blank(*p)) ++p;
        const char* const start = p;
        const char* number_end = p;
        const double value = read_decimal(p, end, number_end);
        while (p != end && *p != ' ' && *p != ';') ++p;
        const char* text_end = p;
        while (text_end != number_end && is_line_blank(text_end[-1])) --text_end;
        if (text_end == number_end) continue;
        const std::string_view text(start, static_cast<std::size_t>(text_end - start));
        if (text.find('\t') != std::string_view::npos) tab_inside = true;
        if (number_end == start) {
            no_number[no_numbers++] = text;
        } else {
            partly[partlies] = text;
            partly_value[partlies++] = value;
        }
    }
    while (p != note && is_line_blank(*p)) ++p;
    const char* rest_end = note;
    while (rest_end != p && is_line_blank(rest_end[-1])) --rest_end;
    const std::string_view rest(p, static_cast<std::size_t>(rest_end - p));
    if (no_numbers == 0 && partlies == 0 && rest.empty()) return false;
    if (out == nullptr) return true;

    const auto next_clause = [&] {
        if (!out->empty()) *out += "; ";
    };
    if (no_numbers > 0) {
        next_clause();
        for (int i = 0; i < no_numbers; ++i) {
            if (i > 0) *out += i + 1 == no_numbers ? " and " : ", ";
            append_quoted(*out, no_number[i]);
        }
        *out += no_numbers == 1 ? " is not a number; read as 0" : " are not numbers; read as 0";
    }
    for (int i = 0; i < partlies; ++i) {
        next_clause();
        append_quoted(*out, partly[i]);
        *out += " read as ";
        append_value(*out, partly_value[i]);
    }
    if (!rest.empty()) {
        next_clause();
        bool one_field = true;
        for (char c : rest) one_field = one_field && !is_line_blank(c);
        if (one_field) *out += "a fifth field ";
        append_quoted(*out, rest);
        *out += one_field ? " is ignored" : " after the fourth field is ignored";
    }
    if (tab_inside) *out += "; a tab does not part the fields of a plain line, a space does";
    return true;
}

// The text of a comma-form field or an assignment as a warning quotes it.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_line_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_line_blank(text.back())) text.remove_suffix(1);
    return text;
}

void add_read_as(std::string& out, std::string_view text, std::string_view stored, double value) {
    if (!out.empty()) out += "; ";
    append_quoted(out, trimmed(text));
    out += " read as ";
    out += stored;
    append_value(out, value);
}

// What a comma-form line read: the variables, and whether a field read
// loosely (only when warning).
struct CommaReading {
    std::uint32_t reads = 0;
    bool loose = false;
};

// Comma form: x, y and z up to their commas, r up to the note.
template <bool warning>
void read_expression_fields(FileLines& source, std::string_view data, std::string_view line, bool had_break,
                            std::uint64_t line_start, DotRecord& dot, CommaReading& reading,
                            [[maybe_unused]] VariableWatch* watch) {
    double values[4];
    std::size_t start = 0;
    for (int field = 0; field < 4; ++field) {
        std::size_t end = data.size();
        if (field < 3) end = data.find(',', start);
        const ExpressionValue result =
            evaluate_expression<warning>(source.variables, data.substr(start, end - start));
        if (result.assigned) reject_line(Message::invalid_assignment, line, had_break);
        if constexpr (warning) {
            reading.reads |= result.reads;
            reading.loose |= result.loose;
        }
        values[field] = result.value;
        start = end + 1;
    }
    // A dot's line assigns nothing: its reads are told once, for the line.
    if constexpr (warning) watch->saw_reads(reading.reads, line_start);
    dot.x = values[0];
    dot.y = values[1];
    dot.z = values[2];
    dot.r = values[3];
}

// Kept out of the reader's own code: a clean line never comes here. A
// comma-form line's fields are read again, as they read the first time
// (no field stores anything), to tell which read loosely.
[[gnu::noinline, gnu::cold]] void warn_data_line(ReadingWarnings& warnings, const VariableTable& values,
                                                std::string_view line, const char* note, std::size_t commas,
                                                std::uint32_t unassigned) {
    std::string fields;
    std::string* const out = warnings.keeps_more() ? &fields : nullptr;
    if (commas == 0) {
        if (plain_line_warning(line, note, out)) warnings.add(std::move(fields), 0);
        return;
    }
    // Read even when the line will only be counted: it counts only if a
    // field read loosely or a variable was unassigned.
    const std::string_view data(line.data(), static_cast<std::size_t>(note - line.data()));
    VariableTable variables = values;
    bool loose = false;
    std::size_t start = 0;
    for (int field = 0; field < 4; ++field) {
        std::size_t end = data.size();
        if (field < 3) end = data.find(',', start);
        const std::string_view text = data.substr(start, end - start);
        const ExpressionValue result = evaluate_expression<true>(variables, text);
        if (result.loose) {
            loose = true;
            if (out != nullptr) add_read_as(fields, text, "", result.value);
        }
        start = end + 1;
    }
    if (loose || unassigned != 0) warnings.add(std::move(fields), unassigned);
}

[[gnu::noinline]] void warn_assignment(ReadingWarnings& warnings, std::string_view data,
                                       const ExpressionValue& result) {
    const std::uint32_t unassigned = result.reads & ~warnings.assigned;
    if (result.assigned && result.target >= 0) warnings.stored(result.target);
    if (unassigned == 0 && !result.loose) return;
    std::string fields;
    if (result.loose && warnings.keeps_more() && result.target >= 0) {
        const char stored[] = {static_cast<char>('A' + result.target), ' ', '=', ' '};
        add_read_as(fields, data, std::string_view(stored, sizeof stored), result.value);
    }
    warnings.add(std::move(fields), unassigned);
}

}  // namespace

namespace {

// A byte order mark that an editor put before the first line.
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// Read in two versions: the survey's warns, every other reading does not
// look at what a warning needs.
template <bool warning>
LineKind read_line_text(FileLines& source, std::string_view text, bool had_break, std::uint64_t start,
                        DotRecord& dot, ReadingWarnings* warnings, VariableWatch* watch);

template <bool warning>
LineKind read_any_line(FileLines& source, DotRecord& dot, ReadingWarnings* warnings, VariableWatch* watch) {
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
        return read_line_text<warning>(source, text, had_break, start, dot, warnings, watch);
    } catch (RunFailure& failure) {
        if (failure.fault == FaultKind::input_line && failure.input_offset < 0) {
            failure.input_offset = static_cast<std::int64_t>(start);
        }
        throw;
    }
}

}  // namespace

LineKind FileLines::next(DotRecord& dot) { return read_any_line<false>(*this, dot, nullptr, nullptr); }

LineKind read_dot_line(FileLines& source, DotRecord& dot, ReadingWarnings& warnings, VariableWatch& watch) {
    return read_any_line<true>(source, dot, &warnings, &watch);
}

namespace {

template <bool warning>
LineKind read_line_text(FileLines& source, std::string_view text, bool had_break, std::uint64_t start,
                        DotRecord& dot, [[maybe_unused]] ReadingWarnings* warnings,
                        [[maybe_unused]] VariableWatch* watch) {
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
        kind = p == end ? LineKind::blank : LineKind::comment;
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
        const ExpressionValue result = evaluate_expression<warning>(source.variables, data);
        if constexpr (warning) watch->saw_assignment(result, start);
        if constexpr (warning) warn_assignment(*warnings, data, result);
        return LineKind::assignment;
    }
    if (commas == 1 || commas == 2) reject_line(Message::insufficient_commas, line, had_break);
    if (commas > 3) reject_line(Message::too_many_commas, line, had_break);
    // Beyond what is held there is no telling what the fields hold.
    if (data_cut && (commas != 0 || !plain_numbers_fit(p, end))) reject_too_long(line, had_break);

    DotRecord read;
    bool loose_plain = false;
    CommaReading comma_reading;
    if (commas == 0) {
        loose_plain = read_plain_fields<warning>(line, note, had_break, read);
    } else {
        read_expression_fields<warning>(source, data, line, had_break, start, read, comma_reading, watch);
    }
    // Nothing infinite or undefined may reach the scene text.
    if (!std::isfinite(read.x) || !std::isfinite(read.y) || !std::isfinite(read.z) || !std::isfinite(read.r)) {
        reject_line(Message::number_out_of_range, line, had_break);
    }
    // Checked on every read: an assignment can change a radius between passes.
    if (!(read.r > 0.0) || written_as_zero(read.r, source.decimal_places)) {
        reject_radius(read.r, source.decimal_places, line, commas == 0);
    }
    // Only a line read whole warns.
    if constexpr (warning) {
        if (commas == 0) {
            if (loose_plain) [[unlikely]] warn_data_line(*warnings, source.variables, line, note, 0, 0);
        } else {
            const std::uint32_t unassigned = comma_reading.reads & ~warnings->assigned;
            if (comma_reading.loose || unassigned != 0) [[unlikely]] {
                warn_data_line(*warnings, source.variables, line, note, commas, unassigned);
            }
        }
    }
    read.offset = start;
    dot = read;
    // The plain form does not depend on the variables: a look-ahead's read
    // serves the next read of the same line.
    if (commas == 0) input.remember(start, LineKind::data, read);
    return LineKind::data;
}

}  // namespace

void read_to_end(FileLines& source) {
    std::string_view text;
    bool had_break = false;
    while (source.file.next_line(text, had_break)) {
    }
    source.file.rewind();
}

void skip_notes(LineSource& source, LineKind& kind, DotRecord& dot) {
    while (kind == LineKind::comment || kind == LineKind::assignment) kind = read_dot_line(source, dot);
}

void skip_non_data(LineSource& source, LineKind& kind, DotRecord& dot) {
    while (kind == LineKind::comment || kind == LineKind::assignment || kind == LineKind::blank) {
        kind = read_dot_line(source, dot);
    }
}

LineKind peek_for_data(LineSource& source) {
    DotRecord scratch;
    const InputMark back = source.mark();
    LineKind kind;
    do {
        kind = read_dot_line(source, scratch);
    } while (kind != LineKind::data && kind != LineKind::end_of_input);
    source.go_to(back);
    return kind;
}

void read_next_dot(LineSource& source, LineKind& kind, DotRecord& dot) {
    do {
        kind = read_dot_line(source, dot);
    } while (kind == LineKind::comment || kind == LineKind::blank || kind == LineKind::assignment);
}

}  // namespace vorn
