// A layout walk goes on from the state taken where it starts, on another
// source of the same input, on another thread, into a sink of its own, and
// writes what the writer pass writes there.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "app/options.h"
#include "base/run_failure.h"
#include "driver/survey_pass.h"
#include "layouts/write_pass.h"
#include "scene/direct_sink.h"
#include "support/run_helpers.h"

namespace vorn {
namespace {

// The variables are read after the first dot and never assigned there: a
// walk that did not take them along reads every radius as 0 and fails.
const std::string dots =
    "R = 0.5\n; a note\n0 0 0 1\n1, 0, 0, R\n2, 1, 0, R\n\n5, 5, 5, R * 2\n6 5 5 1\n7, 6, 5, R\n\n9 9 9 1\n10, 9, 9, R\n";

TEST(WalkState, AWalkGoesOnFromItsStateOnAnotherSourceThreadAndSink) {
    const std::vector<std::vector<std::string>> layouts = {
        {}, {"b"}, {"so"}, {"co", "c"}, {"g", "b"}, {"m"}, {"m", "g"}, {"p", "b"}, {"p", "m", "g"}, {"v", "n", "Thing"},
    };
    for (const std::vector<std::string>& words : layouts) {
        SCOPED_TRACE(::testing::PrintToString(words));
        const Options options = parse_options(words);
        RunContext ctx(options);
        std::string whole;
        testing::attach_memory(ctx, dots, whole);
        ctx.survey = count_input(ctx);
        ctx.scene.names = ctx.survey.common;
        const PassContext context{options, ctx.survey};
        // The state where the writer pass starts, taken from one source as
        // the survey leaves it.
        FileLines first;
        first.file.open_memory(dots);
        first.variables = ctx.input.variables;
        first.decimal_places = ctx.input.decimal_places;
        const WalkState start = begin_walk(first);

        DirectSink sink(ctx.scene);
        write_pass(context, ctx.input, sink);
        ctx.scene.file.flush();

        std::string resumed;
        std::string failure;
        std::thread other([&] {
            FileLines source;
            source.file.open_memory(dots);
            source.decimal_places = ctx.input.decimal_places;
            SceneWriter scene(options);
            scene.file.attach_string(resumed);
            scene.names = ctx.survey.common;
            DirectSink own(scene);
            try {
                walk_layout(context, source, own, start);
                scene.file.flush();
            } catch (const RunFailure& f) {
                failure = f.text;
            }
        });
        other.join();
        EXPECT_EQ(failure, "");
        const std::optional<std::string> layout = testing::text_after_data_marker(whole);
        ASSERT_TRUE(layout);
        EXPECT_EQ(resumed, *layout);
    }
}

}  // namespace
}  // namespace vorn
