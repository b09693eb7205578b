#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/dot_record.h"
#include "input/line_kind.h"

namespace vorn {

// The lines of the input as one reading gave them, kept in memory up to a
// budget: each line's kind, its start and, for a data line, its dot. Kept
// in blocks, so that neither growing nor reading copies.
class LineStore {
public:
    static constexpr std::size_t bytes_per_line = 5 * sizeof(double);

    // Room for lines while they take at most `budget` bytes; 0 keeps none.
    explicit LineStore(std::size_t budget);

    // Keeps the line that starts at `start`; false, having let go of all
    // it held, once the lines pass the budget (and ever after).
    bool keep(LineKind kind, const DotRecord& dot, std::uint64_t start) {
        if (count_ % block_lines_ == 0 && !add_block()) return false;
        Record& line = blocks_[count_ / block_lines_][count_ % block_lines_];
        line.x = dot.x;
        line.y = dot.y;
        line.z = dot.z;
        line.r = dot.r;
        line.offset_kind = start | static_cast<std::uint64_t>(kind) << kind_shift;
        ++count_;
        return true;
    }
    // The input ends at `end`, after the last line kept.
    void close(std::uint64_t end) {
        end_ = end;
        closed_ = !dropped_;
    }
    void drop();
    // Every line of the input is kept.
    bool whole() const { return closed_; }

    std::size_t count() const { return count_; }
    std::uint64_t end() const { return end_; }
    LineKind kind(std::size_t i) const { return static_cast<LineKind>(at(i).offset_kind >> kind_shift); }
    std::uint64_t offset(std::size_t i) const { return at(i).offset_kind & offset_bits; }
    DotRecord dot(std::size_t i) const {
        const Record& line = at(i);
        return DotRecord{line.x, line.y, line.z, line.r, line.offset_kind & offset_bits};
    }

private:
    // Written before it is read, so made without clearing. For other
    // kinds than data only the offset holds; the kind shares its word.
    struct Record {
        double x;
        double y;
        double z;
        double r;
        std::uint64_t offset_kind;
    };
    static_assert(sizeof(Record) == bytes_per_line);
    static constexpr int kind_shift = 56;  // offsets below 2^56 bytes
    static constexpr std::uint64_t offset_bits = (std::uint64_t{1} << kind_shift) - 1;

    const Record& at(std::size_t i) const { return blocks_[i / block_lines_][i % block_lines_]; }
    bool add_block();

    std::size_t budget_lines_;
    std::size_t block_lines_;
    bool dropped_ = false;
    bool closed_ = false;
    std::vector<std::unique_ptr<Record[]>> blocks_;
    std::size_t count_ = 0;
    std::uint64_t end_ = 0;
};

}  // namespace vorn
