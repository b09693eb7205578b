/*
 * Turns fault codes and rejected input into the sentences that tell a user what went wrong and
 * what to write instead. Fixed texts come from switches over the message and expression faults,
 * and explain copies one into a RunFailure together with its kind. The other functions look at the
 * input itself (a short line, a radius, an unknown option word) and build a text that quotes it.
 * An empty result means there is nothing more specific to say. No state is kept between calls; the
 * one outside lookup is a stat of the option word.
 */
#include "base/fault_explanation.h"

#include <sys/stat.h>

#include <charconv>
#include <string>

#include "base/float_chars.h"

namespace vorn {

// File failures add the system's reason instead of a text of their own; a
// missing argument is explained where its option is known.
MessageExplanation explanation_of(Message message) {
    using enum Message;
    // There is no default case, so a compiler that checks switches over enums can point out an
    // enumerator without a case. A value that matches none falls through to the empty explanation
    // at the end.
    switch (message) {
        case insufficient_data:
            return {FaultKind::input_line,
                    "a plain dot line needs four numbers separated by spaces: x y z radius (variables and arithmetic "
                    "work only in the comma form, x, y, z, radius)"};
        case insufficient_commas:
            return {FaultKind::input_line,
                    "a dot in the comma form needs four expressions separated by three commas: x, y, z, radius"};
        case too_many_commas:
            return {FaultKind::input_line,
                    "a dot in the comma form has exactly four expressions separated by three commas: x, y, z, "
                    "radius"};
        case invalid_assignment:
            return {FaultKind::input_line,
                    "an assignment (a variable A to Z, \"=\", an expression) stands alone on its line; it cannot be "
                    "one of a dot's four fields"};
        case number_out_of_range:
            return {FaultKind::input_line,
                    "a value of this dot is too large to compute with (beyond about 1.8e308) or is not a number"};
        case invalid_radius:
            return {FaultKind::input_line, "the radius, the fourth value of a dot, must be greater than 0"};
        case no_data:
            return {FaultKind::input_data,
                    "the file holds no dot lines; each dot is a line of four numbers, x y z radius"};
        case too_few_dots: return {FaultKind::input_data, "the file holds only one dot; a scene needs at least two"};
        case no_blanks:
            return {FaultKind::input_data,
                    "option m writes one union per cluster, but no blank line separates clusters in the file; add "
                    "blank lines between clusters or leave out m"};
        case scene_number_out_of_range:
            return {FaultKind::input_data,
                    "a number computed for the scene is too large to write; the coordinates or radii are too large "
                    "or too far apart"};
        case glb_too_large:
            return {FaultKind::input_data,
                    "a binary glTF file holds its lengths in 32 bits; convert fewer dots per file, or give fewer "
                    "segments with gs"};
        case glb_segments:
            // The kind is none because the fault lies in the command line, not in a file, so the
            // text has to name the option itself.
            return {FaultKind::none,
                    "option 'gs': takes the number of segments around each glTF sphere and cone, a whole number "
                    "from 3 to 256"};
        case glb_sphere_segments:
            return {FaultKind::none,
                    "option 'gss': takes the number of segments around each glTF sphere, a whole number from 3 to "
                    "256; without gss, the spheres take the count of gs"};
        case thread_count:
            return {FaultKind::none,
                    "option 'j': takes the number of threads to convert with, a whole number from 1 to 1024; "
                    "without j, vorn uses every core"};
        case missing_input_name:
        case missing_output_name:
        case missing_object_name:
        case missing_texture_name:
        case missing_sphere_texture_name:
        case missing_cone_texture_name:
        case missing_fudge_value:
        case missing_segment_count:
        case missing_thread_count: return {FaultKind::none, ""};
        case open_input:
        case read_failure:
        case reposition_failure: return {FaultKind::input_file, ""};
        case open_output:
        case write_failure: return {FaultKind::output_file, ""};
        case same_files:
            // This text has no subject of its own: it reads as a sentence only after the name of
            // the output file.
            return {FaultKind::same_files,
                    "is the input file itself, and writing it would destroy the dots; choose another output name"};
        case allocation_failure: return {FaultKind::none, "not enough memory for this run"};
        case internal_failure:
            return {FaultKind::none,
                    "VORN met a fault of its own and stopped; the output is not complete. Please report it, with "
                    "the options and the input"};
    }
    return {};
}

// Overwrites message, fault and explanation alike, even with an empty text. A more specific
// explanation, such as the one from explain_invalid_option, therefore has to be set after this
// call, or it is lost.
void explain(Message message, RunFailure& failure) {
    const MessageExplanation explanation = explanation_of(message);
    failure.message = message;
    failure.fault = explanation.fault;
    failure.explanation = explanation.text;
}

// The returned view points into string literals, so it stays valid for the whole run and the
// caller need not copy it. A value outside the enumerators gives an empty view.
std::string_view expression_explanation(ExpressionFault fault) {
    switch (fault) {
        case ExpressionFault::syntax:
            return "this expression cannot be read; expressions use numbers, the variables A to Z (capitals), + - * "
                   "/ % ^ and parentheses";
        case ExpressionFault::unbalanced_parentheses:
            return "a parenthesis of this expression is not closed, or one closes that was never opened";
        case ExpressionFault::nothing_given:
            return "an expression is missing: each of the four fields of a dot in the comma form, and the right side "
                   "of an assignment, needs one";
        case ExpressionFault::divide_by_zero: return "this expression divides by zero (with / or %)";
    }
    return {};
}

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// Looks for one likely mistake in the line, and the first that matches wins: a foreign comment
// sign, then a lower-case variable, then tabs as separators. The first two tests look at the very
// first character, so a line that starts with a blank can match only the tab test.
std::string short_line_explanation(std::string_view line) {
    if (line.starts_with("#") || line.starts_with("//")) {
        std::string text = "this line begins with '";
        text += line.starts_with("#") ? "#" : "//";
        text += "', which begins no comment here: a comment begins with ';', as '; a note' does";
        return text;
    }
    // Finds the first non-blank after a one-letter name. For "a = 5", i stops at 2, on the '=',
    // and the text suggests 'A = ...'; for "ab = 5" it stays at 1, on the 'b', and nothing
    // matches.
    std::size_t i = 1;
    while (i < line.size() && blank(line[i])) ++i;
    if (!line.empty() && line[0] >= 'a' && line[0] <= 'z' && i < line.size() && line[i] == '=') {
        std::string text = "a variable is a capital letter, A to Z, so '";
        text += line[0];
        text += " = ...' is read as a dot line; write '";
        text += static_cast<char>(line[0] - 'a' + 'A');
        text += " = ...'";
        return text;
    }
    // Parted by tabs alone, the fields run together into one.
    int tab_parted = 0;
    // Writing the bound as at + 1 < size keeps line[at + 1] in range and, with an unsigned size,
    // also holds for an empty line, where size - 1 would wrap around. The scan ends at ';', so
    // tabs inside a comment do not count.
    for (std::size_t at = 0; at + 1 < line.size() && line[at] != ';'; ++at) {
        // Counts a tab only when it touches a non-blank on both sides: "1\t2\t3\t4" gives 3, while
        // "1 \t2" gives 0. The test at > 0 must come before line[at - 1] is read.
        if (line[at] == '\t' && at > 0 && !blank(line[at - 1]) && !blank(line[at + 1])) ++tab_parted;
    }
    if (tab_parted > 0) {
        return "the numbers of this line are parted by tabs, but a plain dot line needs spaces between its four "
               "numbers, x y z radius (a tab counts only beside a space)";
    }
    return {};
}

// A positive r is explained as lost in rounding, anything else by the text of its field. A
// negative needed says that no allowed number of places is enough. With r = 0.0004, places = 3 and
// needed = 4, the text says that 3 decimal places write 0 and that option 4 writes the radius.
std::string radius_explanation(double r, int places, int needed, std::string_view field) {
    // The error code of the conversion is not looked at, so the buffer must hold every double. The
    // shortest round-trip text takes at most 24 characters, as in -2.2250738585072014e-308.
    char number[32];
    const auto end = shortest_chars(number, number + sizeof number, r).ptr;
    const std::string value(number, end);
    if (r > 0.0) {
        std::string text = "the radius " + value + " is greater than 0, but at the run's " + std::to_string(places) +
                           (places == 1 ? " decimal place" : " decimal places") + " (option " +
                           std::to_string(places) + ") it is written as 0, which a ray tracer refuses or draws as "
                           "nothing; ";
        if (needed < 0) return text + "even 9 places write it as 0, so scale the data up";
        return text + "option " + std::to_string(needed) + " (" + std::to_string(needed) +
               (needed == 1 ? " place" : " places") + ") writes it, and options up to 9 give more";
    }
    // Only a field whose first character cannot begin a number is quoted, such as "R*2". A field
    // like "0" or "-1" is a real number that is not positive, so it gets the empty result.
    if (!field.empty() && !(field[0] >= '0' && field[0] <= '9') && field[0] != '.' && field[0] != '-' &&
        field[0] != '+') {
        std::string text = "the radius, the fourth field, is '";
        text += field;
        text += "', which is not a number and reads as 0; variables and arithmetic work only in the comma form, "
                "x, y, z, radius";
        return text;
    }
    return {};
}

// Changes only the explanation, and only when the word names something that exists; otherwise
// failure stays as the caller filled it.
void explain_invalid_option(std::string_view word, RunFailure& failure) {
    struct stat info {};
    // stat needs a null-terminated string, which a string_view does not promise, hence the copy.
    const std::string path(word);
    if (::stat(path.c_str(), &info) != 0) return;
    constexpr std::string_view middle = "': not an option, but it names a file; to convert it, give it with i: vorn i ";
    std::string text = "option '";
    text.append(word).append(middle).append(word);
    failure.explanation = std::move(text);
}

}  // namespace vorn
