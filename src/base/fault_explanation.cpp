#include "base/fault_explanation.h"

#include <sys/stat.h>

#include <string>

#include "base/messages.h"

namespace vorn {
namespace {

struct Explained {
    std::string_view message;
    FaultKind fault;
    std::string_view explanation;
};

// Every fixed message that has something to add; file failures add the
// system's reason instead of a text of their own.
constexpr Explained explained[] = {
    {"Insufficient data in this line:", FaultKind::input_line,
     "a plain dot line needs four numbers separated by spaces: x y z radius (variables and arithmetic work "
     "only in the comma form, x, y, z, radius)"},
    {"Insufficient commas in this line:", FaultKind::input_line,
     "a dot in the comma form needs four expressions separated by three commas: x, y, z, radius"},
    {"Too many commas in this line:", FaultKind::input_line,
     "a dot in the comma form has exactly four expressions separated by three commas: x, y, z, radius"},
    {"Invalid variable assignment in this line:", FaultKind::input_line,
     "an assignment (a variable A to Z, \"=\", an expression) stands alone on its line; it cannot be one of "
     "a dot's four fields"},
    {"Number out of range in this line:", FaultKind::input_line,
     "a value of this dot is too large to compute with (beyond about 1.8e308) or is not a number"},
    {"Invalid radius value encountered", FaultKind::input_line,
     "the radius, the fourth value of a dot, must be greater than 0"},
    {"No data found in input file!", FaultKind::input_data,
     "the file holds no dot lines; each dot is a line of four numbers, x y z radius"},
    {"You need at least two sets of coordinates to process", FaultKind::input_data,
     "the file holds only one dot; a scene needs at least two"},
    {"Multi (/m) parameter selected, but no blanks in data", FaultKind::input_data,
     "option m writes one union per cluster, but no blank line separates clusters in the file; add blank "
     "lines between clusters or leave out m"},
    {"A number in the scene text is out of range.", FaultKind::input_data,
     "a number computed for the scene is too large to write; the coordinates or radii are too large or too "
     "far apart"},
    {glb_too_large_message, FaultKind::input_data,
     "a binary glTF file holds its lengths in 32 bits; convert fewer dots per file, or give fewer segments "
     "with gs"},
    {glb_segments_message, FaultKind::none,
     "option 'gs': takes the number of segments around each glTF sphere and cone, a whole number from 3 to 256"},
    {thread_count_message, FaultKind::none,
     "option 'j': takes the number of threads to convert with, a whole number from 1 to 1024; without j, vorn "
     "uses every core"},
    {"Unable to open input file", FaultKind::input_file, ""},
    {"A problem occurred reading the input file.", FaultKind::input_file, ""},
    {"File i/o error [fsetpos]", FaultKind::input_file, ""},
    {"Unable to open output file", FaultKind::output_file, ""},
    {"A problem occurred writing the output file.", FaultKind::output_file, ""},
    {"Input and output files must be different", FaultKind::same_files,
     "is the input file itself, and writing it would destroy the dots; choose another output name"},
    {"Unable to allocate string memory", FaultKind::none, "not enough memory for this run"},
};

constexpr std::string_view expression_explanations[] = {
    "this expression cannot be read; expressions use numbers, the variables A to Z (capitals), + - * / % ^ "
    "and parentheses",
    "a parenthesis of this expression is not closed, or one closes that was never opened",
    "an expression is missing: each of the four fields of a dot in the comma form, and the right side of an "
    "assignment, needs one",
    "this expression divides by zero (with / or %)",
};

}  // namespace

void explain_message(std::string_view message, RunFailure& failure) {
    for (const Explained& e : explained) {
        if (e.message == message) {
            failure.fault = e.fault;
            failure.explanation = e.explanation;
            return;
        }
    }
}

std::string_view expression_explanation(int code) {
    return expression_explanations[code >= 0 && code <= 3 ? code : 0];
}

void explain_invalid_option(std::string_view word, RunFailure& failure) {
    struct stat info {};
    const std::string path(word);
    if (::stat(path.c_str(), &info) != 0) return;
    constexpr std::string_view middle = "': not an option, but it names a file; to convert it, give it with i: vorn i ";
    std::string text = "option '";
    text.append(word).append(middle).append(word);
    failure.explanation = std::move(text);
}

}  // namespace vorn
