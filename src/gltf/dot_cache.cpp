/*
 * Passes dots on from another stream and, during the first pass begun by restart(), writes each
 * one to a temporary file, so that later passes can be served from there. The mode decides the
 * path: while recording, next() reads the source, and the call that finds the end of the input
 * flushes the last block and marks the copy complete, after which the next restart() switches to
 * replaying. A failed write, an unfinished pass or a go_to() while recording drops the copy for
 * good. block_ serves both directions, first as write buffer, then as read window.
 */
#include "gltf/dot_cache.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace vorn {

namespace {

constexpr std::size_t doubles_per_record = 4;
constexpr std::size_t records_per_block = 4096;

int unnamed_file(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // These three errors mean that the kernel or the filesystem has no nameless files, so a named
    // one is tried instead; any other failure is returned as it is.
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
    std::string name = folder + "/vorn-dots-XXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    // The open descriptor keeps the file alive without its name, and closing it in the destructor
    // frees the space.
    if (fd >= 0) ::unlink(name.c_str());
    return fd;
}

}  // namespace

DotCache::DotCache(DotStream& source, const std::string& folder) : source_(source) {
    fd_ = unnamed_file(folder);
    if (fd_ < 0) mode_ = Mode::off;
    block_.reserve(records_per_block * doubles_per_record);
}

DotCache::~DotCache() {
    if (fd_ >= 0) ::close(fd_);
}

void DotCache::stop_recording() {
    mode_ = Mode::off;
    complete_ = false;
    block_.clear();
}

void DotCache::restart() {
    if (mode_ == Mode::first) {
        mode_ = Mode::recording;
    } else if (mode_ == Mode::recording) {
        // A pass that did not read to the end leaves no whole copy.
        stop_recording();
    }
    // A complete copy sits in Mode::off between the end of the first pass and this call; without
    // complete_, off means reading the source.
    if (mode_ == Mode::replaying || (mode_ == Mode::off && complete_)) {
        mode_ = Mode::replaying;
        position_ = 0;
        return;
    }
    source_.restart();
}

bool DotCache::flush() {
    const char* p = reinterpret_cast<const char*>(block_.data());
    std::size_t left = block_.size() * sizeof(double);
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    written_ += block_.size() / doubles_per_record;
    block_.clear();
    return true;
}

// The mark of a blank line before a dot rides on the sign of its radius,
// which is never negative.
void DotCache::record(const DotRecord& dot, bool after_break) {
    block_.push_back(dot.x);
    block_.push_back(dot.y);
    block_.push_back(dot.z);
    // A radius of 0 after a break is stored as -0.0, which signbit() still tells from 0.0 on the
    // way back.
    block_.push_back(after_break ? -dot.r : dot.r);
    if (block_.size() == block_.capacity() && !flush()) stop_recording();
}

// Loads up to one block starting exactly at `record`, so record 4096 is read from byte 131072. The
// end of the file leaves a short block, and block_count_ counts only whole records.
bool DotCache::fill(std::uint64_t record) {
    block_.resize(records_per_block * doubles_per_record);
    const std::size_t want = block_.size() * sizeof(double);
    const off_t at = static_cast<off_t>(record * doubles_per_record * sizeof(double));
    std::size_t got = 0;
    char* p = reinterpret_cast<char*>(block_.data());
    while (got < want) {
        const ssize_t n = ::pread(fd_, p + got, want - got, at + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    block_first_ = record;
    block_count_ = got / (doubles_per_record * sizeof(double));
    return true;
}

bool DotCache::next(DotRecord& dot, bool& after_break) {
    if (mode_ == Mode::replaying) {
        if (position_ >= written_) return false;
        if (position_ < block_first_ || position_ >= block_first_ + block_count_) {
            if (!fill(position_) || block_count_ == 0) copy_unreadable();
        }
        const double* r = block_.data() + (position_ - block_first_) * doubles_per_record;
        dot = DotRecord{r[0], r[1], r[2], std::fabs(r[3]), 0};
        after_break = std::signbit(r[3]);
        ++position_;
        tick();
        return true;
    }
    const bool got = source_.next(dot, after_break);
    if (mode_ == Mode::recording) {
        if (got) {
            record(dot, after_break);
        } else if (flush()) {
            // The flush comes first because replaying trusts written_ to cover every dot, the last
            // partial block included.
            complete_ = true;
            mode_ = Mode::off;
        } else {
            stop_recording();
        }
    }
    return got;
}

StreamMark DotCache::mark_at(const DotRecord& dot) {
    if (mode_ == Mode::replaying) {
        StreamMark mark;
        mark.record = position_ - 1;
        return mark;
    }
    return source_.mark_at(dot);
}

void DotCache::go_to(const StreamMark& mark) {
    if (mode_ == Mode::replaying) {
        position_ = mark.record;
        return;
    }
    // Reading back breaks the copy's order: no copy this run.
    if (mode_ == Mode::recording) stop_recording();
    source_.go_to(mark);
}

}  // namespace vorn
