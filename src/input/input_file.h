#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/dot_record.h"
#include "input/line_kind.h"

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
    // Reads only the bytes [start, end) of the regular file `whole` has
    // open, through its descriptor, as if they were the whole input but
    // at their own offsets; `whole` must stay open meanwhile. False when
    // `whole` is not an open regular file (memory, or not yet opened).
    bool open_stretch(const InputFile& whole, std::uint64_t start, std::uint64_t end);
    // The size of a regular file at its open.
    std::uint64_t size() const;
    // Up to `size` bytes from `offset` of the open file, without moving the
    // reader; fewer only at its end. A failed read ends the run.
    std::size_t read_at(std::uint64_t offset, char* into, std::size_t size) const;
    bool is_open() const;
    void close();

    // No more of a line than this is held in memory.
    static constexpr std::size_t longest_held_line = std::size_t{16} << 20;
    // A stretch's reader starts smaller: many read at once.
    static constexpr std::size_t stretch_capacity = std::size_t{64} << 10;

    // The next line without its line break ("\n", or "\r\n", or a lone "\r"
    // at the very end). False at the end of the input. A failed read ends
    // the run with Message::read_failure.
    //
    // Memory stays flat for lines of any length: a line that goes on past
    // the buffer may lose its leading blanks, and one too long to hold (a
    // note line longer than the buffer, any other longer than
    // longest_held_line) is given only as its start, and line_was_cut()
    // tells so until the rest has been stepped over.
    bool next_line(std::string_view& text, bool& had_break);
    bool line_was_cut() const;
    struct LineRest {
        std::size_t commas = 0;  // before the first ';', when counted
        bool had_break = false;
    };
    // Reads past the rest of a cut line (the next next_line does so too).
    void skip_rest_of_line(LineRest& rest, bool count_commas);

    std::uint64_t position() const;
    void set_position(std::uint64_t offset);
    // Back to the start. Ends the run with the read failure when the file
    // changed (size or modification time) since it was opened.
    void rewind();
    // Ends the run with the read failure when the file changed since it
    // was opened.
    void check_unchanged() const;

    // Look-aheads read the lines after a dot and then read them again. A
    // line whose reading depends on nothing but its bytes can be remembered
    // with what it gave, under its offset, and stepped over on the next
    // read from there. What is remembered lasts while the bytes cannot have
    // changed: it is forgotten on every open and every seek in the file.
    //
    // The offset of the next unread byte, without marking it as position()
    // does.
    std::uint64_t offset() const;
    // When the line at offset() is remembered: steps past it and gives what
    // it was remembered with.
    bool recall(LineKind& kind, DotRecord& dot);
    // The line from `start` up to offset() gave this kind (and this dot
    // for a data line).
    void remember(std::uint64_t start, LineKind kind, const DotRecord& dot);

    // The number, from 1, of the line that starts at `offset`: the line
    // breaks before it counted anew, only on the way out of a failed run.
    // 0 when the input cannot be read back.
    std::int64_t line_number_at(std::uint64_t offset) noexcept;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace vorn
