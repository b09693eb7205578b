#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vorn {

// Threads that run tasks in the order they were given. The thread that
// owns the crew takes part too: while it waits for a result it runs
// queued tasks itself, so a crew of n threads keeps n cores busy with
// n - 1 helpers. Tasks catch their own failures; none may throw.
class WorkCrew {
public:
    // `threads` counts the owner; fewer helpers are started when the
    // system refuses more.
    explicit WorkCrew(int threads);
    ~WorkCrew();
    WorkCrew(const WorkCrew&) = delete;
    WorkCrew& operator=(const WorkCrew&) = delete;

    // Helpers running, the owner not counted.
    int helpers() const { return static_cast<int>(helpers_.size()); }

    // A task for helpers only is one the owner must not wait in (a write
    // to a slow pipe, while the screen waits for the owner); the owner runs
    // it only when there are no helpers.
    void submit(std::function<void()> task, bool helpers_only = false);

    // For the owner: runs queued tasks or sleeps until `done()` holds.
    // `done` is tested under the crew's lock; tasks that change what it
    // reads finish with finished(), which wakes the waiter.
    template <typename Done>
    void wait_until(Done&& done) {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!done()) {
            if (!run_owners_task(lock)) finished_.wait(lock);
        }
    }

    // Makes a task's results visible to wait_until's test: `publish` runs
    // under the crew's lock, then the waiters are woken.
    template <typename Publish>
    void finished(Publish&& publish) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            publish();
        }
        finished_.notify_all();
    }

    // Runs `f` under the crew's lock: for state that tasks publish.
    template <typename F>
    auto with_lock(F&& f) {
        std::lock_guard<std::mutex> lock(mutex_);
        return f();
    }

private:
    struct Task {
        std::function<void()> run;
        bool helpers_only;
    };
    void helper_loop();
    void run_one(std::unique_lock<std::mutex>& lock);
    bool run_owners_task(std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable finished_;
    std::deque<Task> queue_;
    bool stopping_ = false;
    std::vector<std::thread> helpers_;
};

}  // namespace vorn
