#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "gltf/dot_stream.h"

namespace vorn {

// The dots of the first pass kept for the passes after it, so that they
// are read without parsing the input again: 32 bytes a dot in a file with
// no name in `folder`. Where that file cannot be made or written, the
// passes read the input again, as they would without it; memory stays
// one block.
class DotCache : public DotStream {
public:
    DotCache(DotStream& source, const std::string& folder);
    ~DotCache() override;
    DotCache(const DotCache&) = delete;
    DotCache& operator=(const DotCache&) = delete;

    void restart() override;
    bool next(DotRecord& dot, bool& after_break) override;
    StreamMark mark_at(const DotRecord& dot) override;
    void go_to(const StreamMark& mark) override;
    // The source ends the run; it never comes back here.
    [[noreturn]] void copy_unreadable() override {
        source_.copy_unreadable();
        std::terminate();
    }
    [[noreturn]] void degenerate_link(const DotRecord& first, const DotRecord& second) override {
        source_.degenerate_link(first, second);
        std::terminate();
    }
    [[noreturn]] void too_large() override {
        source_.too_large();
        std::terminate();
    }
    [[noreturn]] void out_of_range(const DotRecord& dot) override {
        source_.out_of_range(dot);
        std::terminate();
    }
    void tick() override { source_.tick(); }

    // Whether the passes after the first read the copy.
    bool replaying() const { return mode_ == Mode::replaying; }

private:
    enum class Mode { first, recording, replaying, off };
    void record(const DotRecord& dot, bool after_break);
    bool flush();
    void stop_recording();
    bool fill(std::uint64_t record);

    DotStream& source_;
    int fd_ = -1;
    Mode mode_ = Mode::first;
    bool complete_ = false;
    std::vector<double> block_;      // records being written, or read back
    std::uint64_t written_ = 0;      // records in the file
    std::uint64_t block_first_ = 0;  // the first record of block_ (reading)
    std::uint64_t block_count_ = 0;
    std::uint64_t position_ = 0;     // the next record to read
};

}  // namespace vorn
