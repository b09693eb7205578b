#pragma once

namespace vorn {

// A piece of the writer's work that shares nothing with any other in
// flight. It catches its own failures; run() does not throw.
class GlbJob {
public:
    virtual ~GlbJob() = default;
    virtual void run() noexcept = 0;
    // The runner's: whether run() has returned, read and written under
    // whatever lock the runner keeps.
    bool ran = false;
};

// Runs the writer's jobs, possibly several at once on other threads. The
// writer keeps everything else (the walks, the writes, the progress) on
// the thread that calls it.
class GlbJobs {
public:
    virtual ~GlbJobs() = default;
    // How many jobs can run at once; with 1 the writer does the work itself.
    virtual int width() const = 0;
    virtual void start(GlbJob& job) = 0;
    // Returns once `job` has run; meanwhile the caller may run others.
    virtual void wait(GlbJob& job) noexcept = 0;
};

// Every job run at once, where it is started.
class InPlaceJobs : public GlbJobs {
public:
    int width() const override { return 1; }
    void start(GlbJob& job) override {
        job.run();
        job.ran = true;
    }
    void wait(GlbJob&) noexcept override {}
};

}  // namespace vorn
