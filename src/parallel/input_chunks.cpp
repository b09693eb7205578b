#include "parallel/input_chunks.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <utility>

namespace vorn {

std::size_t InputChunks::chunk_at(std::uint64_t offset) const {
    const auto after = std::upper_bound(starts.begin(), starts.end() - 1, offset);
    return static_cast<std::size_t>(after - starts.begin()) - 1;
}

namespace {

constexpr std::uint64_t none = UINT64_MAX;

// The first line start in [from, to), from just past a '\n' at from - 1
// or later; none when no line starts there.
std::uint64_t first_line_start(const InputFile& file, std::uint64_t from, std::uint64_t to) {
    char block[4096];
    std::uint64_t at = from - 1;
    while (at + 1 < to) {
        const std::uint64_t want = std::min<std::uint64_t>(sizeof block, to - at);
        const std::size_t got = file.read_at(at, block, static_cast<std::size_t>(want));
        if (got == 0) return none;
        const void* found = std::memchr(block, '\n', got);
        if (found != nullptr) {
            const std::uint64_t start = at + static_cast<std::uint64_t>(static_cast<const char*>(found) - block) + 1;
            return start < to ? start : none;
        }
        at += got;
    }
    return none;
}

}  // namespace

InputChunks cut_input(const InputFile& file, std::uint64_t chunk_bytes, WorkCrew& crew) {
    const std::uint64_t size = file.size();
    const std::uint64_t pieces = size == 0 ? 1 : (size + chunk_bytes - 1) / chunk_bytes;
    // Each piece after the first looks for the first line that starts in
    // it; a piece inside a long line finds none and joins its chunk.
    std::vector<std::uint64_t> found(static_cast<std::size_t>(pieces), none);
    found[0] = 0;
    constexpr std::uint64_t pieces_per_task = 64;
    // Counted before the first task starts, since tasks count down.
    std::size_t pending = static_cast<std::size_t>((pieces - 1 + pieces_per_task - 1) / pieces_per_task);
    std::exception_ptr failure;
    for (std::uint64_t first = 1; first < pieces; first += pieces_per_task) {
        const std::uint64_t last = std::min(pieces, first + pieces_per_task);
        crew.submit([&, first, last] {
            std::exception_ptr failed;
            try {
                for (std::uint64_t piece = first; piece < last; ++piece) {
                    found[static_cast<std::size_t>(piece)] =
                        first_line_start(file, piece * chunk_bytes, std::min(size, (piece + 1) * chunk_bytes));
                }
            } catch (...) {
                failed = std::current_exception();
            }
            crew.finished([&] {
                if (failed && !failure) failure = std::move(failed);
                --pending;
            });
        });
    }
    crew.wait_until([&] { return pending == 0; });
    if (failure) std::rethrow_exception(failure);

    InputChunks chunks;
    for (const std::uint64_t start : found) {
        if (start != none) chunks.starts.push_back(start);
    }
    chunks.starts.push_back(size);
    return chunks;
}

}  // namespace vorn
