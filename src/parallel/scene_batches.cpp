#include "parallel/scene_batches.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <utility>

#include "base/dialect.h"
#include "scene/dot_writer.h"
#include "scene/emit.h"
#include "scene/link_writer.h"

namespace vorn {

SceneBatches::SceneBatches(SceneWriter& scene, WorkCrew& crew, std::size_t batches, std::size_t steps_per_batch,
                           std::size_t buffer_bytes, std::size_t text_bytes)
    : scene_(scene), crew_(crew), owner_(std::this_thread::get_id()), screen_(scene.progress),
      sphere_ticks_(dialect_of(scene.options.target).sphere_ticks),
      steps_per_batch_(steps_per_batch),
      batches_(batches < 2 ? 2 : batches), layout_text_(scene.options, layout_text_buffer), text_bytes_(text_bytes),
      dots_sent_(scene.dots_written), links_sent_(scene.links_written) {
    for (Batch& batch : batches_) {
        batch.writer = std::make_unique<SceneWriter>(scene.options, std::max(buffer_bytes, largest_reserve));
        batch.writer->file.attach_string(batch.out);
        batch.out.reserve(finished_room);
        batch.steps.reserve(steps_per_batch_ + 8);
        batch.records.reserve(steps_per_batch_ + 8);
    }
}

void SceneBatches::start() {
    // The header is written by now: the common-value names are known.
    for (Batch& batch : batches_) batch.writer->names = scene_.names;
    layout_text_.names = scene_.names;
    dots_sent_ = scene_.dots_written;
    links_sent_ = scene_.links_written;
    layout_text_.file.attach_string(filling().text);
    active_ = true;
}

SceneBatches::~SceneBatches() {
    // The tasks still running write into the batches and the file, and
    // send what they can until they see the stop.
    crew_.with_lock([&] { stopped_ = true; });
    crew_.settle([&] { return pending_ == 0; });
}

std::uint32_t SceneBatches::add_record(Batch& batch, const DotRecord& dot) {
    if (!batch.records.empty() && std::memcmp(&batch.records.back(), &dot, sizeof dot) == 0) {
        return static_cast<std::uint32_t>(batch.records.size() - 1);
    }
    batch.records.push_back(dot);
    return static_cast<std::uint32_t>(batch.records.size() - 1);
}

SceneBatches::Batch& SceneBatches::batch_for_step() {
    // The layout's text, between two steps as a rule a few lines, is looked
    // at here: a batch is handed over at a step once its text has grown.
    const Batch& batch = filling();
    if (batch.steps.size() >= steps_per_batch_ || batch.text.size() + layout_text_.file.buffered() >= text_bytes_) {
        hand_over();
    }
    return filling();
}

void SceneBatches::add_step(StepKind kind, std::uint32_t first, std::uint32_t second, const Place& place) {
    Batch& batch = filling();
    const auto text_end = static_cast<std::uint32_t>(batch.text.size() + layout_text_.file.buffered());
    batch.steps.push_back(Step{text_end, first, second, place, kind, {}});
}

// The screen is told of a sphere or link as the writers straight into the
// file tell it: the ticks, then the count.
void SceneBatches::dot(const DotRecord& dot, const Place& place) {
    const std::uint32_t at = add_record(batch_for_step(), dot);
    add_step(StepKind::dot, at, at, place);
    if (screen_ == nullptr) return;
    ScreenCalls& calls = screen_calls();
    calls.ticks += static_cast<std::uint32_t>(sphere_ticks_);
    calls.dots = true;
}

void SceneBatches::link(const DotRecord& first, const DotRecord& second, const Place& place) {
    Batch& batch = batch_for_step();
    const std::uint32_t from = add_record(batch, first);
    const std::uint32_t to = add_record(batch, second);
    add_step(StepKind::link, from, to, place);
    if (screen_ == nullptr) return;
    ScreenCalls& calls = screen_calls();
    ++calls.ticks;
    calls.links = true;
}

void SceneBatches::gather(const ScreenCalls& calls, Shown& shown) const {
    shown.ticks += calls.ticks;
    if (calls.dots) {
        shown.dots = true;
        shown.dot_count = dots_sent_;
    }
    if (calls.links) {
        shown.links = true;
        shown.link_count = links_sent_;
    }
}

void SceneBatches::play(const Shown& shown) {
    if (screen_ == nullptr) return;
    if (shown.ticks > 0) screen_->tick_progress_times(shown.ticks);
    if (shown.dots) screen_->show_dot_count(shown.dot_count);
    if (shown.links) screen_->show_link_count(shown.link_count);
}

void SceneBatches::format(Batch& batch) {
    SceneWriter& writer = *batch.writer;
    std::exception_ptr failure;
    std::size_t failed_step = 0;
    batch.out.clear();
    std::size_t from = 0;
    const std::string_view text(batch.text);
    std::size_t i = 0;
    try {
        for (; i < batch.steps.size(); ++i) {
            const Step& step = batch.steps[i];
            writer.file.write(text.substr(from, step.text_end - from));
            from = step.text_end;
            if (step.kind == StepKind::dot) {
                write_dot(writer, batch.records[step.first], step.place);
            } else {
                write_link(writer, batch.records[step.first], batch.records[step.second], step.place);
            }
        }
        writer.file.write(text.substr(from));
    } catch (...) {
        failure = std::current_exception();
        failed_step = i;
    }
    // What came before a failure stands, up to the byte it stopped at.
    try {
        writer.file.flush();
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    crew_.finished([&] {
        batch.failure = std::move(failure);
        batch.failed_step = failed_step;
        batch.pending = false;
    });
    if (std::this_thread::get_id() == owner_ && crew_.helpers() > 0) {
        // The owner, helping while it waits, must not be the one stuck in a
        // write to a slow output: the screen waits for it.
        crew_.with_lock([&] { ++pending_; });
        crew_.submit(
            [this] {
                send_in_order();
                crew_.finished([&] { --pending_; });
            },
            true);
    } else {
        send_in_order();
    }
    // The last touch of this object: once the count is down, the owner may
    // be gone.
    crew_.finished([&] { --pending_; });
}

// Whoever finds the next batch finished sends it, and the ones after it
// that are finished too; one at a time, in order.
void SceneBatches::send_in_order() {
    for (;;) {
        Batch* batch = nullptr;
        crew_.with_lock([&] {
            if (sender_busy_ || stopped_ || sent_ == handed_) return;
            Batch& next = batches_[sent_ % batches_.size()];
            if (next.pending) return;
            sender_busy_ = true;
            batch = &next;
        });
        if (batch == nullptr) return;
        std::exception_ptr failed;
        try {
            scene_.file.write_long(batch->out);
        } catch (...) {
            failed = std::current_exception();
        }
        crew_.finished([&] {
            sender_busy_ = false;
            if (failed) {
                send_failure_ = std::move(failed);
                stopped_ = true;
                return;
            }
            ++sent_;
            if (batch->failure) stopped_ = true;
        });
    }
}

// The batch just closed goes to the crew; filling_ already counts it.
void SceneBatches::submit(Batch& batch) {
    crew_.with_lock([&] {
        batch.pending = true;
        ++pending_;
        handed_ = filling_;
    });
    crew_.submit([this, &batch] { format(batch); });
}

void SceneBatches::hand_over() {
    // The next batch's room is free once the batch that held it is sent
    // and its screen calls played.
    while (played_ + batches_.size() <= filling_ + 1) play_next();
    Batch& done = filling();
    // The layout's text so far goes to `done` first: a shortage of memory
    // there leaves it the batch being filled.
    layout_text_.file.flush();
    next_filling();
    Batch& next = filling();
    next.text.clear();
    next.steps.clear();
    next.records.clear();
    next.before = ScreenCalls{};
    layout_text_.file.attach_string(next.text);
    submit(done);
    // The screen follows what has been sent.
    for (;;) {
        const bool ready = crew_.with_lock([&] { return played_ < sent_; });
        if (!ready) break;
        play_next();
    }
}

void SceneBatches::play_next() {
    Batch& batch = batches_[played_ % batches_.size()];
    crew_.wait_until([&] { return played_ < sent_ || (stopped_ && !sender_busy_); });
    const bool sent = crew_.with_lock([&] { return played_ < sent_; });
    if (!sent) stop_with_failure();  // a send failed, or the run stopped
    ++played_;
    const std::size_t played = batch.failure ? batch.failed_step : batch.steps.size();
    Shown shown;
    gather(batch.before, shown);
    for (std::size_t i = 0; i < played; ++i) {
        const Step& step = batch.steps[i];
        ++(step.kind == StepKind::dot ? dots_sent_ : links_sent_);
        gather(step.after, shown);
    }
    play(shown);
    if (batch.failure) {
        crew_.with_lock([&] { stopped_ = true; });
        give_back_after_failure();
        std::rethrow_exception(batch.failure);
    }
}

void SceneBatches::give_back_after_failure() {
    crew_.wait_until([&] { return !sender_busy_; });
    scene_.dots_written = dots_sent_;
    scene_.links_written = links_sent_;
    active_ = false;
}

void SceneBatches::stop_with_failure() {
    give_back_after_failure();
    const std::exception_ptr failure = crew_.with_lock([&] { return send_failure_; });
    if (failure) std::rethrow_exception(failure);
    throw std::logic_error("the batches stopped without a failure");
}

void SceneBatches::finish() {
    layout_text_.file.flush();  // the layout's last text goes to the last batch
    Batch& last = filling();
    if (!last.steps.empty() || !last.text.empty()) {
        next_filling();
        submit(last);
    }
    while (played_ < filling_) play_next();
    // Nothing is being sent now: the file is the owner's again.
    crew_.wait_until([&] { return !sender_busy_; });
    active_ = false;
    scene_.dots_written = dots_sent_;
    scene_.links_written = links_sent_;
}

void SceneBatches::fail(std::exception_ptr failure) {
    // What the layout wrote before it stopped is the file's, as far as the
    // batches before it let it be written.
    finish();
    scene_.dots_written = dots_sent_;
    scene_.links_written = links_sent_;
    std::rethrow_exception(failure);
}

}  // namespace vorn
