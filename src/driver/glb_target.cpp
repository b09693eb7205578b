#include "driver/glb_target.h"

#include <cstdlib>
#include <memory>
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
    explicit RunDots(RunContext& ctx) : ctx_(ctx), variables_(ctx.input.variables) {}

    void restart() override {
        ctx_.input.rewind();
        ctx_.input.variables = variables_;
    }
    StreamMark mark_at(const DotRecord& dot) override {
        StreamMark mark;
        mark.offset = dot.offset;
        mark.variables = ctx_.input.variables;
        return mark;
    }
    void go_to(const StreamMark& mark) override {
        ctx_.input.go_to(InputMark{mark.offset});
        ctx_.input.variables = mark.variables;
    }
    bool next(DotRecord& dot, bool& after_break) override {
        after_break = false;
        for (;;) {
            switch (read_dot_line(ctx_.input, dot)) {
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
    void copy_unreadable() override { fatal_error(Message::read_failure); }
    void out_of_range(const DotRecord& dot) override { glb_range_error(as_read(dot)); }
    void too_large() override { fatal_error(Message::glb_too_large); }

private:
    static DotRecord as_read(DotRecord dot) {
        dot.z = 0.0 - dot.z;
        return dot;
    }
    RunContext& ctx_;
    const VariableTable variables_;
};

// The writer's jobs on the crew's helpers.
class CrewJobs : public GlbJobs {
public:
    explicit CrewJobs(int threads) : crew_(threads) {}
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
    WorkCrew crew_;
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

void write_glb_target(RunContext& ctx, const SurveyResult& survey, int threads) {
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

    RunDots dots(ctx);
    RunOutput out(ctx.scene.file);
    InPlaceJobs here;
    std::unique_ptr<CrewJobs> crew;
    if (threads > 1) crew = std::make_unique<CrewJobs>(threads);
    GlbCounts counts;
    try {
        counts = write_glb(dots, s, h, crew ? static_cast<GlbJobs&>(*crew) : here, out);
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
