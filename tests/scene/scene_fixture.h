#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/dot_record.h"
#include "layouts/run_context.h"
#include "scene/dot_writer.h"
#include "scene/link_writer.h"
#include "support/run_helpers.h"

namespace vorn {

// Counts what the writers show on the screen.
class CountingDisplay : public ProgressDisplay {
public:
    void tick_progress() override { ++ticks; }
    void show_dot_count(std::int64_t n) override { last_dots = n; }
    void show_link_count(std::int64_t n) override { last_links = n; }
    int ticks = 0;
    std::int64_t last_dots = -1;
    std::int64_t last_links = -1;
};

// A context writing into `out`, six places, no common-value names; the
// primitives are placed as `place` says, at the depth each call gives.
class SceneText : public ::testing::Test {
protected:
    void SetUp() override { testing::attach_memory(ctx, "", out); }

    std::string flushed() {
        ctx.scene.file.flush();
        std::string text = out;
        out.clear();
        return text;
    }
    std::string dot(const DotRecord& d, int depth = 0) {
        write_dot(ctx.scene, d, place.at(depth));
        return flushed();
    }
    std::string link(const DotRecord& a, const DotRecord& b, int depth = 0) {
        write_link(ctx.scene, a, b, place.at(depth));
        return flushed();
    }

    Place place;
    std::string out;  // outlives ctx, which hands its last bytes over on the way out
    Options opts;
    RunContext ctx{opts};
};

}  // namespace vorn
