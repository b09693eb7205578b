#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/dot_record.h"
#include "input/input_file.h"
#include "input/line_kind.h"
#include "input/line_source.h"
#include "input/variable_table.h"

namespace vorn {

// The lines of the whole input as one reading gave them, kept in memory up
// to a budget and handed out again as a LineSource: the same kinds, the
// same dots, marks at the same line starts, so that a second pass reads no
// byte and parses no number. Valid only for a file whose variables keep one
// value wherever they are read, and only once every line was read without
// a failure. Kept in blocks, so that neither growing nor reading copies.
class KeptLines final : public LineSource {
public:
    static constexpr std::size_t bytes_per_line = 5 * sizeof(double);
    // Room for lines while they take at most `budget` bytes; 0 keeps none.
    explicit KeptLines(std::size_t budget);

    // Keeps the line that starts at `start`; false, having let go of all
    // it held, once the lines pass the budget (and ever after).
    bool keep(LineKind kind, const DotRecord& dot, std::uint64_t start) {
        if (count_ % block_lines_ == 0 && !add_block()) return false;
        Record& line = blocks_.back()[count_ % block_lines_];
        line.x = dot.x;
        line.y = dot.y;
        line.z = dot.z;
        line.r = dot.r;
        line.offset_kind = start | static_cast<std::uint64_t>(kind) << kind_shift;
        ++count_;
        return true;
    }
    // The input ends at `end`, after the last line kept, and `file` is
    // where it was read from, to find a change to it as the reader does;
    // the variables are `values` wherever a line is read.
    void close(std::uint64_t end, const InputFile& file, const VariableTable& values) {
        end_ = end;
        file_ = &file;
        values_ = values;
        index_ = 0;
    }
    // Every line of the input is kept.
    bool whole() const { return file_ != nullptr && !dropped_; }
    void drop();

    LineKind next(DotRecord& dot) override {
        if (index_ == count_) return LineKind::end_of_input;
        const Record& line = at(index_++);
        const auto kind = static_cast<LineKind>(line.offset_kind >> kind_shift);
        if (kind == LineKind::data) dot = DotRecord{line.x, line.y, line.z, line.r, offset_of(line)};
        return kind;
    }
    InputMark mark() override { return InputMark{index_ == count_ ? end_ : offset_of(at(index_))}; }
    void go_to(InputMark mark) override;
    // Ends the run when the file changed since it was opened.
    void rewind() override;
    const VariableTable& values() const override { return values_; }
    void resume(InputMark mark, const VariableTable& values) override;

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
    static std::uint64_t offset_of(const Record& line) {
        return line.offset_kind & ((std::uint64_t{1} << kind_shift) - 1);
    }
    const Record& at(std::size_t i) const { return blocks_[i / block_lines_][i % block_lines_]; }
    bool add_block();

    std::size_t budget_lines_;
    std::size_t block_lines_;
    bool dropped_ = false;
    std::vector<std::unique_ptr<Record[]>> blocks_;
    std::size_t count_ = 0;
    std::size_t index_ = 0;
    std::uint64_t end_ = 0;
    const InputFile* file_ = nullptr;
    VariableTable values_{};
};

}  // namespace vorn
