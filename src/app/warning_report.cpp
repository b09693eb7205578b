/*
 * Turns the kept reading warnings into lines of text, as many as there is room for, and folds the
 * others into one closing count.
 */
#include "app/warning_report.h"

namespace vorn {

std::string input_warning_lines(const ReadingWarnings& warnings, std::string_view input, std::size_t room) {
    std::string text;
    // With more() at 3, five kept warnings and room for 2, the loop adds 3 and the closing line
    // says 6.
    std::int64_t rest = warnings.more();
    for (const LineWarning& warning : warnings.kept()) {
        if (room == 0) {
            ++rest;
            continue;
        }
        --room;
        text += "vorn: ";
        text += input;
        text += ':';
        text += std::to_string(warning.line);
        text += ": warning: ";
        text += warnings.describe(warning);
        text += '\n';
    }
    if (rest > 0) {
        text += "vorn: ";
        text += input;
        text += ": warning: ";
        text += std::to_string(rest);
        text += rest == 1 ? " more line with a warning\n" : " more lines with warnings\n";
    }
    return text;
}

}  // namespace vorn
