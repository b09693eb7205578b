// The real program at the limits of its process: address space, file
// size, closed standard descriptors, a full standard output, lines of
// gigabytes and input that never ends.

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file_state.h"
#include "process_support.h"
#include "support/run_helpers.h"

namespace vorn::hardening {
namespace {

std::string output_shown(const std::string& name) { return name == "-" ? "(standard output)" : name; }

using testing::TempDir;
using testing::read_file;
using testing::write_file;

#if defined(__SANITIZE_ADDRESS__)
#define VORN_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORN_UNDER_ASAN 1
#endif
#endif

const std::string allocation_message = "\nVORN ERR: Unable to allocate string memory\n";

void limit(int resource, rlim_t bytes) {
    const rlimit l{bytes, bytes};
    ::setrlimit(resource, &l);
}

// A sparse file: `head`, then `hole` bytes that read as NUL, then `tail`.
void write_sparse(const std::string& path, const std::string& head, off_t hole, const std::string& tail) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
    const off_t at = static_cast<off_t>(head.size()) + hole;
    ASSERT_EQ(::pwrite(fd, tail.data(), tail.size(), at), static_cast<ssize_t>(tail.size()));
    ::close(fd);
}

// Under any address-space limit at which the system can start the program
// at all, a shortage ends with the allocation message and status 1: never
// an abort. Below that the loader refuses it (status 127, its own words).
TEST(Limits, EveryAddressSpaceShortageEndsWithTheAllocationMessage) {
#ifdef VORN_UNDER_ASAN
    GTEST_SKIP() << "the address sanitizer reserves more address space than these limits";
#else
    TempDir dir;
    const std::string input = dir.file("in.vrn");
    const std::string output = dir.file("out.inc");
    write_file(input, "0 0 0 1\n1 0 0 1\n");
    int messages = 0;
    int successes = 0;
    for (rlim_t kib = 5000; kib <= 12000; kib += 100) {
        for (const bool help : {false, true}) {
            SCOPED_TRACE(std::to_string(kib) + " KiB" + (help ? ", help" : ""));
            std::vector<std::string> words;
            if (!help) words = {"i", input, "o", output, "qt"};
            const ProcessResult r = run_process(words, [kib] { limit(RLIMIT_AS, kib << 10); });
            ASSERT_EQ(r.signal, 0) << r.err;
            if (r.status == 127) continue;  // not started
            if (r.status == 1) {
                EXPECT_EQ(r.out, allocation_message) << r.err;
                ++messages;
            } else {
                EXPECT_EQ(r.status, 0) << r.out << r.err;
                ++successes;
            }
        }
    }
    EXPECT_GT(messages, 0) << "no limit was tight enough to show the message";
    EXPECT_GT(successes, 0) << "no limit was wide enough for a run";
#endif
}

// A memory limit that one thread converts under, every thread count does:
// a shortage for the crew and its buffers falls back to fewer batches and
// at last to one thread, as a shortage of threads does. Status, messages
// and output are the same whatever the count.
TEST(Limits, WhereOneThreadFitsEveryThreadCountFits) {
#ifdef VORN_UNDER_ASAN
    GTEST_SKIP() << "the address sanitizer reserves more address space than these limits";
#else
    TempDir dir;
    write_file(dir.file("in.vrn"), many_dots(200000));
    const auto run_under = [&](rlim_t kib, const char* threads, std::string& scene) {
        TempDir folder;
        const std::string in = dir.file("in.vrn");
        const std::string here = folder.path();
        std::vector<std::string> words{"i", in, "o", "out.inc", "qt"};
        if (*threads != '\0') words.insert(words.end(), {"j", threads});
        const ProcessResult r = run_process(words, [&] {
            if (::chdir(here.c_str()) != 0) ::_exit(125);
            limit(RLIMIT_AS, kib << 10);
        });
        scene = read_file(folder.file("out.inc"));
        return r;
    };
    int converted = 0;
    for (const rlim_t kib : {8000, 9000, 10000, 11000, 12000, 14000, 16000, 18000, 20000, 24000, 30000, 40000,
                             60000, 100000}) {
        std::string want;
        const ProcessResult one = run_under(kib, "1", want);
        if (one.status == 127) continue;  // not started
        if (one.status == 0) ++converted;
        for (const char* threads : {"2", "4", "8", ""}) {
            SCOPED_TRACE(std::to_string(kib) + " KiB, " + (*threads != '\0' ? std::string("j ") + threads : "every core"));
            std::string got;
            const ProcessResult many = run_under(kib, threads, got);
            EXPECT_EQ(many.signal, 0);
            EXPECT_EQ(many.status, one.status) << many.out << many.err;
            EXPECT_EQ(many.out, one.out);
            EXPECT_TRUE(got == want) << "another scene than j 1 writes";
        }
    }
    EXPECT_GT(converted, 0) << "no limit was wide enough for a run";
#endif
}

// Lines of gigabytes take no more memory than short ones. The note line is
// 256 MB rather than 2 GB only to keep the test fast: each of the three
// passes reads it, and any size far above the 64 MiB limit shows the point.
TEST(Limits, LinesOfGigabytesKeepMemoryFlat) {
    struct LongLine {
        const char* name;
        std::string head;
        off_t hole;
        std::string tail;
        int status;
        std::string message;
    };
    const std::string shown = "1, 0 0 " + std::string(4096 - 7, '\0') + "...\n";
    const LongLine lines[] = {
        {"a failing data line of 2 GB", "0 0 0 1\n1, 0 0 ", off_t{2} << 30, "\n2 0 0 1\n", 1,
         line_message("Insufficient commas in this line:", shown)},
        {"a note line of 256 MB", "0 0 0 1\n; ", off_t{256} << 20, "\n1 0 0 1\n", 0, ""},
        {"a dot with a tail of 256 MB", "0 0 0 1\n1 0 0 1 ", off_t{256} << 20, "\n", 0, ""},
    };
    for (const LongLine& line : lines) {
        SCOPED_TRACE(line.name);
        TempDir dir;
        const std::string input = dir.file("in.vrn");
        const std::string output = dir.file("out.inc");
        write_sparse(input, line.head, line.hole, line.tail);
        const ProcessResult r = run_process({"i", input, "o", output, "qt"});
        EXPECT_EQ(r.status, line.status);
        EXPECT_TRUE(r.out == line.message) << r.out.substr(0, 200);
        EXPECT_EQ(std::filesystem::exists(output), line.status == 0);
#ifndef VORN_UNDER_ASAN  // the sanitizer's own memory would hide the program's
        EXPECT_LT(r.peak_kib, 64 * 1024) << "peak memory " << r.peak_kib << " KiB";
#endif
    }
}

// A file size limit: the write fails with its message instead of a kill
// by SIGXFSZ, and the earlier output stays as it was.
TEST(Limits, FileSizeLimitIsAWriteFailure) {
    TempDir dir;
    const std::string input = dir.file("in.vrn");
    const std::string output = dir.file("out.inc");
    write_file(input, many_dots(20000));
    write_file(output, "// an earlier scene\n");
    age_file(output);
    const FileState before = file_state(output);
    const ProcessResult r = run_process({"i", input, "o", output, "qt"}, [] { limit(RLIMIT_FSIZE, 64 << 10); });
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, fatal("A problem occurred writing the output file."));
    EXPECT_EQ(file_state(output), before);
    EXPECT_EQ(folder_entries(dir.path()), (std::vector<std::string>{"in.vrn", "out.inc"}));
}

// Started with its standard descriptors closed, the program still writes
// its scene, and never its messages, into the output: a file, or a FIFO
// that is written directly and keeps what came before a failure.
TEST(Limits, ClosedStandardDescriptorsDoNotCatchTheOutput) {
    TempDir dir;
    testing::ChangeDir here(dir.path());
    const auto close_all = [] {
        ::close(0);
        ::close(1);
        ::close(2);
    };
    const testing::RunResult reference = testing::convert("0 0 0 1\n1 0 0 1\n", {});
    ASSERT_EQ(reference.status, 0);
    write_file("in.vrn", "0 0 0 1\n1 0 0 1\n");
    const ProcessResult good = run_process({"i", "in.vrn", "o", "out.inc", "qt"}, close_all);
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(read_file("out.inc"), reference.output);

    // Two equal dots: the link is refused once the header is written.
    write_file("in.vrn", "0 0 0 1\n0 0 0 1\n");
    ASSERT_EQ(::mkfifo("scene.fifo", 0600), 0);
    const pid_t reader = ::fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) {
        const int from = ::open("scene.fifo", O_RDONLY);
        const int to = ::open("got.inc", O_WRONLY | O_CREAT | O_TRUNC, 0600);
        char buf[4096];
        ssize_t n;
        while ((n = ::read(from, buf, sizeof buf)) > 0) {
            if (::write(to, buf, static_cast<std::size_t>(n)) != n) ::_exit(1);
        }
        ::_exit(0);
    }
    const ProcessResult bad = run_process({"i", "in.vrn", "o", "scene.fifo", "qt"}, close_all);
    ::waitpid(reader, nullptr, 0);
    EXPECT_EQ(bad.status, 1);
    const std::string got = read_file("got.inc");
    EXPECT_EQ(got.rfind("//-----", 0), 0u) << "the scene's start did not reach the FIFO";
    EXPECT_EQ(got.find("VORN ERR"), std::string::npos) << "the message went into the scene";
}

// `o -` with standard output closed at the start has nothing to write to:
// the write message on standard error, status 1, and no scene anywhere.
TEST(Limits, SceneToAClosedStandardOutputFails) {
    TempDir dir;
    testing::ChangeDir here(dir.path());
    write_file("in.vrn", many_dots(50));
    for (const char* output : {"-", "/dev/stdout"}) {
        for (const std::vector<std::string>& extra : {std::vector<std::string>{}, {"glb"}}) {
            SCOPED_TRACE(std::string("o ") + output + (extra.empty() ? "" : " glb"));
            std::vector<std::string> words{"i", "in.vrn", "o", output, "qt"};
            words.insert(words.end(), extra.begin(), extra.end());
            const ProcessResult r = run_process(words, [] { ::close(1); });
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err, "vorn: VORN ERR: A problem occurred writing the output file.\nvorn: " +
                                 output_shown(output) + ": Bad file descriptor\n");
            EXPECT_EQ(folder_entries(dir.path()), std::vector<std::string>{"in.vrn"});
        }
    }
}

// An output that is the file standard output already is, under any name,
// is written as `o -` is: through the descriptor, the messages to standard
// error only, never into the scene nor, appended, into the dots file.
TEST(Limits, StandardOutputUnderAnotherNameIsWrittenAsStandardOutput) {
    TempDir dir;
    testing::ChangeDir here(dir.path());
    const std::string good = many_dots(50);
    const std::string bad = many_dots(50) + "0 0 0 1\n0 0 0 1\n";
    const auto to_file = [](const char* name, int flags) {
        return [name, flags] {
            const int fd = ::open(name, O_WRONLY | O_CREAT | flags, 0600);
            if (fd < 0 || ::dup2(fd, 1) < 0) ::_exit(126);
        };
    };
    write_file("good.vrn", good);
    write_file("bad.vrn", bad);
    const ProcessResult dash = run_process({"i", "good.vrn", "o", "-", "qt"}, to_file("dash.inc", O_TRUNC));
    ASSERT_EQ(dash.status, 0);
    const ProcessResult dash_bad = run_process({"i", "bad.vrn", "o", "-", "qt"}, to_file("dash_bad.inc", O_TRUNC));
    ASSERT_EQ(dash_bad.status, 1);
    const std::string scene = testing::text_after_data_marker(read_file("dash.inc")).value_or("");
    const std::string partial = testing::text_after_data_marker(read_file("dash_bad.inc")).value_or("");
    ASSERT_FALSE(partial.empty());
    for (const char* name : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1", "named.inc"}) {
        SCOPED_TRACE(name);
        const ProcessResult ok = run_process({"i", "good.vrn", "o", name, "qt"}, to_file("named.inc", O_TRUNC));
        EXPECT_EQ(ok.status, 0) << ok.err;
        EXPECT_TRUE(testing::text_after_data_marker(read_file("named.inc")).value_or("") == scene);
        const ProcessResult failed = run_process({"i", "bad.vrn", "o", name, "qt"}, to_file("named.inc", O_TRUNC));
        EXPECT_EQ(failed.status, 1);
        EXPECT_EQ(failed.err.rfind("vorn: VORN ERR:\nvorn:    Degenerate cone coordinates", 0), 0u) << failed.err;
        EXPECT_TRUE(testing::text_after_data_marker(read_file("named.inc")).value_or("") == partial) << "the message went into the scene";
        if (std::string(name) == "named.inc") continue;
        // Appended to the dots file itself: refused, and the dots stay.
        const ProcessResult same = run_process({"i", "good.vrn", "o", name, "qt"}, to_file("good.vrn", O_APPEND));
        EXPECT_EQ(same.status, 1);
        EXPECT_EQ(same.err.rfind("vorn: VORN ERR: Input and output files must be different\n", 0), 0u) << same.err;
        EXPECT_EQ(read_file("good.vrn"), good);
    }
}

// The help screen written to a full device is a failed write: status 1.
TEST(Limits, HelpIntoAFullDeviceFails) {
    const auto to_full = [] {
        const int full = ::open("/dev/full", O_WRONLY);
        if (full >= 0) ::dup2(full, 1);
    };
    const ProcessResult r = run_process({}, to_full);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, 1);
    const ProcessResult fine = run_process({});
    EXPECT_EQ(fine.status, 0);
    EXPECT_FALSE(fine.out.empty());
}

// A small file system mounted for one test, or a reason why not.
class SmallFileSystem {
public:
    explicit SmallFileSystem(const std::string& dir) : dir_(dir) {
        if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=2m") == 0) {
            mounted_ = true;
        } else {
            why_not_ = std::strerror(errno);
        }
    }
    ~SmallFileSystem() {
        if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    bool mounted() const { return mounted_; }
    const std::string& why_not() const { return why_not_; }

private:
    std::string dir_;
    bool mounted_ = false;
    std::string why_not_;
};

long long free_bytes(const std::string& path) {
    struct statvfs info {};
    if (::statvfs(path.c_str(), &info) != 0) return -1;
    return static_cast<long long>(info.f_bavail) * static_cast<long long>(info.f_frsize);
}

// Input that never ends is copied into TMPDIR only: on a small file system
// there the copy fills it, the run says why, and nothing is left there or
// anywhere else.
TEST(Limits, EndlessInputFillsOnlyASmallTmpdir) {
    TempDir dir;
    const std::string small = dir.file("small");
    std::filesystem::create_directory(small);
    SmallFileSystem fs(small);
    if (!fs.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (" << fs.why_not() << ")";
    const std::string output = dir.file("out.inc");
    write_file(output, "// an earlier scene\n");
    age_file(output);
    const FileState before = file_state(output);
    const std::string default_tmp = std::filesystem::temp_directory_path().string();
    const long long free_before = free_bytes(default_tmp);

    struct Endless {
        const char* name;
        std::string input_word;
        std::string shown;
    };
    // A pipe that never ends: a child writes zeros into it for ever.
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        ::close(pipe_fds[0]);
        static char zeros[65536];
        while (::write(pipe_fds[1], zeros, sizeof zeros) > 0) {
        }
        ::_exit(0);
    }
    ::close(pipe_fds[1]);
    const std::string pipe_name = "/proc/self/fd/" + std::to_string(pipe_fds[0]);
    const Endless cases[] = {
        {"a device", "/dev/zero", "/dev/zero"},
        {"standard input", "/dev/stdin", "standard input"},
    };
    for (const Endless& c : cases) {
        SCOPED_TRACE(c.name);
        const bool from_pipe = c.shown == "standard input";
        const int pipe_end = pipe_fds[0];
        const ProcessResult r = run_process({"i", c.input_word, "o", output, "qt"}, [&] {
            ::setenv("TMPDIR", small.c_str(), 1);
            if (from_pipe) ::dup2(pipe_end, 0);
        });
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, fatal("A problem occurred reading the input file."));
        EXPECT_EQ(r.err, "vorn: cannot keep a copy of " + c.shown + " in " + small + ": No space left on device\n");
        EXPECT_EQ(folder_entries(small), std::vector<std::string>{}) << "the copy was left";
        EXPECT_EQ(file_state(output), before);
        EXPECT_EQ(folder_entries(dir.path()), (std::vector<std::string>{"out.inc", "small"}));
    }
    ::close(pipe_fds[0]);
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    // Other work shares the default folder: allow for it, not for a disk.
    EXPECT_GT(free_bytes(default_tmp), free_before - (256ll << 20)) << "the default temporary folder filled up";
}

// Piped input that fits is converted as from a file, its copy kept in
// TMPDIR while the run lasts and gone after it.
TEST(Limits, PipedInputConvertsAndLeavesNoCopy) {
    TempDir dir;
    TempDir tmp;
    const std::string dots = many_dots(1000);
    const std::string input = dir.file("in.vrn");
    write_file(input, dots);
    const ProcessResult from_file = run_process({"i", input, "o", dir.file("file.inc"), "qt"});
    ASSERT_EQ(from_file.status, 0);
    const std::string piped = tmp.path();
    const ProcessResult from_pipe = run_process({"i", "/dev/stdin", "o", dir.file("pipe.inc"), "qt"}, [&] {
        ::setenv("TMPDIR", piped.c_str(), 1);
        int fds[2];
        if (::pipe(fds) != 0) ::_exit(126);
        if (::fork() == 0) {
            ::close(fds[0]);
            if (::write(fds[1], dots.data(), dots.size()) != static_cast<ssize_t>(dots.size())) ::_exit(1);
            ::_exit(0);
        }
        ::close(fds[1]);
        ::dup2(fds[0], 0);
        ::close(fds[0]);
    });
    EXPECT_EQ(from_pipe.status, 0) << from_pipe.out << from_pipe.err;
    const std::string a = read_file(dir.file("file.inc"));
    const std::string b = read_file(dir.file("pipe.inc"));
    ASSERT_TRUE(testing::text_after_data_marker(b));
    EXPECT_EQ(testing::text_after_data_marker(a), testing::text_after_data_marker(b));
    EXPECT_EQ(folder_entries(tmp.path()), std::vector<std::string>{});
}

// Standard input that a command before read in part (`{ read -r first;
// vorn i - ...; } < dots`) is converted from where it stands, small or
// in chunks on every core: the same scene as the rest of the file alone.
TEST(Limits, StandardInputReadInPartConvertsTheRest) {
    TempDir dir;
    TempDir want_dir;
    TempDir got_dir;
    const std::string first = "1000 1000 1000 7\n";
    const std::string rest = many_dots(30000);
    write_file(dir.file("all.vrn"), first + rest);
    write_file(dir.file("rest.vrn"), rest);
    for (const char* threads : {"1", "4"}) {
        SCOPED_TRACE(std::string("j ") + threads);
        const std::vector<std::string> words{"i", "-", "o", "out.inc", "qt", "j", threads};
        const std::string want_folder = want_dir.path();
        const ProcessResult want = run_process(words, [&] {
            if (::chdir(want_folder.c_str()) != 0) ::_exit(125);
        }, dir.file("rest.vrn"));
        ASSERT_EQ(want.status, 0) << want.out;
        const std::string got_folder = got_dir.path();
        const ProcessResult got = run_process(words, [&] {
            if (::chdir(got_folder.c_str()) != 0) ::_exit(125);
            if (::lseek(0, static_cast<off_t>(first.size()), SEEK_SET) < 0) ::_exit(126);
        }, dir.file("all.vrn"));
        EXPECT_EQ(got.status, 0) << got.out;
        EXPECT_TRUE(read_file(got_dir.file("out.inc")) == read_file(want_dir.file("out.inc")))
            << "another scene than the rest of the file gives";
    }
}

}  // namespace
}  // namespace vorn::hardening
