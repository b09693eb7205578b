#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/time.h>

#include "support/run_helpers.h"

namespace vorn::hardening {

// What a run may not change about a file: whether it is there, its bytes
// and its modification time.
struct FileState {
    bool exists = false;
    std::string bytes;
    long long mtime_sec = 0;
    long long mtime_nsec = 0;

    bool operator==(const FileState&) const = default;
};

inline FileState file_state(const std::string& path) {
    FileState s;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return s;
    s.exists = true;
    if (S_ISREG(info.st_mode)) s.bytes = testing::read_file(path);
    s.mtime_sec = info.st_mtim.tv_sec;
    s.mtime_nsec = info.st_mtim.tv_nsec;
    return s;
}

// Dates the file an hour back, so that any later write shows in its time.
inline void age_file(const std::string& path) {
    struct timeval times[2];
    ::gettimeofday(&times[0], nullptr);
    times[0].tv_sec -= 3600;
    times[1] = times[0];
    ::utimes(path.c_str(), times);
}

// The names in a folder, sorted.
inline std::vector<std::string> folder_entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

inline unsigned permission_bits(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<unsigned>(info.st_mode & 07777) : 0u;
}

// TMPDIR points at `dir` for the object's life.
class ScopedTmpdir {
public:
    explicit ScopedTmpdir(const std::string& dir) {
        if (const char* old = std::getenv("TMPDIR")) previous_ = old;
        ::setenv("TMPDIR", dir.c_str(), 1);
    }
    ~ScopedTmpdir() {
        if (previous_) {
            ::setenv("TMPDIR", previous_->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }
    ScopedTmpdir(const ScopedTmpdir&) = delete;
    ScopedTmpdir& operator=(const ScopedTmpdir&) = delete;

private:
    std::optional<std::string> previous_;
};

inline std::string fatal(const std::string& text) { return "\nVORN ERR: " + text + "\n"; }
inline std::string line_message(const std::string& text, const std::string& shown) {
    return "\nVORN ERR: " + text + "\n          " + shown + "\n";
}
inline std::string expression_message(const std::string& text, const std::string& shown) {
    return "\nVORN ERR: Ooops, " + text + ":\n          [" + shown + "]\n";
}

inline bool holds_non_finite(const std::string& text) {
    return text.find("inf") != std::string::npos || text.find("nan") != std::string::npos;
}

}  // namespace vorn::hardening
