#pragma once

#include <array>
#include <cstdint>

#include "base/dot_record.h"
#include "base/point3.h"

namespace vorn {

// What the survey pass learns of the whole input before anything is
// written; made once, read by the header, the declarations and the writers.
struct SurveyResult {
    std::int64_t dot_count = 0;
    std::int64_t union_count = 0;   // clusters of two dots or more
    std::int64_t single_count = 0;  // clusters of one dot
    DotRecord last_dot{};
    // The corners of every sphere of the file.
    Point3 overall_min;
    Point3 overall_max;
    // Per member (x, y, z, r): every dot has the same value and no
    // exclusion option (vx*) drops it, so the scene text names it
    // (XX, YY, ZZ, RR) instead of writing the number.
    std::array<bool, 4> common{};

    bool any_common() const { return common[0] || common[1] || common[2] || common[3]; }
};

// Clears each member of `same` in which `dot` differs from `before`.
inline void compare_members(const DotRecord& before, const DotRecord& dot, std::array<bool, 4>& same) {
    if (dot.x != before.x) same[0] = false;
    if (dot.y != before.y) same[1] = false;
    if (dot.z != before.z) same[2] = false;
    if (dot.r != before.r) same[3] = false;
}

}  // namespace vorn
