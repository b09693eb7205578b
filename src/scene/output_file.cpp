#include "scene/output_file.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "base/messages.h"
#include "base/signals.h"
#include "base/write_all.h"

namespace vorn {
namespace {

// Temporary files are ".NAME.vorn~" and twelve lowercase hexadecimal
// digits and "~" beside the output: a form no person gives a file. Each is
// locked by the run that writes it, so a later run can tell one left by a
// killed run (unlocked) from one still being written (locked).
constexpr std::string_view temporary_mark = ".vorn~";
constexpr std::size_t random_length = 12;
constexpr std::size_t longest_base = NAME_MAX - 1 - temporary_mark.size() - random_length - 1;

// The output's own part of its temporary names.
std::string_view temporary_base(std::string_view output) { return output.substr(0, longest_base); }

// Whether `name` is a temporary file of the output named `output`, and of
// no other.
bool is_own_temporary(std::string_view name, std::string_view output) {
    const std::string_view base = temporary_base(output);
    if (name.size() != 1 + base.size() + temporary_mark.size() + random_length + 1) return false;
    if (name.front() != '.' || name.substr(1, base.size()) != base) return false;
    if (name.substr(1 + base.size(), temporary_mark.size()) != temporary_mark || name.back() != '~') return false;
    for (const char c : name.substr(1 + base.size() + temporary_mark.size(), random_length)) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string temporary_name(std::string_view output) {
    static std::uint64_t state = 0;
    if (state == 0) {
        struct timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        state = (static_cast<std::uint64_t>(now.tv_nsec) << 20) ^ static_cast<std::uint64_t>(now.tv_sec) ^
                (static_cast<std::uint64_t>(::getpid()) << 40) ^ 0x9E3779B97F4A7C15u;
    }
    constexpr char digits[] = "0123456789abcdef";
    std::string name = ".";
    name += temporary_base(output);
    name += temporary_mark;
    for (std::size_t i = 0; i < random_length; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        name += digits[state % 16];
    }
    name += '~';
    return name;
}

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// An open descriptor of `name` in the folder, locked, that still is that
// name (a cleaner may remove a name between its creation and its lock).
int create_locked(int folder, const std::string& name, mode_t mode) {
    const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) return -1;
    struct stat by_fd {};
    struct stat by_name {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &by_fd) == 0 &&
        ::fstatat(folder, name.c_str(), &by_name, AT_SYMLINK_NOFOLLOW) == 0 && same_file(by_fd, by_name)) {
        return fd;
    }
    ::close(fd);
    errno = EEXIST;  // taken: try another name
    return -1;
}

// Removes the temporary files that killed runs into `output` left: those
// of its exact form that nobody holds locked.
void remove_stale_temporaries(int folder, std::string_view output) {
    const int scan_fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (scan_fd < 0) return;
    DIR* dir = ::fdopendir(scan_fd);
    if (dir == nullptr) {
        ::close(scan_fd);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (!is_own_temporary(entry->d_name, output)) continue;
        const int fd = ::openat(folder, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat by_fd {};
        struct stat by_name {};
        if (::fstat(fd, &by_fd) == 0 && S_ISREG(by_fd.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(folder, entry->d_name, &by_name, AT_SYMLINK_NOFOLLOW) == 0 && same_file(by_fd, by_name)) {
            ::unlinkat(folder, entry->d_name, 0);
        }
        ::close(fd);
    }
    ::closedir(dir);
}

bool is_system_name(const std::string& path) {
    return path.rfind("/dev/", 0) == 0 || path.rfind("/proc/", 0) == 0;
}

}  // namespace

OutputFile::OutputFile(std::size_t buffer_bytes)
    : buffer_(new char[buffer_bytes]), pos_(buffer_.get()), end_(buffer_.get() + buffer_bytes) {}

OutputFile::~OutputFile() {
    // A string sink may already be gone; only a file still needs its tail.
    sink_ = nullptr;
    close_after_failure();
}

bool OutputFile::open(const std::string& path) {
    // What the name stands for decides how it is written. A name under
    // /dev or /proc (standard output, a descriptor) is written as it is.
    std::string target = path;
    struct stat link_info {};
    struct stat info {};
    const bool named = ::lstat(path.c_str(), &link_info) == 0;
    const bool exists = ::stat(path.c_str(), &info) == 0;
    const bool missing = !named && errno == ENOENT;
    bool replace = !is_system_name(path) && (missing || (exists && S_ISREG(info.st_mode)));
    if (replace && named && S_ISLNK(link_info.st_mode)) {
        // Replace the file the link leads to, not the link.
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (resolved == nullptr) {
            replace = false;
        } else {
            target = resolved;
            std::free(resolved);
        }
    }
    if (replace && exists) {
        // The earlier output must be one this run may write.
        const int probe = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (probe < 0) return false;
        ::close(probe);
    }
    if (replace) {
        const std::size_t slash = target.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
        final_name_ = slash == std::string::npos ? target : target.substr(slash + 1);
        folder_fd_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (folder_fd_ < 0) return false;
        const mode_t mode = 0666;
        fd_ = ::openat(folder_fd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (fd_ >= 0) {
            (void)::flock(fd_, LOCK_EX | LOCK_NB);
        } else {
            // A file system without unnamed files: a named one, removed on
            // failure and on the interrupting signals.
            for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
                temporary_name_ = temporary_name(final_name_);
                fd_ = create_locked(folder_fd_, temporary_name_, mode);
                if (fd_ < 0 && errno != EEXIST) break;
            }
            if (fd_ >= 0) {
                set_removal_on_signal(folder_fd_, temporary_name_.c_str());
            } else {
                temporary_name_.clear();
            }
        }
        if (fd_ >= 0) {
            if (exists) {
                // The new file takes the place of the old: its owner and
                // permission bits too, as far as this process may give them.
                (void)::fchown(fd_, info.st_uid, info.st_gid);
                (void)::fchmod(fd_, info.st_mode & 07777);
            }
            return true;
        }
        // No temporary file can be made in the folder: write in place.
        ::close(folder_fd_);
        folder_fd_ = -1;
        final_name_.clear();
        if (exists) {
            in_place_path_ = path;
            return true;
        }
    }
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666);
    return fd_ >= 0;
}

bool OutputFile::open_standard_output() {
    fd_ = ::dup(1);
    return fd_ >= 0;
}

void OutputFile::attach_string(std::string& sink) {
    drain();
    sink_ = &sink;
}

void OutputFile::drain() {
    const std::size_t n = static_cast<std::size_t>(pos_ - buffer_.get());
    pos_ = buffer_.get();
    if (n == 0) return;
    send(buffer_.get(), n);
}

void OutputFile::open_in_place() {
    fd_ = ::open(in_place_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666);
    in_place_path_.clear();
    if (fd_ < 0) fatal_error(Message::write_failure);
    in_place_ = true;
}

void OutputFile::send(const char* from, std::size_t size) {
    if (sink_ != nullptr) {
        sink_->append(from, size);
        return;
    }
    if (fd_ < 0 && !in_place_path_.empty()) open_in_place();
    if (fd_ < 0) fatal_error(Message::write_failure);
    if (write_all(fd_, from, size) != 0) fatal_error(Message::write_failure);
}

void OutputFile::write_long(std::string_view text) {
    drain();
    send(text.data(), text.size());
}

void OutputFile::write_slow(std::string_view text) {
    // A long text goes on whole rather than through the buffer piece by
    // piece.
    if (text.size() >= static_cast<std::size_t>(end_ - buffer_.get()) / 4) {
        write_long(text);
        return;
    }
    while (!text.empty()) {
        if (pos_ == end_) drain();
        const std::size_t room = static_cast<std::size_t>(end_ - pos_);
        const std::size_t n = text.size() < room ? text.size() : room;
        std::memcpy(pos_, text.data(), n);
        pos_ += n;
        text.remove_prefix(n);
    }
}

void OutputFile::flush() { drain(); }

void OutputFile::put_in_place() {
    // The interrupting signals wait while the scene takes its name: one
    // that came before the name was taken still leaves the old output.
    SignalHold hold;
    if (temporary_name_.empty()) {
        // An unnamed file gets a temporary name first: a link cannot
        // replace a name, a rename can.
        const std::string fd_path = "/proc/self/fd/" + std::to_string(fd_);
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = temporary_name(final_name_);
            if (::linkat(AT_FDCWD, fd_path.c_str(), folder_fd_, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
                ::linkat(fd_, "", folder_fd_, name.c_str(), AT_EMPTY_PATH) == 0) {
                // Moved, not copied: once the name is made, nothing may fail
                // before the name is known to be removed on failure.
                temporary_name_ = std::move(name);
                break;
            }
            if (errno != EEXIST) break;
        }
        if (temporary_name_.empty()) fatal_error(Message::write_failure);
        set_removal_on_signal(folder_fd_, temporary_name_.c_str());
    }
    if (hold.interrupt_pending()) {
        ::unlinkat(folder_fd_, temporary_name_.c_str(), 0);
        clear_removal_on_signal();
        temporary_name_.clear();
        hold.release();  // the signal ends the process here
        fatal_error(Message::write_failure);
    }
    if (::renameat(folder_fd_, temporary_name_.c_str(), folder_fd_, final_name_.c_str()) != 0) {
        fatal_error(Message::write_failure);
    }
    clear_removal_on_signal();
    temporary_name_.clear();
}

void OutputFile::close() {
    flush();
    if (fd_ < 0 && !in_place_path_.empty()) open_in_place();  // an empty scene empties it too
    sink_ = nullptr;
    if (fd_ < 0) return;
    if (folder_fd_ >= 0) {
        put_in_place();
        remove_stale_temporaries(folder_fd_, final_name_);
    }
    const int fd = fd_;
    fd_ = -1;
    const bool closed = ::close(fd) == 0 || errno == EINTR;
    if (folder_fd_ >= 0) {
        ::close(folder_fd_);
        folder_fd_ = -1;
    }
    if (!closed) fatal_error(Message::write_failure);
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
    if (folder_fd_ >= 0) {
        if (!temporary_name_.empty()) {
            ::unlinkat(folder_fd_, temporary_name_.c_str(), 0);
            clear_removal_on_signal();
            temporary_name_.clear();
        }
        ::close(folder_fd_);
        folder_fd_ = -1;
    } else if (fd_ >= 0 && n != 0) {
        (void)write_all(fd_, buffer_.get(), n);
    }
    // Not yet opened: the earlier output stays as it was.
    in_place_path_.clear();
    if (in_place_ && fd_ >= 0) left_incomplete_ = true;
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace vorn
