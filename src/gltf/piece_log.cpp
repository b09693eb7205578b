/*
 * Gathers appended bytes in memory, writes them to a nameless file a block at a time, and later
 * serves reads from any offset through one cached block. Offsets below `written_` are in the file
 * and those from there up to `size()` are in `pending_`, so a patch may touch both. Appending and
 * patching come first, then `finish`, and only then reading. After a failed write the log is
 * marked broken, and further writing calls return at once.
 */
#include "gltf/piece_log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace vorn {

namespace {

// 256 KiB, the size of both the write buffer and the block read back.
constexpr std::size_t block_bytes = 1 << 18;

int unnamed_file(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // Only errors that can mean unnamed files are unsupported lead to a second try. Others, such
    // as a missing folder, return -1 straight away.
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
    // A file system without unnamed files: a name, removed at once.
    std::string name = folder + "/vorn-pieces-XXXXXX";
    // mkostemp writes the chosen name over the X's, so the unlink below removes the right file.
    // The open descriptor keeps the data alive until it is closed.
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(name.c_str());
    return fd;
}

}  // namespace

// An empty folder name means no log: the descriptor stays -1 and `usable` is false.
PieceLog::PieceLog(const std::string& folder) : fd_(folder.empty() ? -1 : unnamed_file(folder)) {
    pending_.reserve(block_bytes);
}

PieceLog::~PieceLog() {
    if (fd_ >= 0) ::close(fd_);
}

bool PieceLog::flush() {
    const unsigned char* p = pending_.data();
    std::size_t left = pending_.size();
    while (left > 0) {
        // pwrite may take only part of the bytes, so the position moves by what was really
        // written. After a failure `pending_` still holds bytes already counted in `written_`,
        // which is why callers then mark the log broken.
        const ssize_t n = ::pwrite(fd_, p, left, static_cast<off_t>(written_));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<std::size_t>(n);
        written_ += static_cast<std::uint64_t>(n);
    }
    pending_.clear();
    return true;
}

void PieceLog::append(const void* bytes, std::size_t size) {
    if (!usable()) return;
    const auto* p = static_cast<const unsigned char*>(bytes);
    while (size > 0) {
        // The buffer never grows past one block. With 200000 bytes pending, an append of 100000
        // fills the last 62144, flushes, and leaves 37856 pending.
        const std::size_t room = block_bytes - pending_.size();
        const std::size_t take = std::min(room, size);
        pending_.insert(pending_.end(), p, p + take);
        p += take;
        size -= take;
        if (pending_.size() == block_bytes && !flush()) {
            broken_ = true;
            return;
        }
    }
}

void PieceLog::patch(std::uint64_t offset, const void* bytes, std::size_t size) {
    if (!usable()) return;
    const auto* p = static_cast<const unsigned char*>(bytes);
    // The part still in memory, then the part in the file.
    for (std::size_t i = 0; i < size; ++i) {
        // With 100 bytes in the file, a patch of 8 at offset 96 puts its last four bytes into
        // `pending_` and its first four into the file. The range must end within `size()`, or the
        // index runs past the buffer.
        const std::uint64_t at = offset + i;
        if (at >= written_) pending_[static_cast<std::size_t>(at - written_)] = p[i];
    }
    if (offset < written_) {
        const std::size_t in_file = static_cast<std::size_t>(std::min<std::uint64_t>(size, written_ - offset));
        std::size_t done = 0;
        while (done < in_file) {
            const ssize_t n = ::pwrite(fd_, p + done, in_file - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                broken_ = true;
                return;
            }
            done += static_cast<std::size_t>(n);
        }
    }
}

void PieceLog::finish() {
    if (!usable()) return;
    if (!flush()) {
        broken_ = true;
        return;
    }
    complete_ = true;
    pending_ = {};
    // Reading fills at most `block_.size()` bytes, so without this every read would fail.
    block_.resize(block_bytes);
}

bool PieceLog::read_at(std::uint64_t offset, void* bytes, std::size_t size) {
    auto* p = static_cast<unsigned char*>(bytes);
    while (size > 0) {
        if (offset < block_at_ || offset >= block_at_ + block_size_) {
            // A miss loads a block that starts at the wanted offset, which suits reads that run
            // forward.
            block_at_ = offset;
            block_size_ = 0;
            while (block_size_ < block_.size()) {
                const ssize_t n = ::pread(fd_, block_.data() + block_size_, block_.size() - block_size_,
                                          static_cast<off_t>(block_at_ + block_size_));
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) return false;
                // The end of the file may leave a short block, which is still good; only an empty
                // one means there is nothing at this offset.
                if (n == 0) break;
                block_size_ += static_cast<std::size_t>(n);
            }
            if (block_size_ == 0) return false;
        }
        const std::size_t from = static_cast<std::size_t>(offset - block_at_);
        // A read across the block's end takes what is there and goes round again: 100 bytes at
        // 262100 come as 44 and then 56.
        const std::size_t take = std::min(size, block_size_ - from);
        std::memcpy(p, block_.data() + from, take);
        p += take;
        offset += take;
        size -= take;
    }
    return true;
}

}  // namespace vorn
