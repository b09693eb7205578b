#pragma once

// The chunked passes beside the passes in file order: a dots file on disk
// (chunks are read through its descriptor), the screen's calls, and
// comparisons down to the bits of every number.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/options.h"
#include "app/warning_report.h"
#include "base/progress_display.h"
#include "base/run_failure.h"
#include "driver/parallel_pass.h"
#include "driver/survey_and_write.h"
#include "input/input_file.h"
#include "layouts/run_context.h"
#include "support/byte_compare.h"
#include "support/run_helpers.h"

namespace vorn::testing {

// `dots` as a file, open as a run opens its input.
struct DotsFile {
    explicit DotsFile(const std::string& dots) : path(dir.file("in.vrn")) {
        write_file(path, dots);
        if (!file.open(path)) throw std::runtime_error("cannot open " + path);
    }
    TempDir dir;
    std::string path;
    InputFile file;
};

inline bool same_bits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// Line breaks made visible, for traces.
inline std::string shown(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += c;
        }
    }
    return out;
}

// Every call the writers make on the screen, in order: 't' a tick, 'd' and
// 'l' the counts of dots and links shown.
class RecordingDisplay final : public ProgressDisplay {
public:
    struct Call {
        char kind;
        std::int64_t count;
        bool operator==(const Call&) const = default;
    };
    void tick_progress() override { calls.push_back({'t', 0}); }
    void show_dot_count(std::int64_t n) override { calls.push_back({'d', n}); }
    void show_link_count(std::int64_t n) override { calls.push_back({'l', n}); }
    void show_survey(std::uint64_t read, std::uint64_t size) override { shares.push_back({read, size}); }
    void expect_totals(std::int64_t dots, std::int64_t links, std::int64_t ticks) override {
        totals = {dots, links, ticks};
        ++totals_told;
    }
    std::vector<Call> calls;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> shares;
    std::array<std::int64_t, 3> totals{};
    int totals_told = 0;
};

inline void PrintTo(const RecordingDisplay::Call& call, std::ostream* os) { *os << call.kind << call.count; }

inline void expect_same_failure(const RunFailure& got, const RunFailure& want) {
    EXPECT_EQ(got.text, want.text);
    EXPECT_EQ(got.fault, want.fault);
    EXPECT_EQ(got.input_offset, want.input_offset);
    EXPECT_EQ(got.other_offset, want.other_offset);
    EXPECT_EQ(got.error_number, want.error_number);
}

// One conversion in-process: what a direct output receives (all of it, up
// to a failure), the failure, the screen's calls and the counts.
struct Conversion {
    bool declined = false;  // the chunked passes left the input to the passes in order
    bool in_pieces = false;  // the crew walked the layout
    bool failed = false;
    RunFailure failure;
    std::string output;
    std::vector<RecordingDisplay::Call> screen;
    std::int64_t dots_written = 0;
    std::int64_t links_written = 0;
    // The warning lines the run shows, as standard error would show them.
    std::string warnings;
    // What the screen was told of the survey's share and the writer pass.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> shares;
    std::array<std::int64_t, 3> totals{};
    int totals_told = 0;
};

// threads 0: the passes in file order; else as a run with this crew and
// chunk size goes: the chunked passes, or the passes in order after them
// when they decline.
inline Conversion convert_with(const std::string& dots, const std::vector<std::string>& words, int threads,
                               std::uint64_t chunk_bytes) {
    std::vector<std::string> all{"i", "in.vrn", "o", "out.inc", "qt"};
    all.insert(all.end(), words.begin(), words.end());
    const Options options = parse_options(all);
    DotsFile input(dots);
    Conversion c;
    RecordingDisplay screen;
    {
        RunContext ctx(options);
        ctx.input.file.open(input.path);
        ctx.scene.file.attach_string(c.output);
        ctx.scene.progress = &screen;
        try {
            const ThreadPlan plan = threads == 0 ? ThreadPlan{} : ThreadPlan{threads, chunk_bytes};
            PassesRun run;
            try {
                survey_and_write(ctx, plan, run);
            } catch (...) {
                c.declined = !run.surveyed_in_chunks;
                c.in_pieces = run.walked_in_pieces;
                throw;
            }
            c.declined = !run.surveyed_in_chunks;
            c.in_pieces = run.walked_in_pieces;
            ctx.scene.file.close();
        } catch (const RunFailure& failure) {
            c.failed = true;
            c.failure = failure;
            ctx.scene.file.close_after_failure();
        }
        c.dots_written = ctx.scene.dots_written;
        c.links_written = ctx.scene.links_written;
        c.warnings = input_warning_lines(ctx.warnings, "in.vrn", most_warning_lines);
    }
    c.screen = screen.calls;
    c.shares = screen.shares;
    c.totals = screen.totals;
    c.totals_told = screen.totals_told;
    return c;
}

// The screen of a run over chunks gets a batch's calls at once: all its
// ticks, then its last count of each kind. It must get as many ticks as
// the run in file order, the same last counts, and no count that run did
// not show, nor one out of its order.
inline void expect_same_screen(const std::vector<RecordingDisplay::Call>& got,
                               const std::vector<RecordingDisplay::Call>& want) {
    const auto ticks = [](const std::vector<RecordingDisplay::Call>& calls) {
        return std::count_if(calls.begin(), calls.end(), [](const RecordingDisplay::Call& c) { return c.kind == 't'; });
    };
    EXPECT_EQ(ticks(got), ticks(want));
    for (const char kind : {'d', 'l'}) {
        std::vector<std::int64_t> shown;
        std::vector<std::int64_t> wanted;
        for (const RecordingDisplay::Call& c : got) {
            if (c.kind == kind) shown.push_back(c.count);
        }
        for (const RecordingDisplay::Call& c : want) {
            if (c.kind == kind) wanted.push_back(c.count);
        }
        EXPECT_EQ(shown.empty(), wanted.empty()) << kind;
        if (shown.empty() || wanted.empty()) continue;
        EXPECT_EQ(shown.back(), wanted.back()) << kind;
        std::size_t at = 0;
        for (const std::int64_t count : shown) {
            while (at < wanted.size() && wanted[at] != count) ++at;
            EXPECT_LT(at, wanted.size()) << kind << count << " was not shown in file order, or not in this order";
            if (at < wanted.size()) ++at;
        }
    }
}

inline void expect_same_conversion(const Conversion& got, const Conversion& want) {
    ASSERT_EQ(got.failed, want.failed) << (got.failed ? got.failure.text : want.failure.text);
    if (want.failed) expect_same_failure(got.failure, want.failure);
    EXPECT_TRUE(same_bytes(got.output, want.output));
    expect_same_screen(got.screen, want.screen);
    EXPECT_EQ(got.dots_written, want.dots_written);
    EXPECT_EQ(got.links_written, want.links_written);
    EXPECT_EQ(got.warnings, want.warnings);
    EXPECT_EQ(got.totals, want.totals);
    EXPECT_EQ(got.totals_told, want.totals_told);
    // The survey's share only grows and never passes the file.
    for (std::size_t i = 0; i < got.shares.size(); ++i) {
        EXPECT_LE(got.shares[i].first, got.shares[i].second);
        if (i > 0) {
            EXPECT_GE(got.shares[i].first, got.shares[i - 1].first);
        }
    }
}

// What the survey told the screen the writer pass writes is what it wrote.
inline void expect_totals_kept(const Conversion& c, bool glb) {
    if (c.failed) return;
    ASSERT_EQ(c.totals_told, 1);
    if (glb) {
        const auto ticks = std::count_if(c.screen.begin(), c.screen.end(),
                                         [](const RecordingDisplay::Call& call) { return call.kind == 't'; });
        EXPECT_EQ(c.totals[2], ticks);
        return;
    }
    EXPECT_EQ(c.totals[0], c.dots_written);
    EXPECT_EQ(c.totals[1], c.links_written);
    EXPECT_EQ(c.totals[2], 0);
}

}  // namespace vorn::testing
