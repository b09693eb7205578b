#include "input/input_file.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "base/messages.h"
#include "base/run_failure.h"
#include "base/write_all.h"
#include "input/line_blank.h"

namespace vorn {

namespace {

constexpr std::size_t initial_capacity = std::size_t{1} << 20;

std::unique_ptr<char[]> allocate_bytes(std::size_t size) {
    std::unique_ptr<char[]> bytes(new (std::nothrow) char[size == 0 ? 1 : size]);
    if (!bytes) fatal_error(Message::allocation_failure);
    return bytes;
}

// Up to `size` bytes from `offset` of `fd`, without moving its position;
// fewer only at the end of the file. A failed read ends the run.
std::size_t read_fully(int fd, std::uint64_t offset, char* into, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, into + got, size - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fatal_error(Message::read_failure);
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

// Up to `size` bytes read on from where `fd` stands; fewer only at the
// end of the input. False when a read fails.
bool read_on(int fd, char* into, std::size_t size, std::size_t& got) {
    got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, into + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

// The buffer holds the bytes [window_start, window_start + length) of the
// input; `cursor` indexes the next unread byte inside it.
struct InputFile::State {
    int fd = -1;  // the file read, or the copy of a stream
    bool memory = false;
    // A stretch [window_start, range_end) of a file another reader opened,
    // read with pread so that any number of readers share its descriptor.
    int range_fd = -1;
    std::uint64_t range_next = 0;  // where the next read of the stretch starts
    std::uint64_t range_end = 0;
    bool at_end = false;  // the window reaches the end of the input
    bool line_cut = false;  // the last line given was only its start; its rest is unread

    std::unique_ptr<char[]> buffer;
    std::unique_ptr<char[]> skip_buffer;  // for the rest of a line too long to hold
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
    bool sized = false;  // a regular file, or the copy of a stream: size_at_open holds
    off_t size_at_open = 0;
    struct timespec mtime_at_open {};
    // No ordinary user can set this one back, as a copy that keeps the
    // times can the modification time.
    struct timespec ctime_at_open {};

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
        line_cut = false;
        forget();
    }

    // A file that grew or shrank since it was opened shows it when its end
    // is met somewhere else: then no pass can be trusted.
    void check_read(std::uint64_t read_to) const {
        if (!check_changes) return;
        const auto size = static_cast<std::uint64_t>(size_at_open);
        if (read_to > size || (at_end && read_to != size)) {
            errno = 0;  // no system call failed: the file changed
            fatal_error(Message::read_failure);
        }
    }

    // Makes room at the end of the buffer and reads more of the input.
    // False, reading nothing, when the line from the cursor fills the
    // whole buffer and the buffer may not grow (may_grow false, or at its
    // largest).
    bool refill(bool may_grow) {
        std::size_t keep_from = cursor;
        if (anchor >= window_start && anchor - window_start < cursor &&
            cursor - (anchor - window_start) <= capacity / 2) {
            keep_from = static_cast<std::size_t>(anchor - window_start);
        }
        if (length - keep_from == capacity) keep_from = cursor;  // the line needs the room more
        if (keep_from > 0) {
            std::memmove(buffer.get(), buffer.get() + keep_from, length - keep_from);
            length -= keep_from;
            cursor -= keep_from;
            window_start += keep_from;
        }
        if (length == capacity) {
            if (!may_grow || capacity >= InputFile::longest_held_line) return false;
            std::unique_ptr<char[]> bigger = allocate_bytes(capacity * 2);
            std::memcpy(bigger.get(), buffer.get(), length);
            buffer = std::move(bigger);
            capacity *= 2;
        }
        const std::size_t got = read_more(buffer.get() + length, capacity - length);
        length += got;
        check_read(window_start + length);
        return true;
    }

    // Up to `size` further bytes into `into`; sets at_end when the input
    // (or the stretch) ends there. A failed read ends the run.
    std::size_t read_more(char* into, std::size_t size) {
        if (range_fd < 0) {
            std::size_t got = 0;
            if (!read_on(fd, into, size, got)) fatal_error(Message::read_failure);
            if (got < size) at_end = true;
            return got;
        }
        const std::uint64_t left = range_end - range_next;
        const std::size_t want = left < size ? static_cast<std::size_t>(left) : size;
        const std::size_t got = read_fully(range_fd, range_next, into, want);
        if (got < want) {
            errno = 0;  // the stretch was there at open: the file shrank
            fatal_error(Message::read_failure);
        }
        range_next += got;
        if (range_next == range_end) at_end = true;
        return got;
    }

    // The next read starts at `offset`.
    void seek_to(std::uint64_t offset) {
        if (range_fd >= 0) {
            range_next = offset;
            return;
        }
        if (offset > static_cast<std::uint64_t>(INT64_MAX) ||
            ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0) {
            fatal_error(Message::reposition_failure);
        }
    }
};

InputFile::InputFile() : state_(std::make_unique<State>()) {}

InputFile::~InputFile() { close(); }

namespace {

// The reason follows on standard error, in the form tools use.
[[noreturn]] void copy_failed(const std::string& shown_name, const std::string& folder, int error) {
    RunFailure failure;
    failure.text = failure_text<Message::read_failure>();
    failure.message = Message::read_failure;
    failure.explanation = "cannot keep a copy of " + shown_name + " in " + folder + ": " + std::strerror(error);
    throw failure;
}

// A file in `folder` that has no name, so that it goes with the process
// however that ends; -1 with errno set when none can be made.
int unnamed_file(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
    // A file system without unnamed files: a name, removed at once.
    std::string name = folder + "/vorn-input-XXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(name.c_str());
    return fd;
}

// Copies a stream that cannot be positioned, from where it stands, into an
// unnamed file in TMPDIR (or /tmp) and returns that file, positioned at
// its start.
int copy_to_temporary(int source, char* scratch, std::size_t size, const std::string& shown_name) {
    const char* tmpdir = std::getenv("TMPDIR");
    const std::string folder = tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
    const int fd = unnamed_file(folder);
    if (fd < 0) copy_failed(shown_name, folder, errno);
    for (;;) {
        std::size_t got = 0;
        if (!read_on(source, scratch, size, got)) {
            ::close(fd);
            fatal_error(Message::read_failure);
        }
        if (const int error = write_all(fd, scratch, got); error != 0) {
            ::close(fd);
            copy_failed(shown_name, folder, error);
        }
        if (got < size) break;
    }
    if (::lseek(fd, 0, SEEK_SET) != 0) {
        ::close(fd);
        fatal_error(Message::read_failure);
    }
    return fd;
}

// How a message names the input that is copied.
std::string copied_input_name(int fd, const std::string& path) {
    struct stat own {};
    struct stat standard_input {};
    if (::fstat(fd, &own) == 0 && ::fstat(0, &standard_input) == 0 && own.st_dev == standard_input.st_dev &&
        own.st_ino == standard_input.st_ino) {
        return "standard input";
    }
    return path;
}

}  // namespace

bool InputFile::open(const std::string& path) {
    close();
    State& s = *state_;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        if (S_ISDIR(info.st_mode)) errno = EISDIR;
        ::close(fd);
        return false;
    }
    // Standard input that a command before this one read in part: the
    // input is what is left of it, from where it stands (the name opens
    // the file anew, at its start).
    off_t standing = 0;
    if (path == "/dev/stdin" && S_ISREG(info.st_mode)) {
        struct stat own {};
        standing = ::lseek(0, 0, SEEK_CUR);
        if (standing > 0 && ::fstat(0, &own) == 0 && own.st_dev == info.st_dev && own.st_ino == info.st_ino) {
            ::close(fd);
            fd = ::fcntl(0, F_DUPFD_CLOEXEC, 3);
            if (fd < 0) return false;
        } else {
            standing = 0;
        }
    }
    try {
        s.buffer = allocate_bytes(initial_capacity);
    } catch (...) {
        ::close(fd);
        throw;
    }
    s.capacity = initial_capacity;
    const bool seekable = S_ISREG(info.st_mode) && standing == 0 && ::lseek(fd, 0, SEEK_SET) == 0;
    if (seekable) {
        s.check_changes = true;
        s.sized = true;
        s.size_at_open = info.st_size;
        s.mtime_at_open = info.st_mtim;
        s.ctime_at_open = info.st_ctim;
    } else {
        int copy = -1;
        try {
            copy = copy_to_temporary(fd, s.buffer.get(), s.capacity, copied_input_name(fd, path));
        } catch (...) {
            ::close(fd);
            throw;
        }
        ::close(fd);
        fd = copy;
        struct stat copied {};
        if (::fstat(copy, &copied) == 0) {
            s.size_at_open = copied.st_size;
            s.sized = true;
        }
    }
    s.fd = fd;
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

bool InputFile::is_open() const { return state_->fd >= 0 || state_->memory || state_->range_fd >= 0; }

bool InputFile::open_stretch(const InputFile& whole, std::uint64_t start, std::uint64_t end) {
    close();
    const State& w = *whole.state_;
    if (w.fd < 0 || !w.sized) return false;
    State& s = *state_;
    // A reader of stretches keeps its buffer from one to the next.
    if (!s.buffer || s.capacity != stretch_capacity) {
        s.buffer = allocate_bytes(stretch_capacity);
        s.capacity = stretch_capacity;
    }
    s.range_fd = w.fd;
    s.range_end = end;
    s.range_next = start;
    s.reset_window(start);
    s.at_end = start == end;
    s.anchor = start;
    return true;
}

std::uint64_t InputFile::size() const {
    return state_->sized ? static_cast<std::uint64_t>(state_->size_at_open) : 0;
}

std::size_t InputFile::read_at(std::uint64_t offset, char* into, std::size_t size) const {
    const State& s = *state_;
    if (s.fd < 0) return 0;
    return read_fully(s.fd, offset, into, size);
}

void InputFile::close() {
    State& s = *state_;
    if (s.fd >= 0) ::close(s.fd);
    std::unique_ptr<char[]> stretch_buffer;
    if (s.range_fd >= 0 && s.capacity == stretch_capacity) stretch_buffer = std::move(s.buffer);
    s = State{};
    if (stretch_buffer) {
        s.buffer = std::move(stretch_buffer);
        s.capacity = stretch_capacity;
    }
}

bool InputFile::next_line(std::string_view& text, bool& had_break) {
    State& s = *state_;
    if (!is_open()) return false;
    if (s.line_cut) {
        LineRest rest;
        skip_rest_of_line(rest, false);
    }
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
        // The line goes on past the buffer. Its leading blanks are never
        // held, nor is a note line past the buffer's present size.
        std::size_t blanks = 0;
        while (blanks < available && is_line_blank(begin[blanks])) ++blanks;
        if (blanks == available) {
            s.cursor = s.length;
            searched = 0;
        } else {
            searched = available;
        }
        if (!s.refill(blanks == available || begin[blanks] != ';')) {
            // Too long to hold: the caller gets the line's start and steps
            // over the rest.
            text = std::string_view(s.buffer.get() + s.cursor, s.length - s.cursor);
            s.cursor = s.length;
            s.line_cut = true;
            had_break = false;
            return true;
        }
    }
}

bool InputFile::line_was_cut() const { return state_->line_cut; }

namespace {

// Counts the commas in [from, to) before the first ';'; false once a ';'
// has been met.
bool count_commas_before_note(const char* from, const char* to, std::size_t& commas) {
    const void* note = std::memchr(from, ';', static_cast<std::size_t>(to - from));
    const char* const data_end = note != nullptr ? static_cast<const char*>(note) : to;
    for (const char* q = from;; ++q) {
        q = static_cast<const char*>(std::memchr(q, ',', static_cast<std::size_t>(data_end - q)));
        if (q == nullptr) break;
        ++commas;
    }
    return note == nullptr;
}

}  // namespace

void InputFile::skip_rest_of_line(LineRest& rest, bool count_commas) {
    State& s = *state_;
    if (!s.line_cut) return;
    s.line_cut = false;
    // The rest goes through a buffer of its own: the line's start, which
    // the caller still reads, stays where it is.
    constexpr std::size_t chunk = std::size_t{1} << 20;
    if (!s.skip_buffer) s.skip_buffer = allocate_bytes(chunk);
    char* const scratch = s.skip_buffer.get();
    bool counting = count_commas;
    std::uint64_t offset = s.window_start + s.length;  // where the file stands
    char last = '\0';
    for (;;) {
        const std::size_t got = s.at_end ? 0 : s.read_more(scratch, chunk);
        s.check_read(offset + got);
        const char* const end = scratch + got;
        const void* found = std::memchr(scratch, '\n', got);
        const char* const stop = found != nullptr ? static_cast<const char*>(found) : end;
        if (counting) counting = count_commas_before_note(scratch, stop, rest.commas);
        if (found != nullptr) {
            rest.had_break = true;
            const std::uint64_t next = offset + static_cast<std::uint64_t>(stop - scratch) + 1;
            s.seek_to(next);
            s.reset_window(next);
            return;
        }
        if (got > 0) last = end[-1];
        offset += got;
        if (s.at_end) {
            // A lone "\r" at the very end is the line's break.
            rest.had_break = last == '\r';
            s.reset_window(offset);
            s.at_end = true;
            return;
        }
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
        if (kind == LineKind::data) dot = line.dot;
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
    s.line_cut = false;
    if (offset >= s.window_start && offset - s.window_start <= s.length) {
        s.cursor = static_cast<std::size_t>(offset - s.window_start);
        return;
    }
    if (s.memory) {
        s.cursor = s.length;  // beyond the end: nothing left to read
        return;
    }
    s.seek_to(offset);
    s.reset_window(offset);
}

void InputFile::check_unchanged() const {
    const State& s = *state_;
    if (s.fd < 0 || !s.check_changes) return;
    struct stat info {};
    if (::fstat(s.fd, &info) != 0 || info.st_size != s.size_at_open ||
        info.st_mtim.tv_sec != s.mtime_at_open.tv_sec || info.st_mtim.tv_nsec != s.mtime_at_open.tv_nsec ||
        info.st_ctim.tv_sec != s.ctime_at_open.tv_sec || info.st_ctim.tv_nsec != s.ctime_at_open.tv_nsec) {
        errno = 0;  // no system call failed: the file changed
        fatal_error(Message::read_failure);
    }
}

void InputFile::rewind() {
    if (!is_open()) return;
    check_unchanged();
    set_position(0);
}

std::int64_t InputFile::line_number_at(std::uint64_t offset) noexcept {
    const State& s = *state_;
    std::int64_t breaks = 0;
    if (s.memory) {
        const std::size_t end = offset < s.length ? static_cast<std::size_t>(offset) : s.length;
        for (std::size_t i = 0; i < end; ++i) breaks += s.buffer[i] == '\n' ? 1 : 0;
        return breaks + 1;
    }
    if (s.fd < 0) return 0;
    // Read with pread: the reader's own window and position stay as they are.
    char block[1 << 16];
    const int fd = s.fd;
    std::uint64_t at = 0;
    while (at < offset) {
        const std::uint64_t want = offset - at < sizeof block ? offset - at : sizeof block;
        const ssize_t got = ::pread(fd, block, static_cast<std::size_t>(want), static_cast<off_t>(at));
        if (got <= 0) return 0;
        for (ssize_t i = 0; i < got; ++i) breaks += block[i] == '\n' ? 1 : 0;
        at += static_cast<std::uint64_t>(got);
    }
    return breaks + 1;
}

}  // namespace vorn
