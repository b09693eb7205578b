#pragma once

#include <cstdint>
#include <vector>

#include "input/input_file.h"
#include "parallel/work_crew.h"

namespace vorn {

// The input cut into chunks that each begin at the start of a line: the
// offsets of the chunks' starts, the first 0, then one more, the size of
// the file, where the last ends. A chunk holds about `chunk_bytes`; a line
// longer than that makes its chunk as long as it needs.
struct InputChunks {
    std::vector<std::uint64_t> starts;

    std::size_t count() const { return starts.size() - 1; }
    std::uint64_t start(std::size_t chunk) const { return starts[chunk]; }
    std::uint64_t end(std::size_t chunk) const { return starts[chunk + 1]; }
    // The chunk that holds `offset`; the last one for the end of the file.
    std::size_t chunk_at(std::uint64_t offset) const;
};

InputChunks cut_input(const InputFile& file, std::uint64_t chunk_bytes, WorkCrew& crew);

}  // namespace vorn
