// The smallest inputs of faults the fuzz targets found, kept so that they
// stay fixed.

#include <charconv>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "input/dot_reader.h"
#include "layouts/run_context.h"
#include "support/run_helpers.h"

namespace vorn::hardening {
namespace {

double standard_value(const char* text) {
    double value = 0.0;
    std::from_chars(text, text + std::strlen(text), value);
    return value;
}

// fuzz_reader: a number whose digits fit the exact fast path but whose
// decimal scale is 23, one past the table of exact powers of ten, was
// multiplied by a power read from beyond the table's end.
TEST(Regression, DecimalScaleJustPastTheExactPowers) {
    const char* const numbers[] = {"23e23", "1e23", "9e23", "12.5e24", "-7e23"};
    for (const char* number : numbers) {
        SCOPED_TRACE(number);
        for (const std::string& line : {std::string(number) + " 0 0 1\n", std::string(number) + ", 0, 0, 1\n"}) {
            Options opts;
            RunContext ctx{opts};
            std::string output;
            testing::attach_memory(ctx, line, output);
            DotRecord dot;
            ASSERT_EQ(read_dot_line(ctx.input, dot), LineKind::data);
            EXPECT_EQ(dot.x, standard_value(number)) << line;
        }
    }
}

}  // namespace
}  // namespace vorn::hardening
