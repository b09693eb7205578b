// The glTF target on a crew of threads: the pieces' work on helpers, the
// file written by one helper at a time, against the run in one thread.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/options.h"
#include "base/progress_display.h"
#include "driver/survey_and_write.h"
#include "support/run_helpers.h"

namespace vorn {
namespace {

using testing::convert;
using testing::RunResult;

// Clusters that wander, enough of them for many tasks and many blocks of
// the file; every tenth cluster jumps far, for pieces of other frames.
std::string wandering_dots(int dots, int per_cluster) {
    std::string text;
    unsigned state = 12345;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % 1000);
    };
    int x = 0, y = 0, z = 0;
    for (int i = 0; i < dots; ++i) {
        if (i != 0 && i % per_cluster == 0) {
            text += "\n";
            x += (i / per_cluster) % 10 == 0 ? 900000 : 5000;
        }
        x += next() - 500;
        y += next() - 500;
        z += next() - 500;
        text += std::to_string(x / 1000.0) + " " + std::to_string(y / 1000.0) + " " + std::to_string(z / 1000.0) +
                " 0." + std::to_string(100 + next() % 400) + "\n";
    }
    return text;
}

void expect_alike(const RunResult& one, const RunResult& many, const std::string& what) {
    EXPECT_EQ(many.status, one.status) << what;
    EXPECT_EQ(many.messages, one.messages) << what;
    EXPECT_EQ(many.errors, one.errors) << what;
    EXPECT_EQ(many.output_exists, one.output_exists) << what;
    EXPECT_TRUE(many.output == one.output) << what << ": " << many.output.size() << " bytes against "
                                           << one.output.size();
}

// Every byte of the file and every message as the run in one thread gives
// them, over the layouts that walk the pieces differently, and over inputs
// read ahead by the crew (variables of one value) or in file order (a
// variable whose value changes).
TEST(GlbCrew, WritesWhatOneThreadWrites) {
    const std::string plain = wandering_dots(20000, 700);
    const std::string fixed = "R = 0.25\n" + plain + "\n1, 2, 3, R\n2, 3, R, R\n";
    const std::string changing = plain + "\nR = 0.25\n1, 2, 3, R\nR = 0.5\n2, 3, R, R\n";
    struct Case {
        const std::string* dots;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {&plain, {}},          {&plain, {"m", "g"}}, {&plain, {"gi"}},        {&plain, {"gm", "gf"}},
        {&plain, {"co", "c"}}, {&fixed, {"m", "gn", "gc"}}, {&changing, {}}, {&changing, {"m"}},
    };
    for (const Case& c : cases) {
        const std::string& dots = *c.dots;
        const std::vector<std::string>& words = c.words;
        std::vector<std::string> one{"glb", "j", "1"};
        one.insert(one.end(), words.begin(), words.end());
        const RunResult alone = convert(dots, one);
        ASSERT_EQ(alone.status, 0) << alone.messages;
        for (const char* threads : {"2", "5"}) {
            std::vector<std::string> many{"glb", "j", threads};
            many.insert(many.end(), words.begin(), words.end());
            std::string what = "j " + std::string(threads) + (c.dots == &fixed ? " fixed" : c.dots == &changing ? " changing" : "");
            for (const std::string& w : words) what += " " + w;
            expect_alike(alone, convert(dots, many), what);
        }
    }
}

// A write that fails on a helper ends the run as the first failed write
// of the run in one thread does: the same message, located the same way.
TEST(GlbCrew, AFailedWriteEndsTheRunAlike) {
    const std::string dots = wandering_dots(6000, 500);
    const RunResult alone = convert(dots, {"glb", "j", "1", "o", "/dev/full"});
    ASSERT_NE(alone.status, 0);
    ASSERT_NE(alone.messages.find("problem occurred writing"), std::string::npos) << alone.messages;
    for (const char* threads : {"2", "4"}) {
        expect_alike(alone, convert(dots, {"glb", "j", threads, "o", "/dev/full"}), std::string("j ") + threads);
    }
}

// Counts the ticks, and those that came from another thread.
class CountingProgress : public ProgressDisplay {
public:
    std::int64_t expected = -1;
    std::int64_t ticks = 0;
    std::int64_t elsewhere = 0;
    void tick_progress() override { tick_progress_times(1); }
    void tick_progress_times(std::int64_t times) override {
        ticks += times;
        if (std::this_thread::get_id() != owner_) elsewhere += times;
    }
    void show_dot_count(std::int64_t) override {}
    void show_link_count(std::int64_t) override {}
    void expect_totals(std::int64_t, std::int64_t, std::int64_t t) override { expected = t; }

private:
    std::thread::id owner_ = std::this_thread::get_id();
};

// The screen is driven from the thread that runs the conversion, and it
// counts as many ticks as the survey announced, whether the input is read
// ahead by the survey's crew (a file of many chunks) or by the owner.
TEST(GlbCrew, TicksStayOnTheOwnerAndAddUpToWhatWasAnnounced) {
    testing::TempDir dir;
    const std::string path = dir.file("in.vrn");
    testing::write_file(path, wandering_dots(20000, 700));
    const std::vector<std::vector<std::string>> option_sets = {
        {"j", "1"}, {"j", "4"}, {"j", "4", "m", "g"}, {"j", "3", "gi"}, {"j", "2", "co"},
    };
    for (const std::vector<std::string>& words : option_sets) {
        for (const bool from_file : {true, false}) {
            std::vector<std::string> all{"i", path, "o", dir.file("out.glb"), "glb"};
            all.insert(all.end(), words.begin(), words.end());
            const Options options = parse_options(all);
            RunContext ctx(options);
            std::string output;
            testing::attach_memory(ctx, from_file ? "" : wandering_dots(20000, 700), output);
            if (from_file) {
                ASSERT_TRUE(ctx.input.file.open(path));
            }
            CountingProgress progress;
            ctx.scene.progress = &progress;
            survey_and_write(ctx);
            std::string what = from_file ? "file" : "memory";
            for (const std::string& w : words) what += " " + w;
            EXPECT_GT(progress.expected, 0) << what;
            EXPECT_EQ(progress.ticks, progress.expected) << what;
            EXPECT_EQ(progress.elsewhere, 0) << what;
        }
    }
}

}  // namespace
}  // namespace vorn
