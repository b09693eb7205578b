/*
 * Words the fatal messages and throws them; nothing is printed here. Each public function builds
 * its whole text and hands it to fail, which throws it as a RunFailure, so none of them returns
 * and callers need no code after the call. The failure also carries whether the screen is to be
 * cleared, which only expression_error turns off.
 */
#include "run/messages.h"

#include <charconv>
#include <string>

namespace vorn {
namespace {

[[noreturn]] void fail(std::string text, bool clear_screen = true) {
    throw RunFailure{std::move(text), clear_screen};
}

// The "%.8lf" text of a finite or non-finite double, locale-free.
void append_fixed8(std::string& out, double value) {
    // The longest result fits: a sign, 309 digits for the largest double, the point and 8 decimals
    // make 319 characters.
    char buf[400];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 8);
    if (ec != std::errc()) {
        out += "?";
        return;
    }
    out.append(buf, end);
}

// Indexed by the expression error code, so the order is fixed: code 3 is the division by zero.
constexpr std::string_view expression_texts[] = {
    "some sort of syntax error in variable usage",
    "unbalanced parentheses in variable usage",
    "no expression present for variable",
    "divide by zero in variable usage",
};

}  // namespace

void fatal_error(std::string_view message) {
    std::string text = "\nVORN ERR: ";
    text += message;
    text += "\n";
    fail(std::move(text));
}

void invalid_option(std::string_view word) {
    std::string text = "VORN ERR: Invalid option: ";
    text += word;
    text += "\n";
    fail(std::move(text));
}

void line_error(std::string_view message, std::string_view line_text) {
    std::string text = "\nVORN ERR: ";
    text += message;
    text += "\n          ";
    text += line_text;
    text += "\n";
    fail(std::move(text));
}

void lone_cluster_error(std::int64_t line_number) {
    std::string text = "\nVORN ERR: Lone coodinate found at line: ";
    text += std::to_string(line_number);
    text += "\n          You need at least 2 coordinates in each cluster to use /m\n";
    fail(std::move(text));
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
    text += target == Target::target_vivid ? "Vivid " : "Polyray ";
    text += "in this version.\n";
    fail(std::move(text));
}

void degenerate_link_error(const RunContext& ctx, const DotRecord& first, const DotRecord& second) {
    std::string text = "\nVORN ERR:\n   Degenerate cone coordinates encountered in ";
    text += ctx.input_name;
    text += " -\n   These coordinates must be different to produce a valid cone:\n";
    // Both dots are printed by one loop so that their lines stay alike: x, y, z, then r.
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
    fail(std::move(text));
}

void expression_error(int code, std::string_view shown) {
    std::string text = "\nVORN ERR: Ooops, ";
    // A code outside 0 to 3 would read past the table, so it falls back to the first text.
    text += expression_texts[code >= 0 && code <= 3 ? code : 0];
    text += ":\n          [";
    // No more of a line than a person can read.
    constexpr std::size_t longest_echo = 4096;
    // substr stops at the end of a shorter text. One of exactly 4096 bytes is shown whole; from
    // 4097 on it is cut and the dots say so.
    text += shown.substr(0, longest_echo);
    if (shown.size() > longest_echo) text += "...";
    text += "]\n";
    fail(std::move(text), false);
}

}  // namespace vorn
