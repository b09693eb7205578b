#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/dot_record.h"
#include "input/input_file.h"
#include "input/line_kind.h"
#include "input/line_source.h"
#include "input/line_store.h"
#include "input/variable_table.h"

namespace vorn {

// The whole input read again from the lines its stretches' stores kept, in
// file order: the same kinds, the same dots, marks at the same line
// starts, so that another pass reads no byte and parses no number. Valid
// only for a file whose variables keep one value wherever they are read,
// and only when every store is whole. Each reader has its own place; the
// stores are only read, so readers on several threads share them.
class KeptLines final : public LineSource {
public:
    // `stores` in file order, the first from the file's start; `file` is
    // the input they were read from, to find a change to it as the reader
    // does; the variables are `values` wherever a line is read.
    KeptLines(std::vector<const LineStore*> stores, const InputFile& file, const VariableTable& values);

    LineKind next(DotRecord& dot) override {
        while (index_ == store_->count()) {
            if (stretch_ + 1 == stores_.size()) return LineKind::end_of_input;
            store_ = stores_[++stretch_];
            index_ = 0;
        }
        const LineKind kind = store_->kind(index_);
        if (kind == LineKind::data) dot = store_->dot(index_);
        ++index_;
        return kind;
    }
    InputMark mark() override {
        return InputMark{index_ < store_->count() ? store_->offset(index_) : store_->end()};
    }
    void go_to(InputMark mark) override;
    // Ends the run when the file changed since it was opened.
    void rewind() override;
    const VariableTable& values() const override { return values_; }
    void resume(InputMark mark, const VariableTable& values) override;

private:
    std::vector<const LineStore*> stores_;
    const InputFile& file_;
    VariableTable values_;
    std::size_t stretch_ = 0;
    const LineStore* store_;
    std::size_t index_ = 0;
};

}  // namespace vorn
