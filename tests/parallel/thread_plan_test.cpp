// How many threads a run takes and how small VORN_CHUNK_BYTES may cut.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "base/options.h"
#include "driver/parallel_pass.h"

namespace vorn {
namespace {

// VORN_CHUNK_BYTES as given for the object's life, unset for nothing.
class ChunkBytesVariable {
public:
    explicit ChunkBytesVariable(const char* value) {
        // The old value is copied into a string before anything is changed, because setenv and
        // unsetenv may invalidate the pointer that getenv returned.
        if (const char* old = std::getenv(name)) previous_ = old;
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ChunkBytesVariable() {
        // A variable that was unset before is unset again, not left as an empty string.
        if (previous_) {
            ::setenv(name, previous_->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    // A copy would restore the variable a second time, at the end of its own life.
    ChunkBytesVariable(const ChunkBytesVariable&) = delete;
    ChunkBytesVariable& operator=(const ChunkBytesVariable&) = delete;

private:
    static constexpr const char* name = "VORN_CHUNK_BYTES";
    std::optional<std::string> previous_;
};

TEST(ThreadPlan, JSetsTheThreadsExactlyWhateverTheInput) {
    const ChunkBytesVariable unset(nullptr);
    Options options;
    for (const int j : {1, 3, 15, 40}) {
        options.threads = j;
        EXPECT_EQ(plan_threads(options, 0).threads, j);
        EXPECT_EQ(plan_threads(options, std::uint64_t{1} << 40).threads, j);
    }
    options.threads = 0;
    const unsigned cores = std::thread::hardware_concurrency();
    const std::uint64_t big = std::uint64_t{1} << 30;
    EXPECT_EQ(plan_threads(options, big).threads, default_threads(big, std::uint64_t{256} << 10, cores));
}

// Without j: a thread for every half chunk, within the cores and the eight
// that the layout's walk keeps busy.
TEST(ThreadPlan, DefaultThreadsFromTheInputsSizeAndTheCores) {
    const std::uint64_t chunk = std::uint64_t{256} << 10;
    struct Case {
        std::uint64_t bytes;
        unsigned cores;
        int threads;
    };
    const Case cases[] = {
        {0, 15, 1},
        {1, 15, 1},
        {chunk / 2, 15, 1},
        {chunk / 2 + 1, 15, 2},
        {2 * chunk, 15, 4},
        {3 * chunk + 1, 15, 7},
        {4 * chunk, 15, 8},
        {std::uint64_t{1} << 40, 15, 8},
        {std::uint64_t{1} << 40, 2, 2},
        {std::uint64_t{1} << 40, 1, 1},
        {std::uint64_t{1} << 40, 0, 1},  // cores unknown
        {2 * chunk, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bytes << " bytes on " << c.cores << " cores");
        EXPECT_EQ(default_threads(c.bytes, chunk, c.cores), c.threads);
    }
    // Small test chunks count as the usual do.
    EXPECT_EQ(default_threads(100, 64, 15), 4);
}

TEST(ThreadPlan, ChunkBytesOnlyAWholeNumberBelowTheUsual) {
    const std::uint64_t usual = std::uint64_t{256} << 10;
    struct Case {
        const char* value;
        std::uint64_t chunk_bytes;
    };
    const Case cases[] = {
        {nullptr, usual}, {"64", 64},        {"1", 1},          {"262143", 262143}, {"262144", usual},
        {"0", usual},     {"-5", usual},     {"12x", usual},    {" 12", usual},     {"", usual},
        {"1e3", usual},   {"99999999999999999999999", usual},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value != nullptr ? c.value : "unset");
        const ChunkBytesVariable variable(c.value);
        const ThreadPlan plan = plan_threads(Options{}, 0);
        EXPECT_EQ(plan.chunk_bytes, c.chunk_bytes);
        // Small chunks make small batches too, so that a small file has many.
        EXPECT_EQ(plan.batch_steps < 8192, c.chunk_bytes < usual);
        EXPECT_EQ(plan.batch_text_bytes < (std::size_t{1} << 20), c.chunk_bytes < usual);
        // And the pieces of the layout's walk have little room, so that they
        // go out in parts.
        EXPECT_EQ(plan.piece_room < (std::size_t{2} << 20), c.chunk_bytes < usual);
        EXPECT_GE(plan.batch_steps, 1u);
    }
}

}  // namespace
}  // namespace vorn
