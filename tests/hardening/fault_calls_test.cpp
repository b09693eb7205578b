// Every call through which a small conversion meets the system, made to
// fail in turn (a preloaded library counts them and fails the Nth): each
// run ends either as the run without the fault ends, byte for byte, or
// with status 1 and the message of what failed, the earlier output
// untouched, the input unchanged, nothing left in the folder or TMPDIR,
// and never with a signal or a hang. In one thread and on four, for scene
// text and glTF.

#include <chrono>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include "file_state.h"
#include "process_support.h"
#include "support/run_helpers.h"

namespace vorn::hardening {
namespace {

using testing::TempDir;
using testing::read_file;
using testing::write_file;

// About twenty chunks of 64 bytes: the run on four threads goes over
// chunks, batches and all.
std::string small_dots() {
    std::string dots = "R = 0.5\n";
    for (int i = 0; i < 60; ++i) {
        dots += std::to_string(i) + ", " + std::to_string(i % 4) + ", 0, R\n";
        if (i % 9 == 8) dots += " \t\n";
    }
    return dots;
}

struct Outcome {
    int status = -1;
    int signal = 0;
    bool hung = false;
    std::string out;
    std::string err;
    std::string output;  // the output file's bytes afterwards
    std::vector<std::string> left;  // the folder's names besides in.vrn and the output
    std::vector<std::string> left_in_tmp;
    std::map<std::string, long> counts;
};

struct RunSetup {
    std::vector<std::string> words;  // after "i in.vrn o NAME qt"
    std::string output_name;
    const char* threads;
};

const std::string earlier = "an earlier output\n";

Outcome run(const RunSetup& s, const std::string& dots, const char* kind, long at, int error) {
    TempDir dir;
    TempDir tmp;
    TempDir report_dir;
    write_file(dir.file("in.vrn"), dots);
    write_file(dir.file(s.output_name), earlier);
    const std::string report = report_dir.file("counts");
    std::vector<std::string> words{"i", "in.vrn", "o", s.output_name, "qt", "j", s.threads};
    words.insert(words.end(), s.words.begin(), s.words.end());
    const std::string folder = dir.path();
    const std::string tmp_path = tmp.path();
    Process p(words, [&] {
        if (::chdir(folder.c_str()) != 0) ::_exit(125);
        ::setenv("TMPDIR", tmp_path.c_str(), 1);
        ::setenv("VORN_CHUNK_BYTES", "64", 1);
        ::setenv("VORN_FAULT_CALL", kind, 1);
        ::setenv("VORN_FAULT_AT", std::to_string(at).c_str(), 1);
        ::setenv("VORN_FAULT_ERRNO", std::to_string(error).c_str(), 1);
        ::setenv("VORN_FAULT_REPORT", report.c_str(), 1);
        ::setenv("LD_PRELOAD", VORN_FAULT_LIBRARY, 1);
    });
    Outcome o;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (p.running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            o.hung = true;
            ::kill(p.pid(), SIGKILL);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const ProcessResult& r = p.wait();
    o.status = r.status;
    o.signal = o.hung ? 0 : r.signal;
    o.out = r.out;
    o.err = r.err;
    o.output = read_file(dir.file(s.output_name));
    for (const std::string& name : folder_entries(folder)) {
        if (name != "in.vrn" && name != s.output_name) o.left.push_back(name);
    }
    o.left_in_tmp = folder_entries(tmp_path);
    EXPECT_EQ(read_file(dir.file("in.vrn")), dots) << "the input changed";
    std::istringstream lines(read_file(report));
    std::string name;
    long count = 0;
    while (lines >> name >> count) o.counts[name] = count;
    return o;
}

enum class Expect {
    failure,  // every such call is one the run needs
    success,  // the call is made again
    either,   // some such calls have another way, or are not needed
};

struct Fault {
    const char* kind;
    int error;
    Expect expect;
    std::set<std::string> messages;  // one of these when it fails
};

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VORN_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VORN_SANITIZED 1
#endif
#endif

TEST(FaultCalls, EveryFailingCallEndsCleanly) {
#ifdef VORN_SANITIZED
    GTEST_SKIP() << "a sanitized vorn has an allocator and wrappers of its own, which the fault library would "
                    "stand in front of; the plain build runs this test";
#endif
    const std::string read_failed = fatal("A problem occurred reading the input file.");
    const std::string write_failed = fatal("A problem occurred writing the output file.");
    const std::string no_memory = "\nVORN ERR: Unable to allocate string memory\n";
    const std::string input_not_opened = fatal("Unable to open input file");
    const std::string output_not_opened = fatal("Unable to open output file");
    const std::string internal = fatal("An internal error ended the run.");
    const Fault faults[] = {
        {"read", EIO, Expect::failure, {read_failed}},
        {"read", EINTR, Expect::success, {}},
        {"write", ENOSPC, Expect::failure, {write_failed}},
        {"write", EINTR, Expect::success, {}},
        {"open", EACCES, Expect::either, {input_not_opened, output_not_opened, write_failed}},
        {"rename", EIO, Expect::either, {write_failed}},
        {"ftruncate", EIO, Expect::either, {write_failed}},
        {"alloc", ENOMEM, Expect::either, {no_memory}},
        {"throw", 0, Expect::either, {no_memory, internal}},
    };
    const std::string dots = small_dots();
    const RunSetup setups[] = {
        {{}, "out.inc", "1"},
        {{}, "out.inc", "4"},
        {{"glb"}, "out.glb", "1"},
        {{"glb"}, "out.glb", "4"},
    };
    for (const RunSetup& s : setups) {
        SCOPED_TRACE(s.output_name + ", j " + s.threads);
        const Outcome clean = run(s, dots, "", 0, 0);
        ASSERT_EQ(clean.status, 0) << clean.out << clean.err;
        ASSERT_FALSE(clean.counts.empty()) << "the fault library was not loaded";
        for (const Fault& f : faults) {
            const long calls = clean.counts.at(f.kind);
            for (long at = 1; at <= calls; ++at) {
                SCOPED_TRACE(std::string(f.kind) + " " + std::to_string(at) + " of " + std::to_string(calls) +
                             ", errno " + std::to_string(f.error));
                const Outcome o = run(s, dots, f.kind, at, f.error);
                ASSERT_FALSE(o.hung);
                ASSERT_EQ(o.signal, 0) << o.err;
                EXPECT_TRUE(o.left.empty()) << o.left.front();
                EXPECT_TRUE(o.left_in_tmp.empty()) << o.left_in_tmp.front();
                if (f.expect == Expect::success || (o.status == 0 && f.expect == Expect::either)) {
                    ASSERT_EQ(o.status, 0) << o.out << o.err;
                    EXPECT_EQ(o.out, "");
                    EXPECT_TRUE(o.output == clean.output) << "a success that wrote another output";
                    continue;
                }
                ASSERT_EQ(o.status, 1) << o.out << o.err;
                EXPECT_TRUE(f.messages.count(o.out) == 1) << o.out << o.err;
                EXPECT_EQ(o.output, earlier);
                EXPECT_FALSE(o.err.empty());
            }
        }
    }
}

}  // namespace
}  // namespace vorn::hardening
