#include "driver/glb_target.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <exception>
#include <memory>
#include <string>
#include <stdexcept>

#include "base/messages.h"
#include "gltf/glb_writer.h"
#include "input/dot_reader.h"
#include "parallel/work_crew.h"

namespace vorn {

namespace {

// Every pass starts from the variables the survey left, so each reads the
// same dots the scene text's writers would read. The dots arrive in glTF's
// frame: POV-Ray's is left-handed, glTF's right-handed, both with y up, so
// z turns around; a client then shows what the ray tracer shows, not its
// mirror image. Messages give the dots as the input has them.
class RunDots : public DotStream {
public:
    RunDots(RunContext& ctx, LineSource& lines) : ctx_(ctx), lines_(lines), variables_(lines.values()) {}

    void restart() override {
        lines_.rewind();
        lines_.resume(lines_.mark(), variables_);
    }
    StreamMark mark_at(const DotRecord& dot) override {
        StreamMark mark;
        mark.offset = dot.offset;
        mark.variables = lines_.values();
        return mark;
    }
    void go_to(const StreamMark& mark) override { lines_.resume(InputMark{mark.offset}, mark.variables); }
    bool next(DotRecord& dot, bool& after_break) override {
        after_break = false;
        for (;;) {
            switch (read_dot_line(lines_, dot)) {
                case LineKind::data:
                    dot.z = 0.0 - dot.z;  // never a -0 in the file
                    return true;
                case LineKind::blank: after_break = true; break;
                case LineKind::end_of_input: return false;
                default: break;
            }
        }
    }
    void degenerate_link(const DotRecord& first, const DotRecord& second) override {
        degenerate_link_error(ctx_.options.input_name, as_read(first), as_read(second));
    }
    void tick() override { ctx_.scene.tick_progress(); }
    void ticks(std::int64_t count) override {
        if (ctx_.scene.progress != nullptr) ctx_.scene.progress->tick_progress_times(count);
    }
    void copy_unreadable() override { fatal_error(Message::read_failure); }
    void out_of_range(const DotRecord& dot) override { glb_range_error(as_read(dot)); }
    void too_large() override { fatal_error(Message::glb_too_large); }

private:
    static DotRecord as_read(DotRecord dot) {
        dot.z = 0.0 - dot.z;
        return dot;
    }
    RunContext& ctx_;
    LineSource& lines_;
    const VariableTable variables_;
};

// The writer's jobs on the crew's helpers.
class CrewJobs : public GlbJobs {
public:
    explicit CrewJobs(WorkCrew& crew) : crew_(crew) {}
    int width() const override { return crew_.helpers() + 1; }
    void start(GlbJob& job) override {
        // Helpers only: the owner walks and writes, and a job it took up
        // while waiting would hold back the next pieces for every helper.
        crew_.submit(
            [this, &job] {
                job.run();
                crew_.finished([&job] { job.ran = true; });
            },
            true);
    }
    // A job catches its own failures, so none escapes to the crew; should
    // one all the same, settle returns with the job not run, which the
    // writer reports as its own fault.
    void wait(GlbJob& job) noexcept override {
        crew_.settle([&job] { return job.ran; });
    }

private:
    WorkCrew& crew_;
};

// The output written in file order by one helper at a time, in blocks the
// owner fills: the owner walks on while the file takes the bytes. A few
// blocks are in flight at most. A failed write stops the writing; the
// owner meets it at its next block or at finish(), and it stands before
// any failure the owner meets later, as the writes come first in a run of
// one thread.
class CrewOutput : public ByteSink {
public:
    CrewOutput(WorkCrew& crew, OutputFile& file) : crew_(crew), file_(file) {
        for (std::string& b : blocks_) b.reserve(block_bytes);
        for (std::size_t i = 0; i < block_count; ++i) free_.push_back(i);
    }
    // Nothing in flight outlives the blocks.
    ~CrewOutput() override {
        crew_.settle([this] { return ready_.empty() && !sending_; });
    }

    void write(const void* bytes, std::size_t size) override {
        const auto* p = static_cast<const char*>(bytes);
        while (size > 0) {
            if (filling_ == none) filling_ = take_free();
            std::string& b = blocks_[filling_];
            const std::size_t n = std::min(size, block_bytes - b.size());
            b.append(p, n);
            p += n;
            size -= n;
            if (b.size() == block_bytes) hand_on();
        }
    }

    // Everything written, or the first failure thrown.
    void finish() {
        if (filling_ != none) hand_on();
        crew_.wait_until([this] { return ready_.empty() && !sending_; });
        if (failure_) std::rethrow_exception(failure_);
    }

    // After the owner failed: what it wrote still goes to the file, as the
    // run in one thread leaves it there; then the failure of a write, if
    // one failed.
    std::exception_ptr failure() noexcept {
        try {
            if (filling_ != none) hand_on();
        } catch (...) {
        }
        crew_.settle([this] { return ready_.empty() && !sending_; });
        return crew_.with_lock([this] { return failure_; });
    }

private:
    static constexpr std::size_t block_bytes = std::size_t{1} << 20;
    static constexpr std::size_t block_count = 4;
    static constexpr std::size_t none = block_count;

    std::size_t take_free() {
        crew_.wait_until([this] { return !free_.empty() || failure_; });
        return crew_.with_lock([this] {
            if (failure_) std::rethrow_exception(failure_);
            const std::size_t b = free_.front();
            free_.pop_front();
            return b;
        });
    }

    void hand_on() {
        const std::size_t b = filling_;
        filling_ = none;
        const bool start = crew_.with_lock([this, b] {
            ready_.push_back(b);
            if (sending_) return false;
            sending_ = true;
            return true;
        });
        if (start) crew_.submit([this] { send(); }, true);
    }

    // The one sender: every block ready, in order.
    void send() {
        for (;;) {
            std::size_t b = none;
            bool failed = false;
            crew_.finished([&] {
                if (ready_.empty()) {
                    sending_ = false;
                } else {
                    b = ready_.front();
                    ready_.pop_front();
                    failed = failure_ != nullptr;
                }
            });
            if (b == none) return;
            std::exception_ptr lost;
            if (!failed) {
                try {
                    file_.write_long(blocks_[b]);
                } catch (...) {
                    lost = std::current_exception();
                }
            }
            blocks_[b].clear();
            crew_.finished([&] {
                free_.push_back(b);
                if (lost && !failure_) failure_ = lost;
            });
        }
    }

    WorkCrew& crew_;
    OutputFile& file_;
    std::string blocks_[block_count];
    std::size_t filling_ = none;  // the owner's
    // Under the crew's lock:
    std::deque<std::size_t> free_;
    std::deque<std::size_t> ready_;
    bool sending_ = false;
    std::exception_ptr failure_;
};

class RunOutput : public ByteSink {
public:
    explicit RunOutput(OutputFile& file) : file_(file) {}
    void write(const void* bytes, std::size_t size) override {
        file_.write(std::string_view(static_cast<const char*>(bytes), size));
    }

private:
    OutputFile& file_;
};

GlbSettings settings_of(const Options& o) {
    GlbSettings s;
    s.root_name = o.object_name.value_or(std::string(default_object_name));
    s.spheres = !o.cones_only;
    s.cones = !o.spheres_only;
    s.per_cluster = o.layout == LayoutForm::multi;
    s.group_by_kind = o.group_by_type;
    s.connect_ends = o.connect_ends;
    s.sphere_layout = o.glb_nodes        ? SphereLayout::nodes
                      : o.glb_instancing ? SphereLayout::instanced
                      : o.glb_meshes     ? SphereLayout::merged
                                         : default_sphere_layout;
    s.segments = o.glb_segments;
    s.sphere_segments = o.glb_sphere_segments;
    s.quantised = !o.glb_float;
    s.camera = o.glb_camera;
    if (o.texture_name) {
        s.sphere_material = *o.texture_name;
        s.cone_material = *o.texture_name;
    }
    if (o.sphere_texture_name) s.sphere_material = *o.sphere_texture_name;
    if (o.cone_texture_name) s.cone_material = *o.cone_texture_name;
    return s;
}

}  // namespace

std::int64_t glb_target_ticks(const Options& options, std::int64_t dots) {
    return dots * glb_dot_passes(settings_of(options));
}

void write_glb_target(RunContext& ctx, const SurveyResult& survey, int threads, LineSource* lines, WorkCrew* crew) {
    const Options& o = ctx.options;
    GlbSettings s = settings_of(o);

    GlbHeader h;
    h.source_file = o.input_name;
    h.destination_file = o.output_name;
    h.item_name = o.object_name.value_or(std::string(no_name));
    h.general_texture = o.texture_name.value_or(std::string(no_name));
    h.sphere_texture = o.sphere_texture_name.value_or(std::string(no_name));
    h.cone_texture = o.cone_texture_name.value_or(std::string(no_name));
    h.dot_count = survey.dot_count;
    h.multi_unions = o.layout == LayoutForm::multi;
    h.union_count = survey.union_count;
    h.single_count = survey.single_count;
    h.min = survey.overall_min;
    h.max = survey.overall_max;

    // The passes after the first read its pieces from TMPDIR, as a copy of
    // standard input is kept there.
    const char* tmpdir = std::getenv("TMPDIR");
    s.scratch_folder = tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";

    RunDots dots(ctx, lines != nullptr ? *lines : static_cast<LineSource&>(ctx.input));
    RunOutput direct(ctx.scene.file);
    InPlaceJobs here;
    std::unique_ptr<WorkCrew> own_crew;
    if (crew == nullptr && threads > 1) {
        own_crew = std::make_unique<WorkCrew>(threads);
        crew = own_crew.get();
    }
    std::unique_ptr<CrewJobs> jobs;
    std::unique_ptr<CrewOutput> queued;
    if (crew != nullptr && crew->helpers() > 0) {
        jobs = std::make_unique<CrewJobs>(*crew);
        queued = std::make_unique<CrewOutput>(*crew, ctx.scene.file);
    }
    GlbCounts counts;
    try {
        try {
            counts = write_glb(dots, s, h, jobs ? static_cast<GlbJobs&>(*jobs) : here,
                               queued ? static_cast<ByteSink&>(*queued) : direct);
            if (queued) queued->finish();
        } catch (...) {
            // A write that failed came before whatever stopped the owner.
            if (queued) {
                if (const std::exception_ptr failed = queued->failure()) std::rethrow_exception(failed);
            }
            throw;
        }
    } catch (const std::logic_error& fault) {
        // The writer's own consistency checks: a fault of the program, but
        // still a run that ends with a message.
        internal_fault(fault.what());
    }
    ctx.scene.dots_written = counts.spheres;
    ctx.scene.links_written = counts.cones;
    ctx.scene.show_dot_count();
    ctx.scene.show_link_count();
}

}  // namespace vorn
