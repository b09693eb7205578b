/*
 * Turns a recorded failure into one line of text for standard error and makes text fit to show on
 * a terminal. The kind of fault decides which name leads the line and whether the reason comes
 * from errno or from the failure's own explanation. Offsets become line numbers through the
 * caller's function, and a number that cannot be had is left out of the sentence.
 */
#include "app/fault_report.h"

#include <cstring>

namespace vorn {

std::string input_label(std::string_view input_name) {
    return input_name == "-" ? std::string("(standard input)") : std::string(input_name);
}

std::string output_label(std::string_view output_name) {
    return output_name == "-" ? std::string("(standard output)") : std::string(output_name);
}

std::string fault_line(const RunFailure& failure, std::string_view input, std::string_view output,
                       const std::function<std::int64_t(std::uint64_t)>& line_at) {
    std::string line = "vorn: ";
    // The system's text for errno is used when there is one; otherwise the general words passed
    // in.
    const auto reason = [&](std::string_view unknown) {
        if (failure.error_number != 0) {
            line += std::strerror(failure.error_number);
        } else {
            line += unknown;
        }
    };
    switch (failure.fault) {
        case FaultKind::none:
            // Returns before anything is added, so the prefix alone is never shown.
            if (failure.explanation.empty()) return {};
            line += failure.explanation;
            break;
        case FaultKind::input_line: {
            line += input;
            // A negative offset means no known line. That and a 0 from line_at both give "vorn:
            // d.vrn: " instead of "vorn: d.vrn:12: ".
            const std::int64_t number =
                failure.input_offset >= 0 ? line_at(static_cast<std::uint64_t>(failure.input_offset)) : 0;
            if (number > 0) {
                line += ':';
                line += std::to_string(number);
            }
            line += ": ";
            // The degenerate link names the other dot's line in place of the mark.
            constexpr std::string_view line_mark = "{line}";
            std::string_view text = failure.explanation;
            const std::size_t mark = text.find(line_mark);
            if (mark == std::string_view::npos) {
                line += text;
                break;
            }
            const std::int64_t other =
                failure.other_offset >= 0 ? line_at(static_cast<std::uint64_t>(failure.other_offset)) : 0;
            if (other > 0) {
                line += text.substr(0, mark);
                line += std::to_string(other);
                line += text.substr(mark + line_mark.size());
            } else {
                // Without the number, the words around it go too: " (line %)".
                const std::size_t open = text.rfind(" (", mark);
                // An explanation with the mark must hold it inside " (" and ")", as both ends are
                // searched for from the mark. "as dot 3 (line {line}), so" becomes "as dot 3, so".
                const std::size_t close = text.find(')', mark);
                line += text.substr(0, open);
                line += text.substr(close + 1);
            }
            break;
        }
        case FaultKind::input_data:
            line += input;
            line += ": ";
            line += failure.explanation;
            break;
        case FaultKind::input_file:
            line += input;
            line += ": ";
            reason("the file changed while it was being read");
            break;
        case FaultKind::output_file:
            line += output;
            line += ": ";
            reason("could not be written");
            break;
        case FaultKind::same_files:
            line += output;
            line += ": ";
            line += failure.explanation;
            break;
    }
    line += '\n';
    return line;
}

// Escape, [, 2, J comes out as "?[2J". A C1 control is two bytes, c2 and 80 to 9f, and gives one
// "?"; c2 a0, the no-break space, passes. The second byte is judged only after c2, because bytes
// 80 to 9f also occur inside longer UTF-8 characters.
std::string terminal_safe(std::string_view text) {
    std::string safe;
    safe.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7f) {
            safe += '?';
        } else if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
            safe += '?';
            ++i;
        } else {
            safe += static_cast<char>(c);
        }
    }
    return safe;
}

}  // namespace vorn
