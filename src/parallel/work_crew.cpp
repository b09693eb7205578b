#include "parallel/work_crew.h"

#include <system_error>

#include <pthread.h>
#include <signal.h>

namespace vorn {

WorkCrew::WorkCrew(int threads) {
    // Room first: then starting a thread is all that can fail below.
    helpers_.reserve(threads > 1 ? static_cast<std::size_t>(threads - 1) : 0);
    // Helpers take no signals: the interrupts, job control and the
    // terminal's size reach the owner thread, as in a run of one thread.
    // They inherit the mask they are started with.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    const bool masked = pthread_sigmask(SIG_BLOCK, &all, &before) == 0;
    for (int i = 1; i < threads; ++i) {
        try {
            helpers_.emplace_back([this] { helper_loop(); });
        } catch (const std::system_error&) {
            break;  // the owner and the helpers already running carry the work
        }
    }
    if (masked) pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

WorkCrew::~WorkCrew() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    work_.notify_all();
    for (std::thread& helper : helpers_) helper.join();
}

void WorkCrew::enqueue(std::function<void()> task, bool helpers_only) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(Task{std::move(task), helpers_only});
    }
    work_.notify_one();
}

void WorkCrew::run(std::function<void()>& task, std::unique_lock<std::mutex>& lock) noexcept {
    ++running_;
    lock.unlock();
    std::exception_ptr escaped;
    try {
        task();
    } catch (...) {
        escaped = std::current_exception();
    }
    task = nullptr;  // what it holds goes before the lock is taken again
    lock.lock();
    --running_;
    if (escaped && !escaped_) escaped_ = std::move(escaped);
    if (escaped_) finished_.notify_all();
}

bool WorkCrew::run_owners_task(std::unique_lock<std::mutex>& lock) noexcept {
    const bool alone = helpers_.empty();
    for (auto it = queue_.begin(); it != queue_.end(); ++it) {
        if (it->helpers_only && !alone) continue;
        std::function<void()> task = std::move(it->run);
        queue_.erase(it);
        run(task, lock);
        return true;
    }
    return false;
}

void WorkCrew::helper_loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (!queue_.empty()) {
            std::function<void()> task = std::move(queue_.front().run);
            queue_.pop_front();
            run(task, lock);
            continue;
        }
        // Queued tasks are finished even when stopping: their results
        // may be waited for.
        if (stopping_) return;
        work_.wait(lock);
    }
}

}  // namespace vorn
