#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

// A file with no name, written once from its start and then read back from
// anywhere: the pieces of the first pass, kept for the passes after it.
// Any failure to make or write it leaves it unusable, and the passes that
// would have read it read the input again instead.
class PieceLog {
public:
    explicit PieceLog(const std::string& folder);
    ~PieceLog();
    PieceLog(const PieceLog&) = delete;
    PieceLog& operator=(const PieceLog&) = delete;

    // Whether it holds, or is still taking, everything the first pass wrote.
    bool usable() const { return fd_ >= 0 && !broken_; }
    // Whether the first pass ended and all of it is in the file.
    bool complete() const { return usable() && complete_; }

    // Writing, in order.
    std::uint64_t size() const { return written_ + pending_.size(); }
    void append(const void* bytes, std::size_t size);
    // Puts `size` bytes at `offset`, over bytes already appended.
    void patch(std::uint64_t offset, const void* bytes, std::size_t size);
    void finish();
    // Gives up the log: the passes read the input again.
    void abandon() { broken_ = true; }

    // Reading, once complete: false when the file cannot be read.
    bool read_at(std::uint64_t offset, void* bytes, std::size_t size);

private:
    bool flush();

    int fd_ = -1;
    bool broken_ = false;
    bool complete_ = false;
    std::uint64_t written_ = 0;           // bytes in the file
    std::vector<unsigned char> pending_;  // bytes after them
    std::vector<unsigned char> block_;    // read back
    std::uint64_t block_at_ = 0;
    std::size_t block_size_ = 0;
};

}  // namespace vorn
