/*
 * Cuts a scene body into lines and walks them once with a single index: the opening line, the
 * marked lines, the first line without a mark, then the rest. That first unmarked line is taken as
 * the macro's end, so a mark missing too early shows up as scene text after it. An unnamed body
 * only has its lines searched for marks and defines.
 */
#include "layouts/vivid_structure_check.h"

#include <string_view>
#include <vector>

namespace vorn::testing {
namespace {

// The views point into the caller's text, which must outlive them. A final line end adds no empty
// line: "a\nb\n" gives two.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            lines.push_back(text);  // an unterminated last line
            break;
        }
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    return lines;
}

bool ends_with(std::string_view line, std::string_view tail) {
    return line.size() >= tail.size() && line.substr(line.size() - tail.size()) == tail;
}

bool continued(std::string_view line) { return ends_with(line, " \\") || ends_with(line, " \\ "); }

bool is_comment(std::string_view line) {
    const std::size_t first = line.find_first_not_of(' ');
    return first != std::string_view::npos && line.substr(first, 2) == "//";
}

// Looks for the text anywhere in the line, so a texture name or other words may come before the
// primitive.
bool is_primitive(std::string_view line) {
    return line.find("sphere {") != std::string_view::npos || line.find("cone") != std::string_view::npos ||
           line.find("DOT") != std::string_view::npos;
}

std::string at(std::size_t index, std::string_view line, std::string_view what) {
    return "line " + std::to_string(index + 1) + " (" + std::string(line) + "): " + std::string(what);
}

}  // namespace

std::string check_vivid_macro(const std::string& body, bool named) {
    if (body.empty() || body.back() != '\n') return "the body does not end with a line end";
    const std::vector<std::string_view> lines = split_lines(body);
    if (!named) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Wider than continued(): a backslash with no space before it is refused as well.
            if (ends_with(lines[i], "\\") || ends_with(lines[i], "\\ ")) return at(i, lines[i], "a mark outside a macro");
            if (lines[i].substr(0, 7) == "#define") return at(i, lines[i], "a macro without a name");
        }
        return {};
    }
    if (lines.empty() || lines[0].substr(0, 8) != "#define " || !ends_with(lines[0], " \\ "))
        return "the body does not open with the #define line";
    std::size_t i = 1;
    while (i < lines.size() && continued(lines[i])) {
        if (is_comment(lines[i])) return at(i, lines[i], "a comment inside the macro");
        ++i;
    }
    if (i == lines.size()) return "the macro has no last line";
    // The comment test is needed too, since a comment that mentions a cone would pass as a
    // primitive.
    if (!is_primitive(lines[i]) || is_comment(lines[i])) return at(i, lines[i], "the macro ends on a line that is no primitive");
    for (++i; i < lines.size(); ++i) {
        // An empty line is no comment, so it is refused here as well.
        if (!is_comment(lines[i])) return at(i, lines[i], "scene text after the macro's last line");
    }
    return {};
}

}  // namespace vorn::testing
