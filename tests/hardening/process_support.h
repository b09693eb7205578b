/*
 * Forks and executes the program with its standard streams tied to files, then turns the way it
 * ended into a ProcessResult. Construction starts the child and returns at once. Either `running`
 * or `wait` may be the call that reaps it, and both go through `record`, which reads the captured
 * files and marks the result as final. `run_process` does start and wait in one step, while
 * `output_being_written` looks at a child that is still alive, by its pid.
 */
#pragma once

// The real program as a child process: its exit, its two output streams
// and its peak memory.

#include <charconv>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/run_helpers.h"

namespace vorn::hardening {

inline std::string many_dots(int count) {
    std::string dots;
    // A line is at most 10 digits plus 10 further characters, so 24 bytes each cover any count
    // without regrowth. Two dots give "0 1 2 0.5" and "1 2 1 0.25".
    dots.reserve(static_cast<std::size_t>(count) * 24);
    char buf[32];
    for (int i = 0; i < count; ++i) {
        const auto end = std::to_chars(buf, buf + sizeof buf, i).ptr;
        dots.append(buf, end);
        dots += i % 2 == 0 ? " 1 2 0.5\n" : " 2 1 0.25\n";
    }
    return dots;
}

struct ProcessResult {
    int status = -1;  // the exit status, or -1 when a signal ended it
    int signal = 0;
    std::string out;
    std::string err;
    long peak_kib = 0;
};

// A running vorn. `in_child` runs in the child just before the program
// starts (limits, descriptors); standard input comes from `input`.
class Process {
public:
    Process(const std::vector<std::string>& words, const std::function<void()>& in_child = {},
            const std::string& input = "/dev/null")
        : out_(files_.file("out")), err_(files_.file("err")) {
        pid_ = ::fork();
        if (pid_ != 0) return;
        const int in = ::open(input.c_str(), O_RDONLY);
        const int out = ::open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0) ::_exit(126);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        // A descriptor numbered 0 to 2 is itself a standard stream by now, so closing it would
        // take that stream from the program.
        for (const int fd : {in, out, err}) {
            if (fd > 2) ::close(fd);
        }
        // Runs after the redirections, so a callback can replace them, for instance by putting a
        // pipe on descriptor 1; `out` then stays empty.
        if (in_child) in_child();
        std::vector<char*> argv{const_cast<char*>("vorn")};
        for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
        argv.push_back(nullptr);
        ::execv(VORN_BINARY, argv.data());
        ::_exit(127);
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process() {
        // Once reaped, the pid may belong to another process, so only a child not yet waited for
        // is killed.
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    pid_t pid() const { return pid_; }
    bool running() {
        if (waited_) return false;
        int status = 0;
        rusage usage {};
        // With WNOHANG, wait4 gives 0 while the child lives. When it gives the pid the child is
        // reaped, so the result must be recorded here for a later `wait`.
        if (::wait4(pid_, &status, WNOHANG, &usage) != pid_) return true;
        record(status, usage);
        return false;
    }
    const ProcessResult& wait() {
        if (!waited_) {
            int status = 0;
            rusage usage {};
            ::wait4(pid_, &status, 0, &usage);
            record(status, usage);
        }
        return result_;
    }

private:
    // Called once, after the child has ended, so the files hold all it wrote to them.
    void record(int status, const rusage& usage) {
        waited_ = true;
        if (WIFEXITED(status)) result_.status = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) result_.signal = WTERMSIG(status);
        result_.peak_kib = usage.ru_maxrss;
        result_.out = testing::read_file(out_);
        result_.err = testing::read_file(err_);
    }

    testing::TempDir files_;
    std::string out_;
    std::string err_;
    pid_t pid_ = -1;
    bool waited_ = false;
    ProcessResult result_;
};

inline ProcessResult run_process(const std::vector<std::string>& words, const std::function<void()>& in_child = {},
                                 const std::string& input = "/dev/null") {
    Process p(words, in_child, input);
    return p.wait();
}

// The size of the file a running process has open in `folder` for
// writing (its unnamed or temporary output file), or -1 while it has none.
inline off_t output_being_written(pid_t pid, const std::string& folder, const std::string& input) {
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(fds, ec)) {
        const std::string target = std::filesystem::read_symlink(entry.path(), ec).string();
        // The added slash keeps a sibling such as "/tmp/ab" from matching "/tmp/a". A link whose
        // descriptor was closed since the listing sets `ec` and is passed over. `input` must be
        // spelled as /proc gives it, or the input file would count as output.
        if (ec || target.rfind(folder + "/", 0) != 0 || target == input) continue;
        struct stat info {};
        // Following the /proc link reaches the open file even when it has no name in the folder. A
        // size of 0 means opened but still empty, unlike -1.
        if (::stat(entry.path().c_str(), &info) == 0) return info.st_size;
    }
    return -1;
}

}  // namespace vorn::hardening
