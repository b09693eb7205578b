#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vorn {

// Threads that run tasks in the order they were given. The thread that
// owns the crew takes part too: while it waits for a result it runs
// queued tasks itself, so a crew of n threads keeps n cores busy with
// n - 1 helpers. Tasks catch their own failures and publish them; one
// that throws all the same has broken what its waiters wait for, so its
// exception goes to the owner: every wait_until throws it from then on.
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
    // it only when there are no helpers. A task that cannot be queued (no
    // memory for it) runs at once, here.
    template <typename Task>
    void submit(const Task& task, bool helpers_only = false) {
        try {
            enqueue(std::function<void()>(task), helpers_only);
            return;
        } catch (...) {
        }
        task();
    }

    // For the owner: runs queued tasks or sleeps until `done()` holds.
    // `done` is tested under the crew's lock; tasks that change what it
    // reads finish with finished(), which wakes the waiter. Once a task
    // threw, what `done` reads may never come: then, when no task is
    // queued or running any more (none touches the owner's state), it
    // throws that exception.
    template <typename Done>
    void wait_until(Done&& done) {
        std::unique_lock<std::mutex> lock(mutex_);
        wait_locked(lock, done);
        if (escaped_) std::rethrow_exception(escaped_);
    }

    // The same for the owner on its way out, where nothing may throw.
    template <typename Done>
    void settle(Done&& done) noexcept {
        std::unique_lock<std::mutex> lock(mutex_);
        wait_locked(lock, done);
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
    template <typename Done>
    void wait_locked(std::unique_lock<std::mutex>& lock, Done& done) noexcept {
        while (!(escaped_ ? queue_.empty() && running_ == 0 : done())) {
            if (!run_owners_task(lock)) finished_.wait(lock);
        }
    }
    void enqueue(std::function<void()> task, bool helpers_only);
    void helper_loop();
    // Runs `task` with the lock released; what it throws is kept.
    void run(std::function<void()>& task, std::unique_lock<std::mutex>& lock) noexcept;
    bool run_owners_task(std::unique_lock<std::mutex>& lock) noexcept;

    std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable finished_;
    std::deque<Task> queue_;
    bool stopping_ = false;
    std::size_t running_ = 0;
    std::exception_ptr escaped_;  // the first exception a task let out
    std::vector<std::thread> helpers_;
};

}  // namespace vorn
