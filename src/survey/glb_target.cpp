#include "survey/glb_target.h"

#include <stdexcept>

#include "gltf/glb_writer.h"
#include "input/dot_reader.h"
#include "run/messages.h"

namespace vorn {

namespace {

// Every pass starts from the variables the survey left, so each reads the
// same dots the scene text's writers would read. The dots arrive in glTF's
// frame: POV-Ray's is left-handed, glTF's right-handed, both with y up, so
// z turns around; a client then shows what the ray tracer shows, not its
// mirror image. Messages give the dots as the input has them.
class RunDots : public DotSource {
public:
    explicit RunDots(RunContext& ctx) : ctx_(ctx), variables_(ctx.variables) {}

    void restart() override {
        rewind_input(ctx_);
        ctx_.variables = variables_;
    }
    bool next(DotRecord& dot, bool& after_break) override {
        after_break = false;
        for (;;) {
            switch (read_dot_line(ctx_, dot)) {
                case LineKind::data_line:
                    tick_progress(ctx_);
                    dot.z = 0.0 - dot.z;  // never a -0 in the file
                    return true;
                case LineKind::blank_line: after_break = true; break;
                case LineKind::end_of_input: return false;
                default: break;
            }
        }
    }
    void degenerate_link(const DotRecord& first, const DotRecord& second) override {
        degenerate_link_error(ctx_, as_read(first), as_read(second));
    }
    void out_of_range(const DotRecord& dot) override { glb_range_error(as_read(dot)); }
    void too_large() override { fatal_error(glb_too_large_message); }

private:
    static DotRecord as_read(DotRecord dot) {
        dot.z = 0.0 - dot.z;
        return dot;
    }
    RunContext& ctx_;
    const VariableTable variables_;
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

}  // namespace

void write_glb_target(RunContext& ctx, const Extents& extents) {
    GlbSettings s;
    s.root_name = ctx.object_name;
    s.spheres = !ctx.cones_only;
    s.cones = !ctx.spheres_only;
    s.per_cluster = ctx.multi_unions;
    s.group_by_kind = ctx.group_by_type;
    s.connect_ends = ctx.connect_ends;
    s.gpu_instancing = ctx.glb_instancing;
    s.segments = ctx.glb_segments;
    if (ctx.texture_named) {
        s.sphere_material = ctx.texture_name;
        s.cone_material = ctx.texture_name;
    }
    if (ctx.sphere_texture_named) s.sphere_material = ctx.sphere_texture_name;
    if (ctx.cone_texture_named) s.cone_material = ctx.cone_texture_name;

    GlbHeader h;
    h.source_file = ctx.input_name;
    h.destination_file = ctx.output_name;
    h.item_name = ctx.object_named ? ctx.object_name : "None";
    h.general_texture = ctx.texture_name;
    h.sphere_texture = ctx.sphere_texture_name;
    h.cone_texture = ctx.cone_texture_name;
    h.dot_count = ctx.dot_count;
    h.multi_unions = ctx.multi_unions;
    h.union_count = ctx.union_count;
    h.single_count = ctx.single_count;
    h.min = extents.overall_min;
    h.max = extents.overall_max;

    RunDots dots(ctx);
    RunOutput out(ctx.output_file);
    GlbCounts counts;
    try {
        counts = write_glb(dots, s, h, out);
    } catch (const std::logic_error& fault) {
        // The writer's own consistency checks: a fault of the program, but
        // still a run that ends with a message.
        fatal_error(fault.what());
    }
    ctx.dots_written = counts.spheres;
    ctx.links_written = counts.cones;
    show_dot_count(ctx);
    show_link_count(ctx);
}

}  // namespace vorn
