/*
 * Checks that the text printed by a failed run is one complete message of a known form, and aborts
 * the process with that text on stderr if it is not. check_failure_text strips the frame from the
 * front and then tries the message forms in turn. A form that matches returns, and a broken one
 * ends in report, which does not come back, so the code after a check may rely on what it tested.
 * The tables hold wordings that are compared whole, while text quoted from the input is looked up
 * in the input itself.
 */
#pragma once

// What a failed run may print: exactly one message of one of the program's
// forms. Shared by the fuzz targets, which abort on anything else.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace vorn::fuzzing {

inline constexpr std::string_view fatal_texts[] = {
    "Unable to open input file",
    "Unable to open output file",
    "Input and output files must be different",
    "A problem occurred writing the output file.",
    "A problem occurred reading the input file.",
    "Unable to allocate string memory",
    "File i/o error [fsetpos]",
    "File i/o error [fgetpos]",
    "Invalid radius value encountered",
    "No data found in input file!",
    "You need at least two sets of coordinates to process",
    "Multi (/m) parameter selected, but no blanks in data",
    "A number in the scene text is out of range.",
    "Missing texture name",
    "Missing fudge value",
    "Missing input filename",
    "Missing object name",
    "Missing output filename",
    "Missing cone texture name",
    "Missing sphere texture name",
};

inline constexpr std::string_view line_texts[] = {
    "Insufficient commas in this line:",
    "Too many commas in this line:",
    "Insufficient data in this line:",
    "Invalid variable assignment in this line:",
    "Number out of range in this line:",
};

// Compared with what stands between "Ooops, " and the colon that comes before the bracketed
// expression.
inline constexpr std::string_view expression_texts[] = {
    "some sort of syntax error in variable usage",
    "unbalanced parentheses in variable usage",
    "no expression present for variable",
    "divide by zero in variable usage",
};

// Fatal messages that a run on a readable input and a writable output
// must never give: they would mean a fault of the program itself.
inline bool is_file_fault(std::string_view message) {
    return message == "Unable to open input file" || message == "Unable to open output file" ||
           message == "Input and output files must be different" ||
           message == "A problem occurred writing the output file." ||
           message == "A problem occurred reading the input file." || message == "File i/o error [fsetpos]" ||
           message == "File i/o error [fgetpos]";
}

[[noreturn]] inline void report(std::string_view what, std::string_view text) {
    // A string_view need not end in a null byte, so the sizes are passed as precisions. The output
    // of either text still stops early at a null byte inside it.
    std::fprintf(stderr, "%.*s\n--- message ---\n%.*s\n--- end ---\n", static_cast<int>(what.size()), what.data(),
                 static_cast<int>(text.size()), text.data());
    std::abort();
}

// substr clamps the length, so an s shorter than p compares unequal instead of throwing.
inline bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
// The size test has to come first: without it the subtraction would wrap around for a short s and
// substr would throw.
inline bool ends_with(std::string_view s, std::string_view p) {
    return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

// N is deduced from the array, so a table can gain or lose entries without a change here.
template <std::size_t N>
inline bool one_of(std::string_view s, const std::string_view (&list)[N]) {
    for (const std::string_view t : list) {
        if (s == t) return true;
    }
    return false;
}

// How the shown text of a line or an expression relates to the input.
enum class Shown { substring_of_input, suffix_of_input };

// Aborts unless `text` is one well-formed message. `input` is what the
// run read (the shown line or expression text must come from it);
// `file_faults_allowed` admits the messages about the files themselves.
inline void check_failure_text(std::string_view text, std::string_view input, Shown shown_rule,
                               bool file_faults_allowed) {
    // Tells whether a shown text can have come from the input. Under suffix_of_input it must reach
    // the very end of the input, otherwise it may stand anywhere. An empty part passes under both
    // rules, so callers that need some text test for that themselves.
    const auto from_input = [&](std::string_view part) {
        if (shown_rule == Shown::suffix_of_input ? ends_with(input, part) : input.find(part) != std::string_view::npos) {
            return true;
        }
        // A longer text is shown as its first 4,096 bytes and "...".
        constexpr std::size_t longest_echo = 4096;
        // A cut text is exactly 4,099 bytes long, 4,096 of input and three dots. Its front is
        // searched anywhere in the input under both rules, because a text that was cut no longer
        // reaches the end.
        return part.size() == longest_echo + 3 && ends_with(part, "...") &&
               input.find(part.substr(0, longest_echo)) != std::string_view::npos;
    };
    // This form has no line break before "VORN ERR:", so it must be tried before the frame check
    // below, which would reject it.
    if (starts_with(text, "VORN ERR: Invalid option: ")) {
        // The prefix is 26 bytes long, so the rest is the option word and its line end. Once that
        // line end is removed, another line break means more than one line was printed.
        std::string_view word = text.substr(26);
        if (!ends_with(word, "\n")) report("invalid option without its line end", text);
        word.remove_suffix(1);
        if (word.find('\n') != std::string_view::npos) report("invalid option of several lines", text);
        return;
    }
    if (!starts_with(text, "\nVORN ERR:")) report("no VORN ERR: frame", text);
    // Only the 10 bytes of the frame go, not a space after them: the degenerate-cone form
    // continues with a line break, the later ones with a space.
    std::string_view body = text.substr(10);
    if (starts_with(body, "\n   Degenerate cone coordinates encountered in ")) {
        // Two sets of four finite numbers.
        const std::size_t set1 = body.find("\n   Set 1: ");
        const std::size_t set2 = body.find("\n   Set 2: ");
        if (set1 == std::string_view::npos || set2 == std::string_view::npos || set2 < set1 ||
            !ends_with(body, "\n")) {
            report("malformed degenerate-link message", text);
        }
        // Searches the whole body, not just the numbers, so a name shown in the message that holds
        // these letters would be reported too. The option words are therefore fixed ones.
        if (body.find("inf") != std::string_view::npos || body.find("nan") != std::string_view::npos) {
            report("degenerate-link message shows a non-finite number", text);
        }
        return;
    }
    if (!starts_with(body, " ")) report("no space after VORN ERR:", text);
    body.remove_prefix(1);
    if (starts_with(body, "Ooops, ")) {
        body.remove_prefix(7);
        // The separator is 13 bytes: a colon, a line break, ten spaces and the opening bracket.
        // That is why the shown text starts at colon + 13.
        const std::size_t colon = body.find(":\n          [");
        if (colon == std::string_view::npos || !one_of(body.substr(0, colon), expression_texts)) {
            report("unknown expression error", text);
        }
        std::string_view shown = body.substr(colon + 13);
        if (!ends_with(shown, "]\n")) report("expression error without its closing bracket", text);
        // Drops only the final bracket and line break, so an expression that has brackets of its
        // own stays whole for the lookup.
        shown.remove_suffix(2);
        if (!from_input(shown)) report("expression error shows text the input does not hold", text);
        return;
    }
    // The prefix takes 30 bytes, then at least one digit and the fixed ending must follow. For
    // "12" the loop stops at digits = 2 and the remainder is compared from there.
    if (starts_with(body, "Lone coodinate found at line: ")) {
        std::string_view rest = body.substr(30);
        std::size_t digits = 0;
        while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
        if (digits == 0 || rest.substr(digits) != "\n          You need at least 2 coordinates in each cluster to use /m\n") {
            report("malformed lone-cluster message", text);
        }
        return;
    }
    if (starts_with(body, "/") && ends_with(body, " cannot be combined\n")) return;
    if (starts_with(body, "VORN does not support the /")) {
        if (!ends_with(body, " parameter for Vivid in this version.\n") &&
            !ends_with(body, " parameter for Polyray in this version.\n")) {
            report("malformed unsupported-option message", text);
        }
        return;
    }
    const std::size_t end = body.find('\n');
    if (end == std::string_view::npos) report("message without its line end", text);
    const std::string_view message = body.substr(0, end);
    if (one_of(message, fatal_texts)) {
        // The first line break must be the last byte of the body, so a second message after the
        // first is caught here.
        if (end + 1 != body.size()) report("text after a one-line message", text);
        if (!file_faults_allowed && is_file_fault(message)) report("file fault on good files", text);
        return;
    }
    if (one_of(message, line_texts)) {
        std::string_view line = body.substr(end + 1);
        // Ten spaces and a line break cannot overlap, so passing this test means at least 11
        // bytes, and the two removals below stay in range.
        if (!starts_with(line, "          ") || !ends_with(line, "\n")) report("malformed line message", text);
        line.remove_prefix(10);
        line.remove_suffix(1);
        // A shown line that kept its break ends in two of them. For example, "a,b\n\n" is down to
        // "a,b" after this step, and a break still left then lies inside the text.
        if (ends_with(line, "\n")) line.remove_suffix(1);  // the line's own break
        if (line.find('\n') != std::string_view::npos) report("line message shows several lines", text);
        // Must come before the lookup, since an empty line would be found in any input.
        if (line.empty() || line[0] == ' ' || line[0] == '\t') report("line message shows no line", text);
        if (!from_input(line)) report("line message shows a line the input does not hold", text);
        return;
    }
    report("unknown message", text);
}

}  // namespace vorn::fuzzing
