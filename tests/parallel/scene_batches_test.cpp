// The layout's text and its spheres and links written in batches by the
// crew: the output gets exactly the bytes the writing in file order gives,
// up to the first failure in file order, and the screen the same ticks
// and counts.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "chunk_fixture.h"
#include "parallel/scene_batches.h"
#include "parallel/work_crew.h"
#include "scene/direct_sink.h"
#include "scene/emit.h"

namespace vorn {
namespace {

using testing::Conversion;
using testing::RecordingDisplay;

// A layout of its own: a chain of spheres and links with lines of its own
// between them, and where asked a link that fails or a failure of its own.
struct Script {
    const char* name;
    int dots = 40;
    int degenerate_link = -1;  // joins two dots with the same centre
    int huge_link = -1;        // joins dots too far apart to write
    int layout_failure = -1;   // the layout's own number fails before this dot
    int own_numbers = 0;  // about this many numbers of the layout's own after each sphere
};

DotRecord dot_of(const Script& s, int i) {
    DotRecord d{static_cast<double>(i), static_cast<double>(i % 3), 0.0, i % 2 == 0 ? 1.0 : 0.5,
                static_cast<std::uint64_t>(10 * i)};
    if (s.degenerate_link >= 0 && i == s.degenerate_link + 1) {
        d.x = i - 1;
        d.y = (i - 1) % 3;
    }
    if (s.huge_link >= 0 && i == s.huge_link) d.x = -1.7e308;
    if (s.huge_link >= 0 && i == s.huge_link + 1) d.x = 1.7e308;
    return d;
}

void run_script(SceneSink& sink, const Script& s) {
    Place place;
    place.depth = 1;
    emit_line(sink.text(), "union {");
    for (int i = 0; i < s.dots; ++i) {
        if (i == s.layout_failure) {
            emit(sink.text(), "   // bound ");
            emit_fixed(sink.text(), std::numeric_limits<double>::infinity());
        }
        sink.dot(dot_of(s, i), place);
        sink.tick();
        if (i % 3 == 0) emit_line(sink.text(), "   // after sphere ", std::to_string(i));
        if (s.own_numbers > 0) {
            // Numbers, as bounds are: the writer's buffer is handed on
            // short of full, at every size of the text collected so far.
            emit(sink.text(), "   //");
            for (int n = 0; n < s.own_numbers + i * 7919 % 4096; ++n) emit(sink.text(), " ", fixed(i + n * 0.001));
            emit_line(sink.text(), "");
        }
        if (i + 1 < s.dots) sink.link(dot_of(s, i), dot_of(s, i + 1), place);
    }
    emit_line(sink.text(), "}");
}

struct Batching {
    std::size_t steps_per_batch;
    std::size_t batches;
    int threads;
    std::size_t buffer_bytes = SceneBatches::writer_buffer;
};

// batching nothing: written in file order; else as the chunked writer
// pass does, the failure handed on as it hands it on.
Conversion write_script(const Options& options, const Script& s, bool screen, std::optional<Batching> batching) {
    Conversion c;
    RecordingDisplay display;
    {
        SceneWriter scene(options);
        scene.file.attach_string(c.output);
        if (screen) scene.progress = &display;
        try {
            if (!batching) {
                DirectSink sink(scene);
                run_script(sink, s);
            } else {
                WorkCrew crew(batching->threads);
                SceneBatches batches(scene, crew, batching->batches, batching->steps_per_batch, batching->buffer_bytes);
                batches.start();
                try {
                    run_script(batches, s);
                } catch (...) {
                    if (batches.active()) batches.fail(std::current_exception());
                    throw;
                }
                batches.finish();
            }
            scene.file.close();
        } catch (const RunFailure& failure) {
            c.failed = true;
            c.failure = failure;
            scene.file.close_after_failure();
        }
        c.dots_written = scene.dots_written;
        c.links_written = scene.links_written;
    }
    c.screen = display.calls;
    return c;
}

const Script scripts[] = {
    {"no_failure"},
    {"degenerate_first_link", 40, 0},
    {"degenerate_link_in_the_middle", 40, 17},
    {"degenerate_last_link", 40, 38},
    {"huge_link", 40, -1, 23},
    {"layout_fails_at_once", 40, -1, -1, 0},
    {"layout_fails_late", 40, -1, -1, 31},
    // The failure that comes first in the file wins, whichever is found
    // first.
    {"degenerate_link_then_layout_failure", 40, 6, -1, 33},
    {"layout_failure_then_degenerate_link", 40, 30, -1, 9},
    {"two_failing_links", 40, 12, 25},
};

// The last ones' writers hold less than a batch's text: the rest of it
// goes aside first, in front of what they hold (the first of them as
// little as any writer may).
const Batching batchings[] = {{1, 2, 1},  {2, 2, 3},    {3, 3, 3},         {7, 2, 2},
                              {64, 2, 3}, {4096, 4, 3}, {64, 3, 3, 1},     {4096, 2, 2, 300}};

TEST(SceneBatches, WriteWhatTheWritersInFileOrderWrite) {
    for (const std::vector<std::string>& words : {std::vector<std::string>{}, {"v"}, {"p", "sc"}, {"cv"}}) {
        const Options options = parse_options(words);
        for (const Script& s : scripts) {
            for (const bool screen : {true, false}) {
                const Conversion want = write_script(options, s, screen, std::nullopt);
                // The script fails where it is meant to.
                ASSERT_EQ(want.failed, s.degenerate_link >= 0 || s.huge_link >= 0 || s.layout_failure >= 0)
                    << s.name << want.failure.text;
                for (const Batching& b : batchings) {
                    SCOPED_TRACE(::testing::PrintToString(words) + " " + s.name + (screen ? " screen" : "") +
                                 ", steps " + std::to_string(b.steps_per_batch) + ", batches " +
                                 std::to_string(b.batches) + ", threads " + std::to_string(b.threads));
                    testing::expect_same_conversion(write_script(options, s, screen, b), want);
                }
            }
        }
    }
}

// A layout that writes much text of its own between primitives hands it
// over as it grows, while the batches also close on their count of steps.
TEST(SceneBatches, LayoutTextHandedOverAsItGrows) {
    const Options options = parse_options({});
    for (const Script& s : {Script{"much_own_text", 120, -1, -1, -1, 36000},
                            Script{"much_own_text_then_degenerate_link", 120, 97, -1, -1, 36000}}) {
        const Conversion want = write_script(options, s, true, std::nullopt);
        for (const Batching& b : {Batching{8, 4, 2}, Batching{10, 6, 4}}) {
            SCOPED_TRACE(std::string(s.name) + ", steps " + std::to_string(b.steps_per_batch));
            testing::expect_same_conversion(write_script(options, s, true, b), want);
        }
    }
}

}  // namespace
}  // namespace vorn
