/*
 * Builds the text of each error and throws it as a RunFailure, so control leaves through the stack
 * and none of the public functions returns. Fixed messages take their words from message_text and
 * let explain fill in the fault kind and explanation, while the others assemble their words here
 * and set those fields by hand where they apply. Both kinds end in one of the two fail overloads,
 * the string one leaving every field but the text at its default.
 */
#include "base/messages.h"

#include <cerrno>
#include <charconv>
#include <string>

#include "base/dialect.h"
#include "base/fault_explanation.h"
#include "base/float_chars.h"

namespace vorn {
namespace {

[[noreturn]] void fail(std::string text) {
    RunFailure failure;
    failure.text = std::move(text);
    throw failure;
}

[[noreturn]] void fail(RunFailure failure) { throw failure; }

// The "%.8lf" text of a finite or non-finite double, locale-free.
void append_fixed8(std::string& out, double value) {
    char buf[400];
    auto [end, ec] = fixed_chars(buf, buf + sizeof buf, value, 8);
    if (ec != std::errc()) {
        out += "?";
        return;
    }
    out.append(buf, end);
}

}  // namespace

void fatal_error(Message message) {
    // Taken first: building the text may touch errno.
    const int error_number = errno;
    RunFailure failure;
    failure.text = failure_opening;
    failure.text += message_text(message);
    failure.text += "\n";
    explain(message, failure);
    // Only file faults keep errno; for other kinds it could be left over from an unrelated call,
    // so error_number stays 0.
    if (failure.fault == FaultKind::input_file || failure.fault == FaultKind::output_file) {
        failure.error_number = error_number;
    }
    fail(std::move(failure));
}

void internal_fault(std::string_view what) {
    std::string text(failure_opening);
    text += what;
    text += "\n";
    fail(std::move(text));
}

void invalid_option(std::string_view word) {
    RunFailure failure;
    failure.text = "VORN ERR: Invalid option: ";
    failure.text += word;
    failure.text += "\n";
    explain_invalid_option(word, failure);
    fail(std::move(failure));
}

void line_error(Message message, std::string_view line_text) {
    RunFailure failure;
    failure.text = failure_opening;
    failure.text += message_text(message);
    failure.text += "\n          ";
    failure.text += line_text;
    failure.text += "\n";
    explain(message, failure);
    fail(std::move(failure));
}

// The offset becomes signed because RunFailure uses -1 for an unknown position.
void lone_cluster_error(std::int64_t line_number, std::uint64_t dot_offset) {
    RunFailure failure;
    failure.text = "\nVORN ERR: Lone coodinate found at line: ";
    failure.text += std::to_string(line_number);
    failure.text += "\n          You need at least 2 coordinates in each cluster to use /m\n";
    failure.fault = FaultKind::input_line;
    failure.input_offset = static_cast<std::int64_t>(dot_offset);
    failure.explanation = lone_dot_explanation;
    fail(std::move(failure));
}

void option_conflict(std::string_view first, std::string_view second) {
    std::string text = "\nVORN ERR: /";
    text += first;
    text += " and /";
    text += second;
    text += " cannot be combined\n";
    fail(std::move(text));
}

void unsupported_option(Target target, std::string_view keyword) {
    std::string text = "\nVORN ERR: VORN does not support the /";
    text += keyword;
    text += " parameter for ";
    // The label runs straight into "in this version.", so a space between them has to come from
    // the label itself.
    text += dialect_of(target).message_label;
    text += "in this version.\n";
    fail(std::move(text));
}

void degenerate_link_error(std::string_view input_name, const DotRecord& first, const DotRecord& second,
                           bool written_alike) {
    RunFailure failure;
    failure.fault = FaultKind::input_line;
    // The second dot's line is reported as the one at fault and the first becomes other_offset.
    // Both explanations still hold the placeholder {line} at this point, which stands for the line
    // of that other dot.
    failure.input_offset = static_cast<std::int64_t>(second.offset);
    failure.other_offset = static_cast<std::int64_t>(first.offset);
    failure.explanation = written_alike ? flat_link_explanation : degenerate_link_explanation;
    std::string& text = failure.text;
    text = "\nVORN ERR:\n   Degenerate cone coordinates encountered in ";
    text += input_name;
    text += " -\n   These coordinates must be different to produce a valid cone:\n";
    for (int set = 1; set <= 2; ++set) {
        const DotRecord& d = set == 1 ? first : second;
        text += set == 1 ? "   Set 1: " : "   Set 2: ";
        append_fixed8(text, d.x);
        text += ' ';
        append_fixed8(text, d.y);
        text += ' ';
        append_fixed8(text, d.z);
        text += ' ';
        append_fixed8(text, d.r);
        text += '\n';
    }
    fail(std::move(failure));
}

void glb_range_error(const DotRecord& dot) {
    RunFailure failure;
    failure.fault = FaultKind::input_line;
    failure.input_offset = static_cast<std::int64_t>(dot.offset);
    failure.explanation = glb_range_explanation;
    failure.text = "\nVORN ERR: A dot is out of the range of glTF's numbers:\n   ";
    const double values[4] = {dot.x, dot.y, dot.z, dot.r};
    for (int i = 0; i < 4; ++i) {
        // The shortest form of a double takes at most 24 characters, as in
        // -2.2250738585072014e-308, so 32 suffice and the error code is not looked at. A
        // coordinate of 1e39 shows as 1e+39.
        char number[32];
        const auto end = shortest_chars(number, number + sizeof number, values[i]).ptr;
        if (i != 0) failure.text += ' ';
        failure.text.append(number, end);
    }
    failure.text += '\n';
    fail(std::move(failure));
}

void expression_error(ExpressionFault fault, std::string_view shown) {
    RunFailure failure;
    failure.clear_screen = false;
    failure.text = "\nVORN ERR: Ooops, ";
    failure.text += expression_fault_text(fault);
    failure.text += ":\n          [";
    // No more of a line than a person can read.
    constexpr std::size_t longest_echo = 4096;
    // substr clamps to the length, so short expressions pass whole; one of 5000 characters shows
    // its first 4096 and then "...".
    failure.text += shown.substr(0, longest_echo);
    if (shown.size() > longest_echo) failure.text += "...";
    failure.text += "]\n";
    failure.fault = FaultKind::input_line;
    failure.explanation = expression_explanation(fault);
    fail(std::move(failure));
}

}  // namespace vorn
