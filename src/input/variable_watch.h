#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "input/expression.h"

namespace vorn {

// What one stretch of the input, read on its own, does with the variables:
// which values from before it its lines read, and what it leaves them
// holding. Put together in file order, the watches of all stretches tell
// whether each stretch was read from the values the lines before it leave,
// and whether every variable keeps one value wherever it is read.
struct VariableWatch {
    // Assigned in this stretch: the offset of the first such line, the
    // first value stored and the last.
    std::uint32_t assigned = 0;
    std::array<std::uint64_t, 26> first_assignment{};
    std::array<double, 26> first_value{};
    std::array<double, 26> last_value{};
    // Read before any assignment of it in the stretch: the value from
    // before the stretch was used. The offset of the first such read.
    std::uint32_t read_before_own = 0;
    std::array<std::uint64_t, 26> first_read_before_own{};
    // A variable was given a second value in this stretch.
    bool varies = false;

    void saw_assignment(const ExpressionValue& result, std::uint64_t line_start) {
        saw_reads(result.reads, line_start);
        if (result.target < 0) {
            varies = true;
            return;
        }
        const std::uint32_t bit = std::uint32_t{1} << result.target;
        const auto v = static_cast<std::size_t>(result.target);
        if ((assigned & bit) == 0) {
            assigned |= bit;
            first_assignment[v] = line_start;
            first_value[v] = result.value;
        } else if (std::memcmp(&first_value[v], &result.value, sizeof(double)) != 0) {
            varies = true;
        }
        last_value[v] = result.value;
    }

    void saw_reads(std::uint32_t reads, std::uint64_t line_start) {
        std::uint32_t fresh = reads & ~assigned & ~read_before_own;
        read_before_own |= fresh;
        for (; fresh != 0; fresh &= fresh - 1) {
            first_read_before_own[static_cast<std::size_t>(__builtin_ctz(fresh))] = line_start;
        }
    }
};

}  // namespace vorn
