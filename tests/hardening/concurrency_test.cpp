// Files that change under a run, runs that share an output, runs killed at
// any moment, and the named temporary files of a file system without
// unnamed ones.

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdarg>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/signals.h"
#include "file_state.h"
#include "process_support.h"
#include "support/run_helpers.h"

// A file system without unnamed files, for the runs of this test program
// that ask for one: opening with O_TMPFILE fails there as on such a file
// system. Every other open goes to the system unchanged.
namespace {
volatile bool refuse_unnamed_files = false;
}

extern "C" int openat(int folder, const char* path, int flags, ...) {
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    if (refuse_unnamed_files && (flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_openat, folder, path, flags, mode));
}

namespace vorn::hardening {
namespace {

using testing::ChangeDir;
using testing::TempDir;
using testing::read_file;
using testing::write_file;
using Clock = std::chrono::steady_clock;

class NoUnnamedFiles {
public:
    NoUnnamedFiles() { refuse_unnamed_files = true; }
    ~NoUnnamedFiles() { refuse_unnamed_files = false; }
    NoUnnamedFiles(const NoUnnamedFiles&) = delete;
    NoUnnamedFiles& operator=(const NoUnnamedFiles&) = delete;
};

bool is_temporary(const std::string& name) { return name.find(".vorn~") != std::string::npos; }

// Waits until the process is writing its scene (its output file has bytes).
bool wait_for_writing(Process& p, const std::string& folder, const std::string& input) {
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < deadline && p.running()) {
        if (output_being_written(p.pid(), folder, input) > 0) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

// An input that changes while the scene is written gives a scene that
// agrees with no version of it: the run fails and the old output stays.
TEST(Concurrency, InputChangedWhileWritingFails) {
    struct Change {
        const char* name;
        void (*change)(const std::string& input);
    };
    const Change changes[] = {
        {"appended to", [](const std::string& input) {
             const int fd = ::open(input.c_str(), O_WRONLY | O_APPEND);
             ASSERT_EQ(::write(fd, "9 9 9 1\n", 8), 8);
             ::close(fd);
         }},
        {"truncated", [](const std::string& input) { ASSERT_EQ(::truncate(input.c_str(), 0), 0); }},
        // As a copy that keeps the times does it: size and time as before.
        {"rewritten in place, its time set back", [](const std::string& input) {
             struct stat before {};
             ASSERT_EQ(::stat(input.c_str(), &before), 0);
             const int fd = ::open(input.c_str(), O_WRONLY);
             ASSERT_EQ(::pwrite(fd, "8", 1, 0), 1);
             const struct timespec times[2] = {before.st_atim, before.st_mtim};
             ASSERT_EQ(::futimens(fd, times), 0);
             ::close(fd);
         }},
    };
    const std::string dots = many_dots(2000000);
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string input = dir.file("in.vrn");
        const std::string output = dir.file("out.inc");
        write_file(input, dots);
        write_file(output, "// an earlier scene\n");
        age_file(output);
        const FileState before = file_state(output);
        Process p({"i", input, "o", output, "qt"});
        ASSERT_TRUE(wait_for_writing(p, dir.path(), input)) << "the run never wrote";
        c.change(input);
        const ProcessResult& r = p.wait();
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, fatal("A problem occurred reading the input file."));
        EXPECT_EQ(file_state(output), before);
        EXPECT_EQ(folder_entries(dir.path()), (std::vector<std::string>{"in.vrn", "out.inc"}));
    }
}

// The scene each input gives on its own, written to `output`.
std::string scene_alone(const std::string& input, const std::string& output) {
    const ProcessResult r = run_process({"i", input, "o", output, "qt"});
    EXPECT_EQ(r.status, 0) << r.out;
    return read_file(output);
}

// Two runs into one output at once leave one whole scene, never a mixture.
TEST(Concurrency, TwoRunsIntoOneOutputLeaveOneWholeScene) {
    TempDir dir;
    const std::string a = dir.file("a.vrn");
    const std::string b = dir.file("b.vrn");
    const std::string output = dir.file("out.inc");
    write_file(a, many_dots(300000));
    write_file(b, "5 5 5 2\n" + many_dots(250000));
    const std::string scene_a = scene_alone(a, output);
    const std::string scene_b = scene_alone(b, output);
    ASSERT_NE(scene_a, scene_b);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Process first({"i", a, "o", output, "qt"});
        Process second({"i", b, "o", output, "qt"});
        EXPECT_EQ(first.wait().status, 0);
        EXPECT_EQ(second.wait().status, 0);
        const std::string left = read_file(output);
        EXPECT_TRUE(left == scene_a || left == scene_b) << "a mixture of " << left.size() << " bytes";
        EXPECT_EQ(folder_entries(dir.path()), (std::vector<std::string>{"a.vrn", "b.vrn", "out.inc"}));
    }
}

// Killed at any moment, the final rename included: the output is the old
// scene or the whole new one, and no file is left (SIGKILL leaves nothing
// either: the file being written has no name until the rename).
TEST(Concurrency, KilledAtAnyMomentLeavesOldOrNewWhole) {
    TempDir dir;
    const std::string input = dir.file("in.vrn");
    const std::string output = dir.file("out.inc");
    write_file(input, many_dots(100000));
    const std::string scene_new = scene_alone(input, output);
    const std::string scene_old = "// an earlier scene\n";
    const auto start = Clock::now();
    scene_alone(input, output);
    const auto run_time = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);

    std::mt19937 random(20261221);
    std::uniform_int_distribution<long> moment(0, run_time.count() * 5 / 4);
    const int signals[] = {SIGKILL, SIGTERM, SIGINT, SIGHUP};
    int old_seen = 0;
    std::set<std::string> left_by_kills;
    for (int round = 0; round < 24; ++round) {
        const int sig = signals[round % 4];
        SCOPED_TRACE("round " + std::to_string(round) + ", signal " + std::to_string(sig));
        write_file(output, scene_old);
        Process p({"i", input, "o", output, "qt"});
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(p.pid(), sig);
        const ProcessResult& r = p.wait();
        const std::string left = read_file(output);
        EXPECT_TRUE(left == scene_old || left == scene_new) << "a cut scene of " << left.size() << " bytes";
        if (left == scene_old) {
            ++old_seen;
            EXPECT_EQ(r.signal, sig) << "the run failed without its signal, status " << r.status;
        }
        // A kill between the scene's taking a temporary name and its
        // rename leaves that name, which no handler can remove; the next
        // success does. The other signals leave nothing of their own.
        for (const std::string& name : folder_entries(dir.path())) {
            if (name == "in.vrn" || name == "out.inc" || left_by_kills.count(name) == 1) continue;
            EXPECT_TRUE(is_temporary(name) && sig == SIGKILL) << name;
            left_by_kills.insert(name);
        }
    }
    EXPECT_GT(old_seen, 0) << "no signal came before the end of a run";
    EXPECT_EQ(scene_alone(input, output), scene_new);
    EXPECT_EQ(folder_entries(dir.path()), (std::vector<std::string>{"in.vrn", "out.inc"}));
}

// A link to the output is kept: the file it leads to is replaced, with its
// permission bits. A folder the run may not write to gets no temporary
// file, and an output there that may be written is written in place.
TEST(Replacement, ThroughALinkAndInAFolderThatCannotBeWritten) {
    TempDir dir;
    ChangeDir here(dir.path());
    write_file("in.vrn", "0 0 0 1\n1 0 0 1\n");
    std::filesystem::create_directory("real");
    write_file("real/target.inc", "// an earlier scene\n");
    ::chmod("real/target.inc", 0640);
    std::filesystem::create_symlink("real/target.inc", "link.inc");
    EXPECT_EQ(testing::run_words({"i", "in.vrn", "o", "link.inc", "qt"}).status, 0);
    EXPECT_TRUE(std::filesystem::is_symlink("link.inc"));
    EXPECT_NE(read_file("real/target.inc").find("sphere"), std::string::npos);
    EXPECT_EQ(permission_bits("real/target.inc"), 0640u);
    EXPECT_EQ(folder_entries("real"), std::vector<std::string>{"target.inc"});

    // Root writes any folder: the run goes to an unprivileged user.
    std::filesystem::create_directory("closed");
    write_file("closed/out.inc", "// an earlier scene\n");
    ::chmod("closed/out.inc", 0666);
    ::chmod("closed", 0555);
    ::chmod(".", 0755);
    ::chmod("in.vrn", 0644);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(77);
        if (::access("closed", W_OK) == 0) ::_exit(77);
        ::_exit(testing::run_words({"i", "in.vrn", "o", "closed/out.inc", "qt"}).status);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::chmod("closed", 0755);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no user here is kept out of a folder by its permissions";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(read_file("closed/out.inc").find("sphere"), std::string::npos);
    EXPECT_EQ(folder_entries("closed"), std::vector<std::string>{"out.inc"});
}

// An output written in place (its folder can hold no temporary file) is
// opened only once the survey has passed: a bad input leaves it exactly as
// it was. A run that fails after writing it says so on standard error.
TEST(Replacement, InPlaceOnlyOnceTheSurveyPassedAndSaidWhenLeftIncomplete) {
    TempDir dir;
    ChangeDir here(dir.path());
    const std::string earlier = "// an earlier scene\n";
    write_file("bad.vrn", many_dots(20000) + "1 1 1\n");
    write_file("good.vrn", many_dots(20000));
    std::filesystem::create_directory("closed");
    write_file("closed/out.inc", earlier);
    ::chmod("closed/out.inc", 0666);
    ::chmod("closed", 0555);
    ::chmod(".", 0755);
    ::chmod("bad.vrn", 0644);
    ::chmod("good.vrn", 0644);
    struct Run {
        const char* input;
        const char* threads;
        long file_size_limit;  // 0: none
        const char* message;
        bool incomplete;
    };
    const Run runs[] = {
        {"bad.vrn", "1", 0, "Insufficient data in this line:", false},
        {"bad.vrn", "4", 0, "Insufficient data in this line:", false},
        {"good.vrn", "1", 100 << 10, "A problem occurred writing the output file.", true},
        {"good.vrn", "4", 100 << 10, "A problem occurred writing the output file.", true},
    };
    bool skipped = false;
    for (const Run& run : runs) {
        SCOPED_TRACE(std::string(run.input) + ", j " + run.threads);
        write_file("closed/out.inc", earlier);
        // Root writes any folder: the run goes to an unprivileged user.
        const ProcessResult r = run_process({"i", run.input, "o", "closed/out.inc", "qt", "j", run.threads}, [&] {
            if (run.file_size_limit > 0) {
                const rlimit limit{static_cast<rlim_t>(run.file_size_limit), static_cast<rlim_t>(run.file_size_limit)};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(77);
            if (::access("closed", W_OK) == 0) ::_exit(77);
        });
        if (r.status == 77) {
            skipped = true;
            break;
        }
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.out.find(run.message), std::string::npos) << r.out;
        EXPECT_EQ(r.err.find("closed/out.inc: incomplete: ") != std::string::npos, run.incomplete) << r.err;
        if (!run.incomplete) {
            EXPECT_EQ(read_file("closed/out.inc"), earlier);
        }
        EXPECT_EQ(folder_entries("closed"), std::vector<std::string>{"out.inc"});
    }
    ::chmod("closed", 0755);
    if (skipped) GTEST_SKIP() << "no user here is kept out of a folder by its permissions";
}

// Where the folder cannot hold unnamed files, the scene is written under a
// temporary name that goes on failure and takes the output's name on success.
TEST(NamedTemporary, TakesTheNameOnSuccessAndGoesOnFailure) {
    NoUnnamedFiles no_unnamed;
    TempDir dir;
    ChangeDir here(dir.path());
    write_file("in.vrn", "0 0 0 1\n1 0 0 1\n");
    write_file("out.inc", "// an earlier scene\n");
    ::chmod("out.inc", 0600);
    const testing::RunResult good = testing::run_words({"i", "in.vrn", "o", "out.inc", "qt"});
    EXPECT_EQ(good.status, 0);
    EXPECT_NE(read_file("out.inc").find("sphere"), std::string::npos);
    EXPECT_EQ(permission_bits("out.inc"), 0600u);
    EXPECT_EQ(folder_entries("."), (std::vector<std::string>{"in.vrn", "out.inc"}));

    age_file("out.inc");
    const FileState before = file_state("out.inc");
    write_file("in.vrn", "0 0 0 1\n0 0 0 1\n");  // refused while the scene is written
    const testing::RunResult bad = testing::run_words({"i", "in.vrn", "o", "out.inc", "qt"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(file_state("out.inc"), before);
    EXPECT_EQ(folder_entries("."), (std::vector<std::string>{"in.vrn", "out.inc"}));
}

// A temporary file of this output that nobody holds (its run was killed)
// goes with the next successful run into it; one still held, those of
// other outputs, and names a person may have chosen, stay.
TEST(NamedTemporary, StaleOnesOfThisOutputGoWithTheNextSuccess) {
    TempDir dir;
    ChangeDir here(dir.path());
    write_file("in.vrn", "0 0 0 1\n1 0 0 1\n");
    const std::string held = ".out.inc.vorn~00aa11bb22cc~";
    const std::vector<std::string> kept = {
        ".notes.txt.vorn-backup",      ".other.inc.vorn~0123456789ab~", ".out.inc.vorn-AbC123",
        ".out.inc.vorn~0123456789AB~", ".out.inc.vorn~0123456789ab",    ".profile.vorn-config",
        "in.vrn",                      "out.inc",                       "out.inc.vorn~0123456789ab~",
    };
    for (const std::string& name : kept) {
        if (name != "in.vrn" && name != "out.inc") write_file(name, "left over\n");
    }
    write_file(".out.inc.vorn~0123456789ab~", "left over\n");
    write_file(held, "left over\n");
    // Held by a live process, as a run still writing holds its file.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        const int fd = ::open(held.c_str(), O_RDONLY);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::write(ready[1], "!", 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    const testing::RunResult r = testing::run_words({"i", "in.vrn", "o", "out.inc", "qt"});
    EXPECT_EQ(r.status, 0);
    std::vector<std::string> expected = kept;
    expected.push_back(held);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder_entries("."), expected);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);

    // Once its holder is gone, the next success removes it too.
    EXPECT_EQ(testing::run_words({"i", "in.vrn", "o", "out.inc", "qt"}).status, 0);
    EXPECT_EQ(folder_entries("."), kept);
}

// A run in a child of this process on a folder without unnamed files,
// with the signal handling the program installs.
pid_t start_named_run(const std::string& folder) {
    const pid_t child = ::fork();
    if (child != 0) return child;
    refuse_unnamed_files = true;
    InterruptGuard guard;
    ChangeDir here(folder);
    const testing::RunResult r = testing::run_words({"i", "in.vrn", "o", "out.inc", "qt"});
    ::_exit(r.status);
}

std::string temporary_in(const std::string& folder) {
    for (const std::string& name : folder_entries(folder)) {
        if (is_temporary(name)) return name;
    }
    return "";
}

// SIGTERM removes the named temporary file; SIGKILL cannot, and the next
// success removes what it left.
TEST(NamedTemporary, SignalsRemoveItAndKillsAreCleanedUpLater) {
    for (const int sig : {SIGTERM, SIGINT, SIGHUP, SIGKILL}) {
        SCOPED_TRACE("signal " + std::to_string(sig));
        TempDir dir;
        write_file(dir.file("in.vrn"), many_dots(1000000));
        write_file(dir.file("out.inc"), "// an earlier scene\n");
        age_file(dir.file("out.inc"));
        const FileState before = file_state(dir.file("out.inc"));
        const pid_t child = start_named_run(dir.path());
        ASSERT_GT(child, 0);
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        std::string temporary;
        while (Clock::now() < deadline) {
            temporary = temporary_in(dir.path());
            struct stat info {};
            if (!temporary.empty() && ::stat(dir.file(temporary).c_str(), &info) == 0 && info.st_size > 0) break;
            temporary.clear();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ASSERT_FALSE(temporary.empty()) << "no temporary file was written";
        ::kill(child, sig);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig);
        EXPECT_EQ(file_state(dir.file("out.inc")), before);
        if (sig != SIGKILL) {
            EXPECT_EQ(folder_entries(dir.path()), (std::vector<std::string>{"in.vrn", "out.inc"}));
            continue;
        }
        EXPECT_EQ(temporary_in(dir.path()), temporary) << "a kill leaves its file";
        ChangeDir here(dir.path());
        write_file("in.vrn", "0 0 0 1\n1 0 0 1\n");
        EXPECT_EQ(testing::run_words({"i", "in.vrn", "o", "out.inc", "qt"}).status, 0);
        EXPECT_EQ(folder_entries("."), (std::vector<std::string>{"in.vrn", "out.inc"}));
    }
}

}  // namespace
}  // namespace vorn::hardening
