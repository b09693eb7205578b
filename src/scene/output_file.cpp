#include "scene/output_file.h"

#include <unistd.h>

#include "run/messages.h"

namespace vorn {

OutputFile::OutputFile()
    : buffer_(new char[buffer_size]), pos_(buffer_.get()), end_(buffer_.get() + buffer_size) {}

OutputFile::~OutputFile() {
    // A string sink may already be gone; only a file still needs its tail.
    sink_ = nullptr;
    close_after_failure();
}

bool OutputFile::open(const std::string& path) {
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) return false;
    // Our own buffer already gathers big blocks; a second one only copies.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    return true;
}

bool OutputFile::open_standard_output() {
    const int fd = ::dup(1);
    if (fd < 0) return false;
    file_ = ::fdopen(fd, "wb");
    if (file_ == nullptr) {
        ::close(fd);
        return false;
    }
    std::setvbuf(file_, nullptr, _IONBF, 0);
    return true;
}

void OutputFile::attach_string(std::string& sink) { sink_ = &sink; }

void OutputFile::drain() {
    const std::size_t n = static_cast<std::size_t>(pos_ - buffer_.get());
    pos_ = buffer_.get();
    if (n == 0) return;
    if (sink_ != nullptr) {
        sink_->append(buffer_.get(), n);
        return;
    }
    if (file_ == nullptr || std::fwrite(buffer_.get(), 1, n, file_) != n || std::ferror(file_) != 0) {
        fatal_error(write_failure_message);
    }
}

void OutputFile::write_slow(std::string_view text) {
    while (!text.empty()) {
        if (pos_ == end_) drain();
        const std::size_t room = static_cast<std::size_t>(end_ - pos_);
        const std::size_t n = text.size() < room ? text.size() : room;
        std::memcpy(pos_, text.data(), n);
        pos_ += n;
        text.remove_prefix(n);
    }
}

void OutputFile::flush() {
    drain();
    if (file_ != nullptr && std::fflush(file_) != 0) fatal_error(write_failure_message);
}

void OutputFile::close() {
    flush();
    sink_ = nullptr;
    if (file_ != nullptr) {
        std::FILE* f = file_;
        file_ = nullptr;
        if (std::fclose(f) != 0) fatal_error(write_failure_message);
    }
}

void OutputFile::close_after_failure() noexcept {
    const std::size_t n = static_cast<std::size_t>(pos_ - buffer_.get());
    pos_ = buffer_.get();
    if (sink_ != nullptr) {
        try {
            sink_->append(buffer_.get(), n);
        } catch (...) {
        }
        sink_ = nullptr;
    }
    if (file_ != nullptr) {
        if (n != 0) (void)std::fwrite(buffer_.get(), 1, n, file_);
        (void)std::fclose(file_);
        file_ = nullptr;
    }
}

}  // namespace vorn
