// The real program in one thread and in several, its input cut into
// chunks of a few bytes: the same exit, the same messages on both streams
// (the located line on standard error too), the same output file, and to
// a pipe the same bytes up to any failure.

#include <cerrno>
#include <cstdlib>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include "file_state.h"
#include "process_support.h"
#include "support/byte_compare.h"
#include "support/dot_chains.h"
#include "support/run_helpers.h"

namespace vorn::hardening {
namespace {

using testing::TempDir;
using testing::write_file;

struct Seen {
    int status = -1;
    std::string out;  // what came through the pipe on standard output
    std::string err;
    FileState output;  // out.inc in the run's folder
};

std::string fd_bytes(int fd) {
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

// Runs vorn in a fresh folder holding in.vrn and an older out.inc, with
// standard output a pipe and, when `piped` is set, standard input one that
// carries it.
Seen run_in_folder(const std::string& dots, const std::vector<std::string>& words, const std::string& chunk_bytes,
                   const std::string* piped = nullptr) {
    TempDir dir;
    write_file(dir.file("in.vrn"), dots);
    write_file(dir.file("out.inc"), "an older scene\n");
    int out_pipe[2];
    int in_pipe[2] = {-1, -1};
    if (::pipe2(out_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    if (piped != nullptr && ::pipe2(in_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    const std::string folder = dir.path();
    Process p(words, [&] {
        if (::chdir(folder.c_str()) != 0) ::_exit(125);
        ::setenv("VORN_CHUNK_BYTES", chunk_bytes.c_str(), 1);
        ::dup2(out_pipe[1], 1);
        if (in_pipe[0] >= 0) ::dup2(in_pipe[0], 0);
    });
    ::close(out_pipe[1]);
    std::thread feeder;
    if (piped != nullptr) {
        ::close(in_pipe[0]);
        feeder = std::thread([&] {
            const char* at = piped->data();
            std::size_t left = piped->size();
            while (left > 0) {
                const ssize_t n = ::write(in_pipe[1], at, left);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                at += n;
                left -= static_cast<std::size_t>(n);
            }
            ::close(in_pipe[1]);
        });
    }
    Seen seen;
    seen.out = fd_bytes(out_pipe[0]);
    ::close(out_pipe[0]);
    if (feeder.joinable()) feeder.join();
    const ProcessResult& r = p.wait();
    seen.status = r.signal != 0 ? -r.signal : r.status;
    seen.err = r.err;
    seen.output = file_state(dir.file("out.inc"));
    seen.output.mtime_sec = seen.output.mtime_nsec = 0;  // each run writes its own
    return seen;
}

void expect_same_run(const Seen& got, const Seen& want) {
    EXPECT_EQ(got.status, want.status);
    EXPECT_TRUE(testing::same_bytes(got.out, want.out)) << "standard output";
    EXPECT_EQ(got.err, want.err);
    EXPECT_EQ(got.output.exists, want.output.exists);
    EXPECT_TRUE(testing::same_bytes(got.output.bytes, want.output.bytes)) << "out.inc";
}

// Dots in a row; see dot_chain.
std::string chain(int count, int break_every = 0, int repeat = -1) {
    return testing::dot_chain(count, break_every, repeat);
}

struct RunCase {
    const char* name;
    std::string dots;
    std::vector<std::string> words;
    int status;  // as the run in one thread ends
    std::string chunk_bytes = "16";
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

const std::vector<RunCase>& run_cases() {
    static const std::vector<RunCase> cases = {
        {"clusters", chain(60, 7), {}, 0},
        {"grouped_and_closed", chain(60, 7), {"g", "c", "b"}, 0},
        {"vivid_multi", chain(60, 7), {"v", "m"}, 0},
        {"assignments_at_the_top", "R = 0.5\nY = 2\n0, Y, 0, R\n1, Y, 0, R\n\n2, Y, 1, R\n3, 0, 0, R\n", {}, 0},
        // Past the first batches of spheres and links the crew writes.
        {"degenerate_link_deep", chain(3000, 0, 2600), {}, 1, "256"},
        {"degenerate_link_deep_under_m", chain(3000, 40, 2213), {"m", "b"}, 1, "256"},
        {"degenerate_link_in_a_small_file", chain(30, 4, 18), {}, 1},
        {"invalid_line_late", chain(3000) + "1 1 1\n" + chain(10), {}, 1, "256"},
        {"bad_expression_after_a_good_prefix", "R = 1\n" + chain(50, 5) + "2, 1 / (R - 1), 1, 1\n" + chain(5), {}, 1},
        {"lone_dot_under_m", chain(30, 3) + "\n90 90 90 1\n\n" + chain(30, 3), {"m"}, 1},
        {"bounds_too_large", chain(30, 5) + "\n1e308 0 0 5e307\n1.1e308 0 0 5e307\n\n" + chain(30, 5), {"m", "b"}, 1},
        // Assignments are done on every read: the writer pass stores 2,
        // and a radius that was 1 on the survey is 0 there.
        {"self_increment_radius", "A = A + 1\n" + chain(20) + "30, 0, 0, 2 - A\n", {}, 1},
        {"self_increment_values", "A = A + 1\n" + [] {
             std::string dots;
             for (int i = 0; i < 30; ++i) dots += std::to_string(i) + ", 0, 0, A\n";
             return dots;
         }(),
         {}, 0},
    };
    return cases;
}

class ParallelRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(ParallelRun, AsInOneThreadToAFileAndToAPipe) {
    const RunCase& c = GetParam();
    for (const bool to_pipe : {false, true}) {
        std::vector<std::string> words{"i", "in.vrn", "o", to_pipe ? "-" : "out.inc", "qt"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        std::vector<std::string> one = words;
        one.insert(one.end(), {"j", "1"});
        const Seen want = run_in_folder(c.dots, one, c.chunk_bytes);
        ASSERT_EQ(want.status, c.status) << want.err;
        for (const char* threads : {"2", "7"}) {
            SCOPED_TRACE(std::string(to_pipe ? "o -" : "o out.inc") + ", j " + threads);
            std::vector<std::string> many = words;
            many.insert(many.end(), {"j", threads});
            expect_same_run(run_in_folder(c.dots, many, c.chunk_bytes), want);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, ParallelRun, ::testing::ValuesIn(run_cases()),
                         [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

// Standard input from a pipe is copied to a file of its own first; then
// it is cut into chunks like any other.
TEST(ParallelRun, PipedInput) {
    for (const std::string& dots : {chain(80, 9), chain(80, 9, 50), chain(80, 9) + "1 1\n"}) {
        for (const char* output : {"-", "out.inc"}) {
            const std::vector<std::string> words{"i", "-", "o", output, "qt", "j"};
            std::vector<std::string> one = words;
            one.push_back("1");
            const Seen want = run_in_folder("", one, "16", &dots);
            for (const char* threads : {"2", "7"}) {
                SCOPED_TRACE(std::string("o ") + output + ", j " + threads + ", " + std::to_string(dots.size()) + " bytes");
                std::vector<std::string> many = words;
                many.push_back(threads);
                expect_same_run(run_in_folder("", many, "16", &dots), want);
            }
        }
    }
}

// Files that aborted the default run (every core): a layout with much text
// of its own between its spheres, CRLF lines, comma forms with a
// variable, blank lines of blanks, a bare CR inside a line. They stand in
// the chunked fuzz target's corpus.
TEST(ParallelRun, InputsThatOnceAbortedEndAsInOneThread) {
    struct Input {
        const char* file;
        std::vector<std::string> words;
        int status;
    };
    const Input inputs[] = {
        {"chunked_abort", {"p", "g", "b"}, 1},
        {"chunked_abort_2", {"so", "bs"}, 0},
    };
    for (const Input& input : inputs) {
        const std::string dots = testing::read_file(std::string(VORN_SOURCE_DIR) + "/fuzz/corpus/fuzz_chunks/" + input.file);
        ASSERT_GT(dots.size(), 500000u) << input.file;
        std::vector<std::string> words{"i", "in.vrn", "o", "out.inc", "qt"};
        words.insert(words.end(), input.words.begin(), input.words.end());
        std::vector<std::string> one = words;
        one.insert(one.end(), {"j", "1"});
        // The chunk size of a run (no VORN_CHUNK_BYTES that counts).
        const Seen want = run_in_folder(dots, one, "");
        ASSERT_EQ(want.status, input.status) << want.err;
        for (const char* threads : {"2", "3", "4", "8", "16", ""}) {
            SCOPED_TRACE(std::string(input.file) + (*threads != '\0' ? std::string(", j ") + threads : ", every core"));
            std::vector<std::string> many = words;
            if (*threads != '\0') many.insert(many.end(), {"j", threads});
            expect_same_run(run_in_folder(dots, many, ""), want);
        }
    }
}

// A device that takes nothing: at the close for a small scene, at the
// first full buffer for one of several MiB, while the crew still writes.
TEST(ParallelRun, OutputDeviceFull) {
    for (const int dots : {60, 40000}) {
        const std::vector<std::string> words{"i", "in.vrn", "o", "/dev/full", "qt", "j"};
        std::vector<std::string> one = words;
        one.push_back("1");
        const Seen want = run_in_folder(chain(dots, 50), one, "4096");
        EXPECT_EQ(want.status, 1);
        for (const char* threads : {"2", "7"}) {
            SCOPED_TRACE(std::to_string(dots) + " dots, j " + threads);
            std::vector<std::string> many = words;
            many.push_back(threads);
            expect_same_run(run_in_folder(chain(dots, 50), many, "4096"), want);
        }
    }
}

}  // namespace
}  // namespace vorn::hardening
