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
        if (const char* old = std::getenv(name)) previous_ = old;
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ChunkBytesVariable() {
        if (previous_) {
            ::setenv(name, previous_->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    ChunkBytesVariable(const ChunkBytesVariable&) = delete;
    ChunkBytesVariable& operator=(const ChunkBytesVariable&) = delete;

private:
    static constexpr const char* name = "VORN_CHUNK_BYTES";
    std::optional<std::string> previous_;
};

TEST(ThreadPlan, ThreadsFromJOrOnePerCore) {
    const ChunkBytesVariable unset(nullptr);
    Options options;
    const unsigned cores = std::thread::hardware_concurrency();
    EXPECT_EQ(plan_threads(options).threads, cores == 0 ? 1 : static_cast<int>(cores));
    options.threads = 3;
    EXPECT_EQ(plan_threads(options).threads, 3);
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
        const ThreadPlan plan = plan_threads(Options{});
        EXPECT_EQ(plan.chunk_bytes, c.chunk_bytes);
        // Small chunks make small batches too, so that a small file has many.
        EXPECT_EQ(plan.batch_steps < 8192, c.chunk_bytes < usual);
        EXPECT_EQ(plan.batch_text_bytes < (std::size_t{1} << 20), c.chunk_bytes < usual);
        EXPECT_GE(plan.batch_steps, 1u);
    }
}

}  // namespace
}  // namespace vorn
