// The one write loop: every byte goes, through interruptions and partial
// writes; a failure comes back as its errno.

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <string>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include "base/write_all.h"

namespace vorn {
namespace {

// Drives write_all against real descriptors, once under a storm of signals and then on targets
// that refuse the bytes. In the first test the test's own thread writes while one thread drains
// the pipe and another keeps signalling the writer. The handler does nothing; it exists so that
// the signal interrupts a blocked write instead of ending the process.
extern "C" void count_signal(int) {}

TEST(WriteAll, InterruptedWritesIntoASlowPipeDeliverEveryByte) {
    // A handler without SA_RESTART: a write blocked on the full pipe comes
    // back interrupted, or short, whenever the signal lands.
    struct sigaction action {};
    struct sigaction previous {};
    action.sa_handler = count_signal;
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &previous), 0);
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);

    std::string text(std::size_t{4} << 20, '\0');
    // The letters repeat every 23 bytes, which does not divide the reader's 4096-byte block, so a
    // lost or doubled block shifts the pattern: byte 0 is 'a', byte 4096 is 'c'.
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 23);
    std::string received;
    std::thread reader([&] {
        char block[4096];
        for (;;) {
            const ssize_t n = ::read(pipe_fds[0], block, sizeof block);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return;
            received.append(block, static_cast<std::size_t>(n));
        }
    });
    std::atomic<bool> writing{true};
    // Taken here, outside the lambda, where pthread_self would name the interrupter itself.
    const pthread_t writer = ::pthread_self();
    std::thread interrupter([&] {
        while (writing) {
            ::pthread_kill(writer, SIGUSR1);
            std::this_thread::yield();
        }
    });
    const int result = write_all(pipe_fds[1], text.data(), text.size());
    writing = false;
    // Joined before the old handler returns, as a late SIGUSR1 under the default action would end
    // the process.
    interrupter.join();
    ::close(pipe_fds[1]);
    // The reader leaves its loop only on end of file or an error, so the write end has to be
    // closed before this join.
    reader.join();
    ::close(pipe_fds[0]);
    ::sigaction(SIGUSR1, &previous, nullptr);
    EXPECT_EQ(result, 0);
    // Compared inside EXPECT_TRUE so that a failure prints two sizes and not megabytes of text.
    EXPECT_TRUE(received == text) << received.size() << " of " << text.size() << " bytes arrived";
}

TEST(WriteAll, AFailureComesBackAsItsErrno) {
    const int full = ::open("/dev/full", O_WRONLY);
    if (full < 0) GTEST_SKIP() << "skipped: no /dev/full here";
    errno = 0;
    EXPECT_EQ(write_all(full, "dots", 4), ENOSPC);
    EXPECT_EQ(errno, ENOSPC);
    ::close(full);

    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    ::close(pipe_fds[0]);
    // With SIGPIPE ignored, writing to a pipe without a reader returns EPIPE; by default the
    // signal would end the test program.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    EXPECT_EQ(write_all(pipe_fds[1], "dots", 4), EPIPE);
    std::signal(SIGPIPE, previous);
    ::close(pipe_fds[1]);
    EXPECT_EQ(write_all(pipe_fds[1], "dots", 4), EBADF);
    // Nothing to write counts as success, even on the closed descriptor that has just given EBADF.
    EXPECT_EQ(write_all(pipe_fds[1], "", 0), 0);
}

}  // namespace
}  // namespace vorn
