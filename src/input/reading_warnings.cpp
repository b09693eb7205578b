/*
 * Collects warnings while lines are read and words them afterwards. Stretches read apart number
 * their lines from 1; append, called in file order, shifts those numbers and merges the first
 * assignments. describe looks these up, so its wording is final only once the stretches are
 * joined.
 */
#include "input/reading_warnings.h"

#include <charconv>

#include "base/float_chars.h"

namespace vorn {
namespace {

// Longer field texts are cut: the line number finds the rest.
constexpr std::size_t longest_quote = 40;

void join(std::string& out, std::string_view clause) {
    if (!out.empty()) out += "; ";
    out += clause;
}

// "A", "A and B", "A, B and C".
std::string letters(std::uint32_t mask) {
    std::string out;
    int left = __builtin_popcount(mask);
    // Each round clears the lowest set bit: mask 0b1011 starts with left at 3 and gives "A, B and
    // D".
    for (; mask != 0; mask &= mask - 1) {
        out += static_cast<char>('A' + __builtin_ctz(mask));
        --left;
        if (left > 1) out += ", ";
        if (left == 1) out += " and ";
    }
    return out;
}

}  // namespace

void ReadingWarnings::add(std::string fields, std::uint32_t unassigned) {
    if (!keeps_more()) {
        ++more_;
        return;
    }
    kept_.push_back(LineWarning{line, std::move(fields), unassigned});
}

void ReadingWarnings::append(const ReadingWarnings& later, std::int64_t lines_before) {
    for (const LineWarning& w : later.kept_) {
        // Past the cap a warning is only counted, so the kept ones stay the earliest in the file.
        if (!keeps_more()) {
            ++more_;
            continue;
        }
        kept_.push_back(LineWarning{w.line + lines_before, w.fields, w.unassigned});
    }
    more_ += later.more_;
    for (std::size_t v = 0; v < first_assignment_.size(); ++v) {
        if (first_assignment_[v] == 0 && later.first_assignment_[v] != 0) {
            first_assignment_[v] = later.first_assignment_[v] + lines_before;
        }
    }
    assigned |= later.assigned;
    line = later.line + lines_before;
}

std::string ReadingWarnings::describe(const LineWarning& warning) const {
    std::string out = warning.fields;
    std::uint32_t never = 0;
    for (std::uint32_t bits = warning.unassigned; bits != 0; bits &= bits - 1) {
        const int v = __builtin_ctz(bits);
        const std::int64_t first = first_assignment_[static_cast<std::size_t>(v)];
        if (first == 0) {
            never |= std::uint32_t{1} << v;
            continue;
        }
        // The survey read 0 here; the writers read the line again later,
        // when the variable holds what the lines after it stored.
        const std::string name(1, static_cast<char>('A' + v));
        const std::string where =
            first == warning.line ? ", in this line" : " (line " + std::to_string(first) + ")";
        join(out, "variable " + name + " is read before its first assignment" + where +
                      "; it is 0 for the header's measures, but the scene text reads the value " + name +
                      " holds by then");
    }
    if (never != 0) {
        const bool one = (never & (never - 1)) == 0;
        join(out, (one ? "variable " : "variables ") + letters(never) +
                      (one ? " is read before any assignment; it is 0" : " are read before any assignment; they are 0"));
    }
    return out;
}

void append_quoted(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '\'';
    std::size_t shown = text.size();
    // A UTF-8 continuation byte has the form 10xxxxxx. When text[40] is one, the cut moves back to
    // that character's lead byte, which is then left out too. The index is in range because the
    // text is longer than 40 bytes.
    if (shown > longest_quote) {
        // Cut before a character, never inside one.
        shown = longest_quote;
        while (shown > 0 && (static_cast<unsigned char>(text[shown]) & 0xC0) == 0x80) --shown;
    }
    for (std::size_t i = 0; i < shown; ++i) {
        // Unsigned, so that bytes from 0x80 up are not taken for control bytes and pass through
        // unchanged.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (shown < text.size()) out += "...";
    out += '\'';
}

void append_value(std::string& out, double value) {
    char text[32];
    // Adding 0.0 turns -0.0 into 0.0, so a zero is given without a sign. On a conversion error
    // nothing is appended.
    const auto [end, ec] = shortest_chars(text, text + sizeof text, value + 0.0);
    out.append(text, ec == std::errc() ? end : text);
}

}  // namespace vorn
