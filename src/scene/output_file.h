#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace vorn {

// The one buffered writer of the scene file. Text is collected in a large
// buffer and written out in big blocks; every failure, the final flush and
// the close included, ends the run with the write failure message.
//
// A regular file (or a name not yet taken) is never written in place: the
// scene goes to a temporary file in the same folder, which takes the
// name only when the run succeeds, so a failed or interrupted run leaves
// an earlier output exactly as it was. Anything else (a pipe, a device,
// standard output) is written directly.
class OutputFile {
public:
    static constexpr std::size_t buffer_size = 1 << 20;

    // A writer that only collects text (into a string) can take a smaller
    // buffer; it must hold the largest reserve.
    explicit OutputFile(std::size_t buffer_bytes = buffer_size);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Prepares to write `path`, binary, "\n" line ends. False when it
    // cannot be written; errno then says why.
    bool open(const std::string& path);
    // Writes to the process's standard output as it stands (appending when
    // the shell opened it so). False on failure.
    bool open_standard_output();
    // Collects the text in this string instead of a file: from now on,
    // what is still buffered going first where it was bound.
    void attach_string(std::string& sink);
    bool is_open() const { return fd_ >= 0 || sink_ != nullptr || !in_place_path_.empty(); }

    void write(std::string_view text) {
        if (text.size() <= static_cast<std::size_t>(end_ - pos_)) {
            std::memcpy(pos_, text.data(), text.size());
            pos_ += text.size();
        } else {
            write_slow(text);
        }
    }
    // A text of many kilobytes, sent on after what is buffered without
    // being copied through the buffer.
    void write_long(std::string_view text);
    void put(char c) {
        if (pos_ == end_) drain();
        *pos_++ = c;
    }
    // Room for at least n bytes at the returned pointer; hand back what was
    // used with commit. n must not exceed buffer_size.
    char* reserve(std::size_t n) {
        if (static_cast<std::size_t>(end_ - pos_) < n) drain();
        return pos_;
    }
    void commit(std::size_t used) { pos_ += used; }
    // The first `size` bytes of a 16-byte block, copied as one block.
    void write_block16(const char (&block)[16], std::size_t size) {
        char* const out = reserve(16);
        std::memcpy(out, block, 16);
        commit(size);
    }

    void flush();
    // The bytes written but not yet sent on.
    std::size_t buffered() const { return static_cast<std::size_t>(pos_ - buffer_.get()); }

    // Writes the rest and puts the scene in place under its name; a failure
    // ends the run.
    void close();
    // On the way out of a failed run: a direct output keeps what was
    // written, a temporary file goes; nothing is reported.
    void close_after_failure() noexcept;
    // A failed run wrote the earlier output in place: it holds part of a
    // scene now.
    bool left_incomplete() const { return left_incomplete_; }

private:
    void write_slow(std::string_view text);
    void drain();
    void put_in_place();

    std::unique_ptr<char[]> buffer_;
    char* pos_ = nullptr;
    char* end_ = nullptr;
    int fd_ = -1;
    std::string* sink_ = nullptr;
    void send(const char* from, std::size_t size);

    // An existing output in a folder that can hold no temporary file: it
    // is opened, and so emptied, only at the first write, which comes
    // after the survey has passed.
    std::string in_place_path_;
    bool in_place_ = false;  // opened so
    bool left_incomplete_ = false;
    void open_in_place();

    // Set while the scene goes to a temporary file.
    int folder_fd_ = -1;
    std::string final_name_;      // in the folder
    std::string temporary_name_;  // in the folder; empty while it has none
};

}  // namespace vorn
