/*
 * Passes each sphere and link straight to its writer in the order the calls arrive, then raises
 * the scene's counter, whether or not a progress display exists.
 */
#include "scene/direct_sink.h"

#include "base/dialect.h"
#include "scene/dot_writer.h"
#include "scene/link_writer.h"

namespace vorn {

DirectSink::DirectSink(SceneWriter& scene)
    : scene_(scene), sphere_ticks_(dialect_of(scene.options.target).sphere_ticks) {}

void DirectSink::dot(const DotRecord& dot, const Place& place) {
    write_dot(scene_, dot, place);
    scene_.dots_written += 1;
    if (ProgressDisplay* const screen = scene_.progress) {
        // With sphere_ticks_ at 3, one sphere advances the progress by three ticks, where a link
        // advances it by one.
        for (int tick = 0; tick < sphere_ticks_; ++tick) screen->tick_progress();
        screen->show_dot_count(scene_.dots_written);
    }
}

void DirectSink::link(const DotRecord& first, const DotRecord& second, const Place& place) {
    write_link(scene_, first, second, place);
    scene_.links_written += 1;
    if (ProgressDisplay* const screen = scene_.progress) {
        screen->tick_progress();
        screen->show_link_count(scene_.links_written);
    }
}

}  // namespace vorn
