#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/progress_display.h"
#include "parallel/work_crew.h"
#include "scene/scene_sink.h"
#include "scene/scene_writer.h"

namespace vorn {

// The writer pass's spheres and links, written by the crew. While it
// lasts, the layout's text collects in batches: the lines it writes
// itself, and the spheres and links it hands over, with the screen's
// ticks and counts among them. The crew writes each batch's spheres and
// links into the text and sends the finished batches to the file in order,
// one sender at a time; the owner then plays each sent batch's ticks and
// its last counts to the screen, which so shows what the file holds, as in
// the run in file order. A batch that failed is sent up to the failure,
// and the failure goes on from there: what came after it in the file was
// never written.
class SceneBatches final : public SceneSink {
public:
    // Each batch's writer formats into a buffer of this size, emptied into
    // the batch's finished text as it fills; that text has room made for
    // this much, as a rule the whole batch.
    static constexpr std::size_t writer_buffer = std::size_t{16} << 10;
    static constexpr std::size_t finished_room = std::size_t{1} << 20;
    // The layout's own text is collected through a buffer of this size.
    static constexpr std::size_t layout_text_buffer = std::size_t{64} << 10;

    // Makes all that the batches hold, and so throws only before anything
    // is taken over. A buffer smaller than the writers' largest reserve is
    // taken as that. A batch is handed over at `steps_per_batch` spheres
    // and links, or once the layout's own text in it passes `text_bytes`.
    SceneBatches(SceneWriter& scene, WorkCrew& crew, std::size_t batches, std::size_t steps_per_batch,
                 std::size_t buffer_bytes = writer_buffer, std::size_t text_bytes = std::size_t{1} << 20);
    // Collects what the layout writes from now until finish or
    // destruction.
    void start();
    ~SceneBatches() override;
    SceneBatches(const SceneBatches&) = delete;
    SceneBatches& operator=(const SceneBatches&) = delete;

    // The layout is done: every batch goes to the file, and the scene
    // writer is its own again. Throws the first failure in file order.
    void finish();
    // Still collecting: neither finished nor stopped by a failure.
    bool active() const { return active_; }
    // The layout stopped with `failure`: what it wrote before goes to the
    // file, then the first failure in file order is thrown, the batches'
    // or this one.
    [[noreturn]] void fail(std::exception_ptr failure);

    // The layout's own lines go into the batch it fills.
    SceneWriter& text() override { return layout_text_; }
    void dot(const DotRecord& dot, const Place& place) override;
    void link(const DotRecord& first, const DotRecord& second, const Place& place) override;
    void tick() override { ++screen_calls().ticks; }

private:
    enum class StepKind : std::uint8_t { dot, link };
    // What the screen was told between two steps: a batch's calls are
    // played as one (see Shown), so their order there does not count. A
    // count shown is the count written so far, which the sending counts
    // again.
    struct ScreenCalls {
        std::uint32_t ticks = 0;
        bool dots = false;
        bool links = false;
    };
    // A sphere or link names its dots in the batch's records; a dot
    // recorded twice in a row (a link's end, then its sphere) is kept once.
    struct Step {
        std::uint32_t text_end;  // the layout's text before this step
        std::uint32_t first;
        std::uint32_t second;
        Place place;
        StepKind kind;
        ScreenCalls after;  // until the next step
    };
    struct Batch {
        std::string text;  // the layout's own lines
        std::vector<Step> steps;
        std::vector<DotRecord> records;
        ScreenCalls before;  // before its first step
        std::string out;  // the finished text
        std::unique_ptr<SceneWriter> writer;  // the crew's, for this batch's primitives
        bool pending = false;
        std::exception_ptr failure;
        std::size_t failed_step = 0;
    };

    Batch& filling() { return batches_[filling_slot_]; }
    void next_filling() {
        ++filling_;
        if (++filling_slot_ == batches_.size()) filling_slot_ = 0;
    }
    std::uint32_t add_record(Batch& batch, const DotRecord& dot);
    // The batch to fill with the next step: the one filling, or once that
    // holds its steps or its text, the next.
    Batch& batch_for_step();
    void add_step(StepKind kind, std::uint32_t first, std::uint32_t second, const Place& place);
    ScreenCalls& screen_calls() {
        Batch& batch = filling();
        return batch.steps.empty() ? batch.before : batch.steps.back().after;
    }
    // A sent batch's screen calls, played as one: all its ticks, then the
    // last count of each kind it showed. The screen, repainted a few times
    // a second, shows the same; the owner, which plays them, is spared a
    // call or three for every dot.
    struct Shown {
        std::int64_t ticks = 0;
        bool dots = false;
        bool links = false;
        std::int64_t dot_count = 0;
        std::int64_t link_count = 0;
    };
    void gather(const ScreenCalls& calls, Shown& shown) const;
    void play(const Shown& shown);
    void hand_over();
    void format(Batch& batch);
    void submit(Batch& batch);
    void send_in_order();
    void play_next();
    [[noreturn]] void stop_with_failure();
    // Once no send runs: the counts of what the file holds.
    void give_back_after_failure();

    SceneWriter& scene_;
    WorkCrew& crew_;
    std::thread::id owner_;
    ProgressDisplay* screen_;
    int sphere_ticks_;
    std::size_t steps_per_batch_;
    std::vector<Batch> batches_;
    // The layout's own text, collected in the batch being filled.
    SceneWriter layout_text_;
    std::uint64_t filling_ = 0;  // the batch the layout fills
    std::size_t filling_slot_ = 0;  // filling_ % batches_.size(), without a division on every record
    std::uint64_t played_ = 0;   // batches whose screen calls were played
    // Under the crew's lock: batches handed over, tasks still running
    // (formatting or sending), batches sent.
    std::uint64_t handed_ = 0;
    std::size_t pending_ = 0;
    std::uint64_t sent_ = 0;
    bool sender_busy_ = false;
    // No more is sent: a batch failed, a send failed, or the run ends.
    bool stopped_ = false;
    std::exception_ptr send_failure_;
    bool active_ = false;
    std::size_t text_bytes_;
    // Counted as the batches are sent: what the file holds so far.
    std::int64_t dots_sent_;
    std::int64_t links_sent_;
};

}  // namespace vorn
