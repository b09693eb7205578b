#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// The one buffered reader over the dots file. Positions are byte offsets
// from the start of the file; lines are views into the buffer, valid until
// the next read or repositioning.
class InputFile {
public:
    InputFile();
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // False when the file cannot be opened for reading (missing, no
    // permission, a directory). Input that cannot be positioned (a pipe)
    // is copied to an unnamed temporary file first.
    bool open(const std::string& path);
    // Reads these bytes instead of a file (tests, fuzzing).
    void open_memory(std::string_view bytes);
    bool is_open() const;
    void close();

    // The next line without its line break ("\n", or "\r\n", or a lone "\r"
    // at the very end). False at the end of the input. A failed read ends
    // the run with "A problem occurred reading the input file.".
    bool next_line(std::string_view& text, bool& had_break);

    std::uint64_t position() const;
    void set_position(std::uint64_t offset);
    // Back to the start. Ends the run with the read failure when the file
    // changed (size or modification time) since it was opened.
    void rewind();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace vorn
