// The layout's primitives written as they come: each counted and shown on
// the screen once it is written, and nothing of a link that fails.

#include <gtest/gtest.h>

#include "base/run_failure.h"
#include "scene/direct_sink.h"
#include "scene_fixture.h"

namespace vorn {
namespace {

using DirectSinkText = SceneText;

TEST_F(DirectSinkText, CountsAndShowsEachPrimitiveOnceWritten) {
    CountingDisplay screen;
    ctx.scene.progress = &screen;
    DirectSink sink(ctx.scene);
    const DotRecord a{0, 0, 0, 1};
    const DotRecord b{4, 0, 0, 0.5};
    sink.dot(a, place);
    sink.link(a, b, place);
    sink.dot(b, place);
    EXPECT_EQ(flushed(), "sphere { < 0, 0, 0 >, 1 }\ncone  { < 0.125, 0, 0 >, 0.992157, < 4.0625, 0, 0 >, 0.496078 }\n"
                         "sphere { < 4, 0, 0 >, 0.5 }\n");
    EXPECT_EQ(screen.ticks, 3);
    EXPECT_EQ(screen.last_dots, 2);
    EXPECT_EQ(screen.last_links, 1);
    sink.tick();
    EXPECT_EQ(screen.ticks, 4);

    // A Vivid sphere takes two ticks.
    opts.target = Target::vivid;
    DirectSink(ctx.scene).dot(a, place);
    EXPECT_EQ(screen.ticks, 6);
    EXPECT_EQ(screen.last_dots, 3);
    opts.target = Target::povray;

    // A link whose ends share a centre is neither written nor counted.
    EXPECT_THROW(sink.link(a, a, place), RunFailure);
    EXPECT_EQ(ctx.scene.links_written, 1);
    EXPECT_EQ(screen.ticks, 6);

    // Without a screen (qt) the counts go on.
    ctx.scene.progress = nullptr;
    sink.dot(a, place);
    sink.link(a, b, place);
    EXPECT_EQ(screen.ticks, 6);
    EXPECT_EQ(ctx.scene.dots_written, 4);
    EXPECT_EQ(ctx.scene.links_written, 2);
    EXPECT_EQ(&sink.text(), &ctx.scene);
}

}  // namespace
}  // namespace vorn
