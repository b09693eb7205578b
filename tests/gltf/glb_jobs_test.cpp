#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "gltf/glb_writer.h"
#include "gltf/piece_ring.h"

namespace vorn::testing {
namespace {

// Dots in memory, with their breaks; a fault ends the run as an exception.
class MemoryDots : public DotStream {
public:
    struct Line {
        DotRecord dot;
        bool after_break;
    };
    explicit MemoryDots(std::vector<Line> lines) : lines_(std::move(lines)) {}
    std::int64_t ticks = 0;

    void restart() override { at_ = 0; }
    bool next(DotRecord& dot, bool& after_break) override {
        if (at_ == lines_.size()) return false;
        dot = lines_[at_].dot;
        dot.offset = at_;
        after_break = lines_[at_].after_break;
        ++at_;
        return true;
    }
    StreamMark mark_at(const DotRecord& dot) override { return StreamMark{dot.offset, {}}; }
    void go_to(const StreamMark& mark) override { at_ = static_cast<std::size_t>(mark.offset); }
    void tick() override { ++ticks; }
    [[noreturn]] void copy_unreadable() override { throw std::runtime_error("copy unreadable"); }
    [[noreturn]] void degenerate_link(const DotRecord&, const DotRecord&) override {
        throw std::runtime_error("degenerate link");
    }
    [[noreturn]] void too_large() override { throw std::runtime_error("too large"); }
    [[noreturn]] void out_of_range(const DotRecord&) override { throw std::runtime_error("out of range"); }

private:
    std::vector<Line> lines_;
    std::size_t at_ = 0;
};

// Clusters of wandering dots, now and then a long jump: pieces of every
// frame, many tasks' worth of them.
std::vector<MemoryDots::Line> wandering_dots(int count, int clusters) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> step(-0.4, 0.4);
    std::uniform_real_distribution<double> radius(0.05, 0.5);
    std::vector<MemoryDots::Line> lines;
    double x = 0, y = 0, z = 0;
    for (int i = 0; i < count; ++i) {
        const bool breaks = i != 0 && i % (count / clusters) == 0;
        if (breaks) x += 50.0;
        if (i % 997 == 500) y += 4000.0;  // a link too long for a quantised frame
        x += step(random);
        y += step(random);
        z += step(random);
        lines.push_back({DotRecord{x, y, z, radius(random), 0}, breaks});
    }
    return lines;
}

class BytesOut : public ByteSink {
public:
    void write(const void* bytes, std::size_t size) override { text.append(static_cast<const char*>(bytes), size); }
    std::string text;
};

// Jobs run only when one is waited for, the newest first: every later job
// is done before an earlier one, as a busy crew may leave them.
class NewestFirstJobs : public GlbJobs {
public:
    int width() const override { return 3; }
    void start(GlbJob& job) override { queued_.push_back(&job); }
    void wait(GlbJob& job) noexcept override {
        while (!job.ran) {
            GlbJob* newest = queued_.back();
            queued_.pop_back();
            newest->run();
            newest->ran = true;
        }
    }

private:
    std::deque<GlbJob*> queued_;
};

// Jobs on threads of their own.
class ThreadJobs : public GlbJobs {
public:
    ThreadJobs() {
        for (int i = 0; i < 3; ++i) threads_.emplace_back([this] { loop(); });
    }
    ~ThreadJobs() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        work_.notify_all();
        for (std::thread& t : threads_) t.join();
    }
    int width() const override { return 4; }
    void start(GlbJob& job) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queued_.push_back(&job);
        }
        work_.notify_one();
    }
    void wait(GlbJob& job) noexcept override {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [&] { return job.ran; });
    }

private:
    void loop() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            work_.wait(lock, [&] { return stopping_ || !queued_.empty(); });
            if (queued_.empty()) return;
            GlbJob* job = queued_.front();
            queued_.pop_front();
            lock.unlock();
            job->run();
            lock.lock();
            job->ran = true;
            done_.notify_all();
        }
    }
    std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable done_;
    std::deque<GlbJob*> queued_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

struct Written {
    std::string bytes;
    std::int64_t ticks = 0;
};

Written write_with(GlbJobs* jobs, const GlbSettings& settings, const std::vector<MemoryDots::Line>& lines) {
    MemoryDots dots(lines);
    GlbHeader header;
    header.min = {-100, -100, -100};
    header.max = {5000, 50000, 100};
    BytesOut out;
    if (jobs == nullptr) {
        write_glb(dots, settings, header, out);
    } else {
        write_glb(dots, settings, header, *jobs, out);
    }
    return {out.text, dots.ticks};
}

struct SettingsCase {
    const char* name;
    void (*set)(GlbSettings&);
};

const SettingsCase settings_cases[] = {
    {"default", [](GlbSettings&) {}},
    {"merged", [](GlbSettings& s) { s.sphere_layout = SphereLayout::merged; }},
    {"instanced", [](GlbSettings& s) { s.sphere_layout = SphereLayout::instanced; }},
    {"clusters_grouped", [](GlbSettings& s) { s.per_cluster = s.group_by_kind = true; }},
    {"clusters_merged", [](GlbSettings& s) {
         s.per_cluster = true;
         s.sphere_layout = SphereLayout::merged;
     }},
    {"cones_only_connected", [](GlbSettings& s) {
         s.spheres = false;
         s.connect_ends = true;
     }},
    {"spheres_only_merged", [](GlbSettings& s) {
         s.cones = false;
         s.sphere_layout = SphereLayout::merged;
     }},
    {"floats", [](GlbSettings& s) { s.quantised = false; }},
    {"coarse_camera", [](GlbSettings& s) {
         s.segments = 3;
         s.sphere_segments = 3;
         s.camera = true;
     }},
};

// Spread over jobs that finish in any order, on threads or not, with the
// pieces kept in a scratch file or read again from the dots, the file is
// the same to the byte, with the same ticks, as written in one thread.
TEST(GlbJobs, SpreadWorkWritesTheSameBytes) {
    const std::vector<MemoryDots::Line> lines = wandering_dots(15000, 7);
    const char* tmp = std::getenv("TMPDIR");
    for (const SettingsCase& c : settings_cases) {
        for (const bool kept : {true, false}) {
            GlbSettings settings;
            settings.root_name = "Thing";
            c.set(settings);
            if (kept) settings.scratch_folder = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
            const Written alone = write_with(nullptr, settings, lines);
            NewestFirstJobs newest_first;
            ThreadJobs threads;
            for (GlbJobs* jobs : {static_cast<GlbJobs*>(&newest_first), static_cast<GlbJobs*>(&threads)}) {
                const Written spread = write_with(jobs, settings, lines);
                EXPECT_TRUE(spread.bytes == alone.bytes)
                    << c.name << (kept ? " kept" : " read again") << " width " << jobs->width() << ": "
                    << spread.bytes.size() << " bytes against " << alone.bytes.size();
                EXPECT_EQ(spread.ticks, alone.ticks) << c.name;
            }
        }
    }
}

// The ring takes every task's result in file order whatever order they
// ran in, and of several failures throws the first in file order, once
// everything before it was taken.
TEST(GlbJobs, RingTakesInFileOrderAndThrowsTheFirstFailure) {
    // Pieces of 1,000 dots: a task holds five.
    std::vector<DotRecord> dots(1000, DotRecord{0, 0, 0, 1, 0});
    std::vector<std::uint8_t> owned(1000, 1);
    struct Case {
        std::vector<std::int64_t> failing;  // piece numbers whose work throws
        std::int64_t pieces;
        std::int64_t taken;  // pieces taken before the throw, or all
    };
    const Case cases[] = {
        {{}, 23, 23},
        {{12}, 23, 10},      // its task starts at piece 10
        {{17, 6}, 23, 5},    // the later task ran first; the earlier failure wins
        {{22}, 23, 20},      // in the last task, started by finish()
        {{0}, 3, 0},
    };
    for (const Case& c : cases) {
        NewestFirstJobs jobs;
        PieceRing::Spare spare;
        std::vector<std::int64_t> taken;
        std::string thrown;
        try {
            PieceRing ring(
                jobs, spare,
                [&c](PieceTask& t) {
                    for (const HeldPiece& h : t.pieces()) {
                        for (const std::int64_t f : c.failing) {
                            if (h.piece.number == f) throw std::runtime_error("piece " + std::to_string(f));
                        }
                        t.text += std::to_string(h.piece.number) + " ";
                    }
                },
                [&taken](PieceTask& t) {
                    for (const HeldPiece& h : t.pieces()) taken.push_back(h.piece.number);
                    EXPECT_EQ(t.text.size() > 0, !t.pieces().empty());
                });
            for (std::int64_t n = 0; n < c.pieces; ++n) {
                Piece p;
                p.number = n;
                p.dots = dots;
                p.owned = owned;
                ring.add(p, PieceParts{}, PieceSlots{});
            }
            ring.finish();
        } catch (const std::runtime_error& e) {
            thrown = e.what();
        }
        std::int64_t first_failing = -1;
        for (const std::int64_t f : c.failing) {
            if (first_failing < 0 || f < first_failing) first_failing = f;
        }
        EXPECT_EQ(thrown, first_failing < 0 ? "" : "piece " + std::to_string(first_failing));
        ASSERT_EQ(static_cast<std::int64_t>(taken.size()), c.taken);
        for (std::size_t i = 0; i < taken.size(); ++i) EXPECT_EQ(taken[i], static_cast<std::int64_t>(i));
    }
}

}  // namespace
}  // namespace vorn::testing
