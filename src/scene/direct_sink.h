#pragma once

#include "scene/scene_sink.h"
#include "scene/scene_writer.h"

namespace vorn {

// The layout's scene written as it comes, into one scene writer: every
// sphere and link at once, counted and shown on the writer's screen.
class DirectSink final : public SceneSink {
public:
    explicit DirectSink(SceneWriter& scene);

    SceneWriter& text() override { return scene_; }
    void dot(const DotRecord& dot, const Place& place) override;
    void link(const DotRecord& first, const DotRecord& second, const Place& place) override;
    void tick() override { scene_.tick_progress(); }

private:
    SceneWriter& scene_;
    int sphere_ticks_;
};

}  // namespace vorn
