#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "input/file_lines.h"
#include "input/input_file.h"
#include "input/line_source.h"
#include "input/variable_table.h"
#include "parallel/input_chunks.h"
#include "parallel/work_crew.h"

namespace vorn {

// The writer pass's lines, read by the crew a few chunks ahead of the
// layout and handed out as the reader would give them: the same kinds, the
// same dots, the same failures at the same lines; marks are the offsets of
// line starts, as the reader's are. Valid only for a file whose variables
// keep one value wherever they are read: each chunk is read on its own,
// from those values. A chunk that is left behind and wanted again (a
// layout that goes back to a cluster's start) is read again.
class ChunkFeed final : public LineSource {
public:
    // Each slot has room for `lines` lines, the most a chunk holds.
    ChunkFeed(const InputFile& file, const InputChunks& chunks, int decimal_places, const VariableTable& values,
              WorkCrew& crew, std::size_t slots, std::size_t lines);
    ~ChunkFeed() override;
    ChunkFeed(const ChunkFeed&) = delete;
    ChunkFeed& operator=(const ChunkFeed&) = delete;

    LineKind next(DotRecord& dot) override {
        while (index_ == current_->lines.size()) {
            if (!step_forward()) return LineKind::end_of_input;
        }
        const Line& line = current_->lines[index_++];
        if (line.kind == LineKind::data) dot = line.dot;
        return line.kind;
    }
    InputMark mark() override { return InputMark{position()}; }
    void go_to(InputMark mark) override { go_to(mark.offset); }
    // Ends the run when the file changed since it was opened, as the
    // reader's rewind does.
    void rewind() override;
    const VariableTable& values() const override { return values_; }
    // The values are the feed's, which hold wherever a line is read.
    void resume(InputMark mark, const VariableTable& values) override;

private:
    struct Line {
        DotRecord dot;  // for other kinds only the offset holds
        LineKind kind;
    };
    struct Slot {
        std::size_t chunk = SIZE_MAX;
        bool pending = false;
        // Made with the feed, so that reading a chunk needs no new memory
        // as a rule: its reader and room for a chunk's lines.
        std::unique_ptr<FileLines> source;
        std::vector<Line> lines;
        std::exception_ptr failure;  // after the last line
        std::uint64_t failure_offset = 0;  // where the failing line starts
    };

    std::uint64_t position();
    void go_to(std::uint64_t offset);
    void read_chunk(Slot& slot, std::size_t chunk);
    // The slot of `chunk`, read or being read; waits for nothing.
    Slot& request(std::size_t chunk);
    void enter(std::size_t chunk);
    bool step_forward();

    const InputFile& file_;
    const InputChunks& chunks_;
    int decimal_places_;
    VariableTable values_;
    WorkCrew& crew_;
    std::vector<Slot> slots_;
    std::size_t pending_ = 0;

    Slot* current_ = nullptr;
    std::size_t chunk_ = 0;
    std::size_t index_ = 0;
};

}  // namespace vorn
