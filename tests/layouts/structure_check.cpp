/*
 * Reads scene text once from left to right, keeping a stack with one scope for each open brace,
 * and stops at the first error. An opening brace pushes a scope, a closing one pops it and tells
 * the parent whether an object just ended, and words update the innermost scope. The "+" rules
 * apply to PolyRay alone; POV-Ray text is checked for balanced braces only.
 */
#include "layouts/structure_check.h"

#include <string_view>
#include <vector>

namespace vorn::testing {

namespace {

struct Scope {
    bool object = false;       // a PolyRay object: its members form a sum
    int members = 0;
    bool member_closed = false;  // the last token closed a member object
    bool plus_pending = false;   // a "+" waits for the next member
};

// Leaves out the newline, which the main loop handles itself to keep the line count.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string at_line(std::size_t line, std::string_view what) {
    return "line " + std::to_string(line) + ": " + std::string(what);
}

}  // namespace

std::string check_scene_structure(const std::string& text, Target target) {
    const bool sums = target == Target::polyray;
    std::vector<Scope> scopes(1);  // the top level holds no sum
    std::string_view previous;     // the word before the current token
    std::size_t line = 1;
    std::size_t i = 0;
    while (i < text.size()) {
        const char ch = text[i];
        if (ch == '\n') {
            ++line;
            ++i;
        } else if (is_blank(ch)) {
            ++i;
        } else if (ch == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (ch == '{') {
            Scope& here = scopes.back();
            // Blanks, newlines and comments leave the previous word alone, so "object" may stand
            // on an earlier line than its brace.
            const bool member = previous == "object";
            if (member && sums && here.object) {
                // The first member needs no "+" before it; each later one must find one pending.
                if (here.members > 0 && !here.plus_pending) return at_line(line, "members without \"+\" between them");
                here.plus_pending = false;
                ++here.members;
            }
            here.member_closed = false;
            scopes.push_back(Scope{member, 0, false, false});
            previous = {};
            ++i;
        } else if (ch == '}') {
            if (scopes.size() == 1) return at_line(line, "\"}\" closes nothing");
            // Copied, because pop_back destroys the element.
            const Scope closed = scopes.back();
            scopes.pop_back();
            if (sums && closed.plus_pending) return at_line(line, "\"+\" after the last member");
            scopes.back().member_closed = closed.object;
            previous = {};
            ++i;
        } else {
            std::size_t end = i;
            while (end < text.size() && !is_blank(text[end]) && text[end] != '\n' && text[end] != '{' &&
                   text[end] != '}')
                ++end;
            const std::string_view word(text.data() + i, end - i);
            Scope& here = scopes.back();
            if (sums && word == "+") {
                // A closed object at the top level also sets member_closed, so the depth is tested
                // too.
                if (!here.member_closed || scopes.size() == 1) return at_line(line, "\"+\" after no member");
                here.plus_pending = true;
            } else if (sums && here.plus_pending && word != "object") {
                return at_line(line, "\"+\" followed by no member");
            }
            // Applies to the "+" itself as well, so a second "+" in a row is reported as following
            // no member.
            here.member_closed = false;
            previous = word;
            i = end;
        }
    }
    if (scopes.size() != 1) return "unclosed \"{\" at the end";
    return "";
}

}  // namespace vorn::testing
