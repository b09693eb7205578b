/*
 * Compares two survey results field by field, handing dots and points to their own helpers. The
 * checks are EXPECT ones, so a mismatch is recorded and the rest still run.
 */
#pragma once

// Two surveys of the same input alike down to the bits of every number.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "base/survey_result.h"

namespace vorn::testing {

// Unlike ==, this tells 0.0 from -0.0 and takes a NaN as equal to one with the same bits.
inline bool same_double(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

inline void expect_same_dot(const DotRecord& got, const DotRecord& want) {
    // One check for all four numbers, so a dot that differs in several fails once here, with the
    // four shown together.
    EXPECT_TRUE(same_double(got.x, want.x) && same_double(got.y, want.y) && same_double(got.z, want.z) &&
                same_double(got.r, want.r))
        << got.x << " " << got.y << " " << got.z << " " << got.r;
    EXPECT_EQ(got.offset, want.offset);
}

inline void expect_same_point(const Point3& got, const Point3& want) {
    EXPECT_TRUE(same_double(got.x, want.x) && same_double(got.y, want.y) && same_double(got.z, want.z))
        << got.x << " " << got.y << " " << got.z << " against " << want.x << " " << want.y << " " << want.z;
}

inline void expect_same_survey(const SurveyResult& got, const SurveyResult& want) {
    EXPECT_EQ(got.dot_count, want.dot_count);
    EXPECT_EQ(got.union_count, want.union_count);
    EXPECT_EQ(got.single_count, want.single_count);
    expect_same_dot(got.last_dot, want.last_dot);
    expect_same_point(got.overall_min, want.overall_min);
    expect_same_point(got.overall_max, want.overall_max);
    EXPECT_EQ(got.common, want.common);
}

}  // namespace vorn::testing
