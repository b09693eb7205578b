/*
 * Runs outside programs and reads what they print. run_program forks a child whose output goes to
 * a log file, waits for it through wait_for_child and returns whether it started, its exit status
 * and the log; run_povray is the same with the program and log names filled in. While the child
 * runs, a watcher can be given the status lines that last_status cuts from the growing log. Once
 * it has ended, scene_complaints picks errors and warnings out of the log text. A program that
 * cannot be run is reported in ProgramRun, not thrown.
 */
#include "tools/preview/povray_runner.h"

#include "tools/preview/text.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vorn::preview {

namespace {

constexpr const char* kProgram = "povray";
constexpr const char* kLogName = "povray.log";

}  // namespace

bool povray_installed() {
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        std::size_t colon = rest.find(':');
        std::string_view dir = rest.substr(0, colon);
        // An empty PATH entry means the current folder: "/a::/b" is searched as /a, then ".", then
        // /b.
        const std::string candidate = join(dir.empty() ? std::string_view(".") : dir, "/", kProgram);
        std::error_code ec;
        // Folders can pass the X_OK test too, so the candidate must also be a regular file.
        if (std::filesystem::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0) return true;
        if (colon == std::string_view::npos) return false;
        rest.remove_prefix(colon + 1);
    }
}

std::string_view last_status(std::string_view log) {
    const std::size_t end = log.rfind('\r');
    if (end == std::string_view::npos) return {};
    // For "Parsed\nRow 10\rRow 2" end is 13 and the break before it is at 6, so the result is "Row
    // 10"; the unfinished "Row 2" is left for a later call. A carriage return at position 0 gives
    // an empty result.
    const std::size_t before = log.find_last_of("\r\n", end == 0 ? 0 : end - 1);
    const std::size_t start = before == std::string_view::npos || end == 0 ? 0 : before + 1;
    return log.substr(start, end - start);
}

namespace {

// Waits for the child; with a watcher, reads the growing log meanwhile.
int wait_for_child(pid_t pid, const std::string& log_path, const StatusWatcher& watcher) {
    int status = 0;
    if (!watcher) {
        // A signal can interrupt the wait; going on without a retry would leave the child
        // unreaped.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return status;
    }
    std::string tail;  // enough of the log's end to hold its last status
    std::ifstream log;
    while (true) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) return status;
        if (!log.is_open()) log.open(log_path, std::ios::binary);
        if (log.is_open()) {
            char buffer[4096];
            // The last read ran into the end of the file and set the stream's flags. They must be
            // cleared, or text that the child has added since would never be read.
            log.clear();
            while (log.read(buffer, sizeof buffer) || log.gcount() > 0) tail.append(buffer, static_cast<std::size_t>(log.gcount()));
            // Keeps memory bounded on long runs. The watcher's view points into tail, so it holds
            // only during the call, and the same status may be passed again in the next round.
            if (tail.size() > 8192) tail.erase(0, tail.size() - 4096);
            const std::string_view status_line = last_status(tail);
            if (!status_line.empty()) watcher(status_line);
        }
        ::usleep(100 * 1000);
    }
}

}  // namespace

ProgramRun run_program(const std::string& folder, const std::string& program,
                       const std::vector<std::string>& arguments, const std::string& log_name,
                       const StatusWatcher& watcher) {
    ProgramRun run;
    // Everything the child needs is prepared before the fork: after it the
    // child only calls functions that are safe there.
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // argv points into the strings of words, so words must not change from here until the fork.
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const std::string log_path = join(folder, "/", log_name);

    // The child reports a failed exec through this pipe; a successful exec
    // closes it unread.
    int report[2];
    if (::pipe(report) != 0) return run;
    ::fcntl(report[1], F_SETFD, FD_CLOEXEC);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(report[0]);
        ::close(report[1]);
        // run still has started false and exit status -1, as after a failed exec.
        return run;
    }
    if (pid == 0) {
        ::close(report[0]);
        // Opened before chdir, so that a relative folder means the same place here as when the
        // parent reads the log.
        int log = ::open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int nothing = ::open("/dev/null", O_RDONLY);
        if (log >= 0 && nothing >= 0 && ::chdir(folder.c_str()) == 0) {
            ::dup2(nothing, 0);
            ::dup2(log, 1);
            ::dup2(log, 2);
            ::execvp(argv[0], argv.data());
        }
        // Reached when a file could not be opened, chdir failed or execvp returned; each of them
        // counts as not started.
        int error = errno;
        ssize_t ignored = ::write(report[1], &error, sizeof error);
        (void)ignored;
        ::_exit(127);
    }
    ::close(report[1]);
    int exec_error = 0;
    ssize_t got;
    // The parent's write end is closed by now, so this read ends either with the child's error
    // number or, once exec has closed the last write end, with 0 bytes.
    do {
        got = ::read(report[0], &exec_error, sizeof exec_error);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    const int status = wait_for_child(pid, log_path, watcher);
    run.started = got == 0;
    // A child ended by a signal has no exit status and keeps -1, which callers see as a failure.
    if (run.started && WIFEXITED(status)) run.exit_status = WEXITSTATUS(status);
    std::ifstream in(log_path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    run.log = s.str();
    return run;
}

PovrayRun run_povray(const std::string& folder, const std::vector<std::string>& arguments,
                     const StatusWatcher& watcher) {
    return run_program(folder, kProgram, arguments, kLogName, watcher);
}

std::vector<std::string> scene_complaints(const std::string& log) {
    static constexpr std::string_view kReports[] = {"Error", "error", "Warning", "warning"};
    static constexpr std::string_view kHarmless[] = {"CSG union unnecessarily bounded",
                                                     "Should have at least 2 objects in csg"};
    std::vector<std::string> found;
    bool continuing = false;  // povray wraps long messages onto lines that start with a space
    std::string_view rest = log;
    while (!rest.empty()) {
        std::size_t end = rest.find_first_of("\r\n");
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        // Empty pieces, such as the one between "\r" and "\n", leave continuing as it is and so do
        // not end a wrapped message.
        if (line.empty()) continue;
        if (continuing && line.front() == ' ') {
            // found is not empty here, since continuing is set only after an entry was added. The
            // line keeps its leading space, which separates the joined words.
            found.back().append(line);
            continue;
        }
        continuing = false;
        bool reported = false;
        for (std::string_view word : kReports) reported = reported || line.find(word) != std::string_view::npos;
        // The option summary names the streams ("Warning Stream to console").
        if (!reported || line.find("Stream to console") != std::string_view::npos) continue;
        bool harmless = false;
        for (std::string_view note : kHarmless) harmless = harmless || line.find(note) != std::string_view::npos;
        // continuing is false at this point, so the wrapped rest of a harmless note is not joined
        // to the complaint before it.
        if (harmless) continue;
        found.emplace_back(line);
        continuing = true;
    }
    return found;
}

}  // namespace vorn::preview
