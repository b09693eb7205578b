#include "parallel/chunk_feed.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "input/dot_reader.h"
#include "input/file_lines.h"
#include "input/line_lookup.h"

namespace vorn {

ChunkFeed::ChunkFeed(const InputFile& file, const InputChunks& chunks, int decimal_places,
                     const VariableTable& values, WorkCrew& crew, std::size_t slots, std::size_t lines)
    : file_(file), chunks_(chunks), decimal_places_(decimal_places), values_(values), crew_(crew),
      slots_(std::max<std::size_t>(slots, 2)) {
    for (Slot& slot : slots_) {
        slot.source = std::make_unique<FileLines>();
        if (!slot.source->file.open_stretch(file, 0, 0)) throw std::logic_error("a chunk of a file that is not open");
        slot.lines.reserve(lines);
    }
    enter(0);
}

ChunkFeed::~ChunkFeed() {
    // The tasks still reading write into the slots.
    crew_.settle([&] { return pending_ == 0; });
}

void ChunkFeed::read_chunk(Slot& slot, std::size_t chunk) {
    std::exception_ptr failure;
    std::uint64_t failure_offset = 0;
    try {
        slot.lines.clear();
        FileLines& source = *slot.source;
        source.decimal_places = decimal_places_;
        source.variables = values_;
        if (!source.file.open_stretch(file_, chunks_.start(chunk), chunks_.end(chunk))) {
            throw std::logic_error("a chunk of a file that is not open");
        }
        DotRecord dot;
        for (;;) {
            const std::uint64_t start = source.file.offset();
            failure_offset = start;
            const LineKind kind = read_dot_line(source, dot);
            if (kind == LineKind::end_of_input) break;
            Line line{dot, kind};
            line.dot.offset = start;
            slot.lines.push_back(line);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    crew_.finished([&] {
        slot.failure = std::move(failure);  // no reference stays with this thread
        slot.failure_offset = failure_offset;
        slot.pending = false;
        --pending_;
    });
}

ChunkFeed::Slot& ChunkFeed::request(std::size_t chunk) {
    Slot& slot = slots_[chunk % slots_.size()];
    if (slot.chunk == chunk) return slot;
    // A slot still being read for another chunk is waited for.
    crew_.wait_until([&] { return !slot.pending; });
    slot.chunk = chunk;
    crew_.with_lock([&] {
        slot.pending = true;
        slot.failure = nullptr;
        ++pending_;
    });
    crew_.submit([this, &slot, chunk] { read_chunk(slot, chunk); });
    return slot;
}

void ChunkFeed::enter(std::size_t chunk) {
    // The chunks after it first, so that the crew reads them meanwhile;
    // never into the slot of the chunk entered.
    const std::size_t count = chunks_.count();
    Slot& slot = slots_[chunk % slots_.size()];
    if (slot.chunk != chunk) request(chunk);
    for (std::size_t ahead = 1; ahead < slots_.size() && chunk + ahead < count; ++ahead) {
        Slot& later = slots_[(chunk + ahead) % slots_.size()];
        if (later.chunk == chunk + ahead) continue;
        // Still reading an older chunk: asked again on the next step.
        if (crew_.with_lock([&] { return later.pending; })) break;
        request(chunk + ahead);
    }
    crew_.wait_until([&] { return !slot.pending; });
    current_ = &slot;
    chunk_ = chunk;
    index_ = 0;
}

bool ChunkFeed::step_forward() {
    if (current_->failure) {
        // The line the reader would fail on is next; it fails again on
        // every read, as the reader's would.
        std::rethrow_exception(current_->failure);
    }
    if (chunk_ + 1 >= chunks_.count()) return false;
    enter(chunk_ + 1);
    return true;
}

std::uint64_t ChunkFeed::position() {
    if (index_ < current_->lines.size()) return current_->lines[index_].dot.offset;
    // Before a line that fails, as the reader stands there.
    if (current_->failure) return current_->failure_offset;
    return chunks_.end(chunk_);
}

void ChunkFeed::resume(InputMark mark, const VariableTable& values) {
    if (std::memcmp(values.data(), values_.data(), sizeof values_) != 0) {
        throw std::logic_error("a chunk feed reads every line with the values it was made with");
    }
    go_to(mark.offset);
}

void ChunkFeed::rewind() {
    file_.check_unchanged();
    go_to(0);
}

void ChunkFeed::go_to(std::uint64_t offset) {
    // Look-aheads come back into the chunk they left, most often.
    const bool here = offset >= chunks_.start(chunk_) && offset < chunks_.end(chunk_);
    if (!here) {
        const std::size_t chunk = chunks_.chunk_at(offset);
        if (chunk != chunk_) enter(chunk);
    }
    const std::vector<Line>& lines = current_->lines;
    index_ = line_index_at(lines.size(), index_, offset, chunks_.end(chunk_),
                           [&lines](std::size_t i) { return lines[i].dot.offset; });
}

}  // namespace vorn
