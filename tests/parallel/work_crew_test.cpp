// The crew's last line of defence: a task that throws, though none should,
// ends neither the process nor the owner's wait; its exception reaches
// the owner once no task touches the owner's state any more.

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>

#include "parallel/work_crew.h"

namespace vorn {
namespace {

TEST(WorkCrew, AThrowingTaskReachesTheOwner) {
    for (const int threads : {1, 2, 4}) {
        for (const bool helpers_only : {false, true}) {
            SCOPED_TRACE("threads " + std::to_string(threads) + (helpers_only ? ", helpers only" : ""));
            WorkCrew crew(threads);
            std::atomic<int> others_done{0};
            std::size_t pending = 9;
            crew.submit([] { throw std::out_of_range("a task's own fault"); }, helpers_only);
            for (int i = 0; i < 8; ++i) {
                // These still run and publish; the thrower never publishes.
                crew.submit([&] {
                    ++others_done;
                    crew.finished([&] { --pending; });
                });
            }
            try {
                crew.wait_until([&] { return pending == 0; });
                ADD_FAILURE() << "the wait ended without the task's exception";
            } catch (const std::out_of_range& e) {
                EXPECT_STREQ(e.what(), "a task's own fault");
            }
            // Every other task ran to its end before the owner was told.
            EXPECT_EQ(others_done.load(), 8);
            // Later waits say so again; a wait on the way out returns.
            EXPECT_THROW(crew.wait_until([] { return false; }), std::out_of_range);
            crew.settle([] { return false; });
        }
    }
}

}  // namespace
}  // namespace vorn
