#pragma once

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace vorn {

// The one buffered writer of the scene file. Text is collected in a large
// buffer and written out in big blocks; every failure, the final flush and
// the close included, ends the run with the write failure message.
class OutputFile {
public:
    static constexpr std::size_t buffer_size = 1 << 20;

    OutputFile();
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates or empties the file, binary, "\n" line ends. False on failure.
    bool open(const std::string& path);
    // Writes to the process's standard output as it stands (appending when
    // the shell opened it so). False on failure.
    bool open_standard_output();
    // Collects the text in this string instead of a file (tests, fuzzing).
    void attach_string(std::string& sink);
    bool is_open() const { return file_ != nullptr || sink_ != nullptr; }

    void write(std::string_view text) {
        if (text.size() <= static_cast<std::size_t>(end_ - pos_)) {
            std::memcpy(pos_, text.data(), text.size());
            pos_ += text.size();
        } else {
            write_slow(text);
        }
    }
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

    void flush();
    // Flushes and closes; a failure ends the run.
    void close();
    // On the way out of a failed run: keep what was written, report nothing.
    void close_after_failure() noexcept;

private:
    void write_slow(std::string_view text);
    void drain();

    std::unique_ptr<char[]> buffer_;
    char* pos_ = nullptr;
    char* end_ = nullptr;
    std::FILE* file_ = nullptr;
    std::string* sink_ = nullptr;
};

}  // namespace vorn
