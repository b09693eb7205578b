// The real program as a process: interrupted under a pseudo-terminal in
// the middle of a large run, and writing into a pipe that closes.

#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "file_state.h"
#include "process_support.h"
#include "support/run_helpers.h"

namespace vorn::hardening {
namespace {

using testing::TempDir;
using testing::write_file;
using Clock = std::chrono::steady_clock;

// A new pseudo-terminal: its master side, and the name a child opens its
// other side by; -1 when the system has none to give.
int open_terminal(std::string& slave_name) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) return -1;
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        ::close(master);
        return -1;
    }
    slave_name = ::ptsname(master);
    return master;
}

// Reads what is there on the terminal's master side, waiting at most `ms`.
void drain(int master, std::string& seen, int ms) {
    pollfd p{master, POLLIN, 0};
    while (::poll(&p, 1, ms) > 0) {
        char buf[4096];
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n <= 0) return;
        seen.append(buf, static_cast<std::size_t>(n));
        ms = 0;
    }
}


enum class Pass { survey, writing };

struct InterruptCase {
    int sig;
    Pass pass;
};

void PrintTo(const InterruptCase& c, std::ostream* os) {
    *os << "signal " << c.sig << (c.pass == Pass::survey ? " in the survey" : " while writing");
}

class Interrupt : public ::testing::TestWithParam<InterruptCase> {};

// Ctrl-C (and the other signals that end a run) while the input is
// surveyed and while the scene is written: the cursor comes back, the run
// ends as the signal would, the input is as it was, the earlier output too,
// and no temporary file is left.
TEST_P(Interrupt, ALargeRunGivesTheCursorBackAndLeavesTheOldOutput) {
    const int sig = GetParam().sig;
    const Pass pass = GetParam().pass;
    TempDir dir;
    const std::string input = dir.file("big.vrn");
    const std::string output = dir.file("big.inc");
    write_file(input, many_dots(2000000));
    write_file(output, "// an earlier scene\n");
    ::chmod(output.c_str(), 0604);
    age_file(input);
    age_file(output);
    const FileState before = file_state(input);
    const FileState output_before = file_state(output);

    std::string slave_name;
    const int master = open_terminal(slave_name);
    ASSERT_GE(master, 0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setsid();
        const int slave = ::open(slave_name.c_str(), O_RDWR);
        if (slave < 0) ::_exit(127);
        ::ioctl(slave, TIOCSCTTY, 0);
        ::dup2(slave, 0);
        ::dup2(slave, 1);
        ::dup2(slave, 2);
        if (slave > 2) ::close(slave);
        ::close(master);
        ::setenv("TERM", "xterm", 1);
        ::execl(VORN_BINARY, "vorn", "i", input.c_str(), "o", output.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }

    // Interrupt in the chosen pass, well before the end of the run.
    std::string seen;
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    bool reached = false;
    while (Clock::now() < deadline) {
        drain(master, seen, 1);
        const off_t written = output_being_written(child, dir.path(), input);
        if (pass == Pass::survey ? written == 0 : written > 0) {
            reached = true;
            break;
        }
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) FAIL() << "the run ended before it could be interrupted";
    }
    ASSERT_TRUE(reached) << "the run did not reach the pass in a minute";
    ASSERT_EQ(::kill(child, sig), 0);

    int status = 0;
    pid_t ended = 0;
    while ((ended = ::waitpid(child, &status, WNOHANG)) == 0 && Clock::now() < deadline) drain(master, seen, 10);
    if (ended == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "the run went on after the signal";
    }
    drain(master, seen, 50);
    ::close(master);

    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), sig);
    ASSERT_NE(seen.find("\x1b[?25l"), std::string::npos) << "the cursor was never hidden";
    const std::size_t hidden = seen.rfind("\x1b[?25l");
    const std::size_t shown = seen.rfind("\x1b[?25h");
    ASSERT_NE(shown, std::string::npos) << "the cursor was not shown again";
    EXPECT_GT(shown, hidden) << "the cursor was hidden again after it was shown";
    if (sig == SIGINT) {
        EXPECT_NE(seen.find("interrupted", hidden), std::string::npos) << "nothing says the run was interrupted";
    }
    EXPECT_TRUE(file_state(input) == before) << "the input changed";
    EXPECT_TRUE(file_state(output) == output_before) << "the earlier output changed";
    EXPECT_EQ(permission_bits(output), 0604u);
    EXPECT_EQ(folder_entries(dir.path()), (std::vector<std::string>{"big.inc", "big.vrn"}))
        << "a temporary file was left";
}

INSTANTIATE_TEST_SUITE_P(Signals, Interrupt,
                         ::testing::Values(InterruptCase{SIGINT, Pass::survey}, InterruptCase{SIGINT, Pass::writing},
                                           InterruptCase{SIGTERM, Pass::survey},
                                           InterruptCase{SIGTERM, Pass::writing},
                                           InterruptCase{SIGHUP, Pass::survey}, InterruptCase{SIGHUP, Pass::writing}),
                         [](const ::testing::TestParamInfo<InterruptCase>& info) {
                             const int sig = info.param.sig;
                             return std::string(sig == SIGINT ? "SIGINT" : sig == SIGTERM ? "SIGTERM" : "SIGHUP") +
                                    (info.param.pass == Pass::survey ? "_survey" : "_writing");
                         });

// A hostile line echoed in a message: its control bytes reach a terminal
// as "?" (tab as it is), on both streams; to a file they stay exactly as
// they were.
TEST(Terminal, ControlBytesOfAnEchoedLineShowAsQuestionMarks) {
    TempDir dir;
    const std::string hostile = std::string("1 2\x1b]0;owned\x07 \x1b[2J\t\x01") + '\0' + "\x7f\xc2\x9b" + "5";
    const std::string input = dir.file("bad\x1b[31m.vrn");
    write_file(input, "0 0 0 1\n" + hostile + "\n");

    std::string slave_name;
    const int master = open_terminal(slave_name);
    ASSERT_GE(master, 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setsid();
        const int slave = ::open(slave_name.c_str(), O_RDWR);
        if (slave < 0) ::_exit(127);
        ::dup2(slave, 1);
        ::dup2(slave, 2);
        if (slave > 2) ::close(slave);
        ::close(master);
        ::execl(VORN_BINARY, "vorn", "i", input.c_str(), "o", dir.file("out.inc").c_str(), "qt",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::string seen;
    int status = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (::waitpid(child, &status, WNOHANG) == 0 && Clock::now() < deadline) drain(master, seen, 10);
    drain(master, seen, 100);
    ::close(master);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(seen.find("VORN ERR: Insufficient data in this line:"), std::string::npos) << seen;
    EXPECT_NE(seen.find("1 2?]0;owned? ?[2J\t????5"), std::string::npos) << seen;
    EXPECT_NE(seen.find("vorn: " + dir.path() + "/bad?[31m.vrn:2: "), std::string::npos) << seen;
    for (const char c : {'\x1b', '\x07', '\x01', '\0', '\x7f'}) {
        EXPECT_EQ(seen.find(c), std::string::npos) << "byte " << static_cast<int>(c) << " reached the terminal";
    }

    // To a file, the message holds the line as it was read.
    const ProcessResult to_file = run_process({"i", input, "o", dir.file("out.inc"), "qt"});
    EXPECT_EQ(to_file.status, 1);
    EXPECT_NE(to_file.out.find(hostile), std::string::npos);
}

// A pipe is written directly, as ever: the reader gets the whole scene, the
// same as a file gets.
TEST(Pipe, GetsTheWholeSceneDirectly) {
    TempDir dir;
    const std::string input = dir.file("many.vrn");
    write_file(input, many_dots(50000));
    const ProcessResult to_file = run_process({"i", input, "o", dir.file("file.inc"), "qt"});
    ASSERT_EQ(to_file.status, 0);
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    Process p({"i", input, "o", "/dev/fd/3", "qt"}, [&] { ::dup2(pipe_fds[1], 3); });
    ::close(pipe_fds[1]);
    std::string got;
    char buf[65536];
    ssize_t n;
    while ((n = ::read(pipe_fds[0], buf, sizeof buf)) > 0) got.append(buf, static_cast<std::size_t>(n));
    ::close(pipe_fds[0]);
    EXPECT_EQ(p.wait().status, 0);
    const auto body = testing::text_after_data_marker(got);
    ASSERT_TRUE(body);
    EXPECT_EQ(body, testing::text_after_data_marker(testing::read_file(dir.file("file.inc"))));
    EXPECT_EQ(folder_entries(dir.path()), (std::vector<std::string>{"file.inc", "many.vrn"}));
}

// A reader that goes away in the middle of the scene: the write fails with
// its message and status 1, instead of a silent kill by SIGPIPE.
TEST(ClosedPipe, WritingIntoItIsAWriteFailure) {
    TempDir dir;
    const std::string input = dir.file("many.vrn");
    const std::string messages = dir.file("messages.txt");
    write_file(input, many_dots(100000));
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipe_fds[0]);
        ::dup2(pipe_fds[1], 3);
        const int out = ::open(messages.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::execl(VORN_BINARY, "vorn", "i", input.c_str(), "o", "/dev/fd/3", "qt", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipe_fds[1]);
    // Take the first bytes of the scene, then hang up.
    char buf[4096];
    ASSERT_GT(::read(pipe_fds[0], buf, sizeof buf), 0);
    ::close(pipe_fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(testing::read_file(messages), fatal("A problem occurred writing the output file."));
}

}  // namespace
}  // namespace vorn::hardening
