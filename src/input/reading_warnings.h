#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// A line the reader took in a way its writer may not have meant: a field
// read by the number it begins with, text it passed over, a variable read
// before anything was stored in it. The scene is written from what was
// read all the same; the line only tells the user so.
struct LineWarning {
    std::int64_t line = 0;         // from 1
    std::string fields;            // what its fields were read as; "" when only variables
    std::uint32_t unassigned = 0;  // variables read before any assignment (bit 0: A)
};

// The warnings of one reading of the file in order (the survey, which reads
// every line once): the first lines in full, the others counted. The reader
// numbers its lines here and tells it of every variable stored.
class ReadingWarnings {
public:
    // No run shows more lines than this; the rest are counted.
    static constexpr std::size_t kept_lines = 20;

    // The number of the line being read, from 1; the loop that reads the
    // file in order counts it.
    std::int64_t line = 0;
    // The variables stored so far, those from before a stretch read on its
    // own included.
    std::uint32_t assigned = 0;

    // Whether a warning of the line being read would be kept in full;
    // otherwise add() only counts it, and its text need not be made.
    bool keeps_more() const { return kept_.size() < kept_lines; }
    void add(std::string fields, std::uint32_t unassigned);
    // An assignment of variable `v` (0 for A) on the line being read.
    void stored(int v) {
        const std::uint32_t bit = std::uint32_t{1} << v;
        if ((assigned & bit) != 0) return;
        assigned |= bit;
        first_assignment_[static_cast<std::size_t>(v)] = line;
    }

    // The warnings of the stretch that follows this one in the file, whose
    // line 1 is this one's line `lines_before` + 1.
    void append(const ReadingWarnings& later, std::int64_t lines_before);

    const std::vector<LineWarning>& kept() const { return kept_; }
    // Lines with a warning beyond the kept ones.
    std::int64_t more() const { return more_; }
    bool empty() const { return kept_.empty() && more_ == 0; }

    // What a kept line's warning says, after "warning: ".
    std::string describe(const LineWarning& warning) const;

private:
    std::vector<LineWarning> kept_;
    std::int64_t more_ = 0;
    // The line of each variable's first assignment in this stretch; 0 for
    // none.
    std::array<std::int64_t, 26> first_assignment_{};
};

// The text of a field as a warning quotes it: at most a few dozen bytes,
// control bytes written as escapes.
void append_quoted(std::string& out, std::string_view text);
// A value as a warning gives it: the shortest text that reads back as it.
void append_value(std::string& out, double value);

}  // namespace vorn
