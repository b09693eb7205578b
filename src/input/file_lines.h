#pragma once

#include "input/input_file.h"
#include "input/line_source.h"
#include "input/variable_table.h"

namespace vorn {

// The input file read line by line, with the variables its lines assign.
class FileLines final : public LineSource {
public:
    InputFile file;
    VariableTable variables{};
    // The places the scene text writes numbers at: a radius written as 0
    // there is refused like a radius of 0. Negative: the numbers are not
    // written as text (glTF keeps the radius as a float).
    int decimal_places = 6;

    LineKind next(DotRecord& dot) override;
    InputMark mark() override { return InputMark{file.position()}; }
    void go_to(InputMark mark) override { file.set_position(mark.offset); }
    void rewind() override { file.rewind(); }
    const VariableTable& values() const override { return variables; }
    void resume(InputMark mark, const VariableTable& values) override {
        go_to(mark);
        variables = values;
    }
};

}  // namespace vorn
