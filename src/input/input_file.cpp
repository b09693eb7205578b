#include "input/input_file.h"

#include <array>
#include <cstring>
#include <new>

#include <sys/stat.h>
#include <sys/types.h>

#include "run/messages.h"

namespace vorn {

namespace {

constexpr std::size_t initial_capacity = std::size_t{1} << 20;

std::unique_ptr<char[]> allocate_bytes(std::size_t size) {
    std::unique_ptr<char[]> bytes(new (std::nothrow) char[size == 0 ? 1 : size]);
    if (!bytes) fatal_error(allocation_failure_message);
    return bytes;
}

}  // namespace

// The buffer holds the bytes [window_start, window_start + length) of the
// input; `cursor` indexes the next unread byte inside it.
struct InputFile::State {
    std::FILE* file = nullptr;
    bool memory = false;
    bool at_end = false;  // the window reaches the end of the input

    std::unique_ptr<char[]> buffer;
    std::size_t capacity = 0;
    std::size_t length = 0;
    std::size_t cursor = 0;
    std::uint64_t window_start = 0;

    // The offset last handed out by position(). A look-ahead saves the
    // position and comes back to it, so a refill keeps the bytes from
    // there on when that is cheap: the return then needs no seek.
    std::uint64_t anchor = 0;

    // Identity of a regular file at open, to notice a change on rewind.
    bool check_changes = false;
    off_t size_at_open = 0;
    struct timespec mtime_at_open {};

    // Lines remembered for the reads that come back over them; a few
    // suffice, since look-aheads come back soon.
    struct Remembered {
        std::uint64_t start = UINT64_MAX;  // UINT64_MAX: an empty slot
        std::uint64_t next = 0;
        LineKind kind = LineKind::end_of_input;
        DotRecord dot;
    };
    std::array<Remembered, 4> remembered{};
    std::size_t oldest = 0;

    void forget() {
        for (Remembered& line : remembered) line.start = UINT64_MAX;
    }

    // Every open and every seek comes here: the bytes read from now on
    // may differ from those read before.
    void reset_window(std::uint64_t offset) {
        window_start = offset;
        length = 0;
        cursor = 0;
        at_end = false;
        forget();
    }

    // Makes room at the end of the buffer and reads more of the input.
    void refill() {
        std::size_t keep_from = cursor;
        if (anchor >= window_start && anchor - window_start < cursor &&
            cursor - (anchor - window_start) <= capacity / 2) {
            keep_from = static_cast<std::size_t>(anchor - window_start);
        }
        if (keep_from > 0) {
            std::memmove(buffer.get(), buffer.get() + keep_from, length - keep_from);
            length -= keep_from;
            cursor -= keep_from;
            window_start += keep_from;
        }
        if (length == capacity) {
            // One line fills the whole buffer: it is read whole all the same.
            if (capacity > SIZE_MAX / 2) fatal_error(allocation_failure_message);
            std::unique_ptr<char[]> bigger = allocate_bytes(capacity * 2);
            std::memcpy(bigger.get(), buffer.get(), length);
            buffer = std::move(bigger);
            capacity *= 2;
        }
        const std::size_t got = std::fread(buffer.get() + length, 1, capacity - length, file);
        if (got < capacity - length) {
            if (std::ferror(file)) fatal_error(read_failure_message);
            at_end = true;
        }
        length += got;
    }
};

InputFile::InputFile() : state_(std::make_unique<State>()) {}

InputFile::~InputFile() { close(); }

namespace {

// Copies a stream that cannot be positioned into an unnamed temporary file
// and returns that file, positioned at its start.
std::FILE* copy_to_temporary(std::FILE* source, char* scratch, std::size_t size) {
    std::FILE* copy = std::tmpfile();
    if (copy == nullptr) fatal_error(read_failure_message);
    std::setvbuf(copy, nullptr, _IONBF, 0);
    for (;;) {
        const std::size_t got = std::fread(scratch, 1, size, source);
        if (got > 0 && std::fwrite(scratch, 1, got, copy) != got) {
            std::fclose(copy);
            fatal_error(read_failure_message);
        }
        if (got < size) {
            if (std::ferror(source)) {
                std::fclose(copy);
                fatal_error(read_failure_message);
            }
            break;
        }
    }
    if (std::fflush(copy) != 0 || ::fseeko(copy, 0, SEEK_SET) != 0) {
        std::fclose(copy);
        fatal_error(read_failure_message);
    }
    return copy;
}

}  // namespace

bool InputFile::open(const std::string& path) {
    close();
    State& s = *state_;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    // Unbuffered: every read goes straight into our own buffer.
    std::setvbuf(file, nullptr, _IONBF, 0);
    struct stat info {};
    if (::fstat(::fileno(file), &info) != 0 || S_ISDIR(info.st_mode)) {
        std::fclose(file);
        return false;
    }
    try {
        s.buffer = allocate_bytes(initial_capacity);
    } catch (...) {
        std::fclose(file);
        throw;
    }
    s.capacity = initial_capacity;
    const bool seekable = S_ISREG(info.st_mode) && ::fseeko(file, 0, SEEK_SET) == 0;
    if (seekable) {
        s.check_changes = true;
        s.size_at_open = info.st_size;
        s.mtime_at_open = info.st_mtim;
    } else {
        std::FILE* copy = nullptr;
        try {
            copy = copy_to_temporary(file, s.buffer.get(), s.capacity);
        } catch (...) {
            std::fclose(file);
            throw;
        }
        std::fclose(file);
        file = copy;
    }
    s.file = file;
    s.reset_window(0);
    s.anchor = 0;
    return true;
}

void InputFile::open_memory(std::string_view bytes) {
    close();
    State& s = *state_;
    s.buffer = allocate_bytes(bytes.size());
    if (!bytes.empty()) std::memcpy(s.buffer.get(), bytes.data(), bytes.size());
    s.capacity = bytes.size();
    s.memory = true;
    s.reset_window(0);
    s.length = bytes.size();
    s.at_end = true;
    s.anchor = 0;
}

bool InputFile::is_open() const { return state_->file != nullptr || state_->memory; }

void InputFile::close() {
    State& s = *state_;
    if (s.file != nullptr) std::fclose(s.file);
    s = State{};
}

bool InputFile::next_line(std::string_view& text, bool& had_break) {
    State& s = *state_;
    if (!is_open()) return false;
    std::size_t searched = 0;  // bytes after the cursor already known to hold no '\n'
    for (;;) {
        char* const begin = s.buffer.get() + s.cursor;
        const std::size_t available = s.length - s.cursor;
        const void* found = std::memchr(begin + searched, '\n', available - searched);
        if (found != nullptr) {
            const char* newline = static_cast<const char*>(found);
            std::size_t size = static_cast<std::size_t>(newline - begin);
            s.cursor += size + 1;
            if (size > 0 && begin[size - 1] == '\r') --size;
            text = std::string_view(begin, size);
            had_break = true;
            return true;
        }
        if (s.at_end) {
            if (available == 0) return false;
            std::size_t size = available;
            had_break = false;
            // A lone "\r" at the very end is that last line's break.
            if (begin[size - 1] == '\r') {
                --size;
                had_break = true;
            }
            s.cursor = s.length;
            text = std::string_view(begin, size);
            return true;
        }
        searched = available;
        s.refill();
    }
}

std::uint64_t InputFile::offset() const { return state_->window_start + state_->cursor; }

bool InputFile::recall(LineKind& kind, DotRecord& dot) {
    State& s = *state_;
    const std::uint64_t here = s.window_start + s.cursor;
    for (const State::Remembered& line : s.remembered) {
        if (line.start != here) continue;
        // Without a seek the window only moves forward over bytes already
        // read, so a line that starts in it ends in it; checked all the same.
        if (line.next - s.window_start > s.length) return false;
        s.cursor = static_cast<std::size_t>(line.next - s.window_start);
        kind = line.kind;
        if (kind == LineKind::data_line) dot = line.dot;
        return true;
    }
    return false;
}

void InputFile::remember(std::uint64_t start, LineKind kind, const DotRecord& dot) {
    State& s = *state_;
    State::Remembered& line = s.remembered[s.oldest];
    s.oldest = (s.oldest + 1) % s.remembered.size();
    line.start = start;
    line.next = s.window_start + s.cursor;
    line.kind = kind;
    line.dot = dot;
}

std::uint64_t InputFile::position() const {
    State& s = *state_;
    s.anchor = s.window_start + s.cursor;
    return s.anchor;
}

void InputFile::set_position(std::uint64_t offset) {
    State& s = *state_;
    if (!is_open()) return;
    if (offset >= s.window_start && offset - s.window_start <= s.length) {
        s.cursor = static_cast<std::size_t>(offset - s.window_start);
        return;
    }
    if (s.memory) {
        s.cursor = s.length;  // beyond the end: nothing left to read
        return;
    }
    if (offset > static_cast<std::uint64_t>(INT64_MAX) ||
        ::fseeko(s.file, static_cast<off_t>(offset), SEEK_SET) != 0) {
        fatal_error("File i/o error [fsetpos]");
    }
    std::clearerr(s.file);
    s.reset_window(offset);
}

void InputFile::check_unchanged() const {
    const State& s = *state_;
    if (s.file == nullptr || !s.check_changes) return;
    struct stat info {};
    if (::fstat(::fileno(s.file), &info) != 0 || info.st_size != s.size_at_open ||
        info.st_mtim.tv_sec != s.mtime_at_open.tv_sec || info.st_mtim.tv_nsec != s.mtime_at_open.tv_nsec) {
        fatal_error(read_failure_message);
    }
}

void InputFile::rewind() {
    if (!is_open()) return;
    check_unchanged();
    set_position(0);
}

}  // namespace vorn
