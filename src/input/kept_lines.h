#pragma once

#include <cstddef>
#include <cstdint>

#include "base/dot_record.h"
#include "input/input_file.h"
#include "input/line_kind.h"
#include "input/line_source.h"
#include "input/line_store.h"
#include "input/variable_table.h"

namespace vorn {

// The whole input read again from the lines a reading of it kept: the same
// kinds, the same dots, marks at the same line starts, so that another pass
// reads no byte and parses no number. Valid only for a file whose variables
// keep one value wherever they are read, and only when the store is whole.
class KeptLines final : public LineSource {
public:
    // `file` is the input the store was read from, to find a change to it
    // as the reader does; the variables are `values` wherever a line is
    // read.
    KeptLines(const LineStore& store, const InputFile& file, const VariableTable& values)
        : store_(store), file_(file), values_(values) {}

    LineKind next(DotRecord& dot) override {
        if (index_ == store_.count()) return LineKind::end_of_input;
        const LineKind kind = store_.kind(index_);
        if (kind == LineKind::data) dot = store_.dot(index_);
        ++index_;
        return kind;
    }
    InputMark mark() override { return InputMark{index_ < store_.count() ? store_.offset(index_) : store_.end()}; }
    void go_to(InputMark mark) override;
    // Ends the run when the file changed since it was opened.
    void rewind() override;
    const VariableTable& values() const override { return values_; }
    void resume(InputMark mark, const VariableTable& values) override;

private:
    const LineStore& store_;
    const InputFile& file_;
    VariableTable values_;
    std::size_t index_ = 0;
};

}  // namespace vorn
