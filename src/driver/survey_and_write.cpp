#include "driver/survey_and_write.h"

#include <exception>
#include <optional>

#include "driver/glb_target.h"
#include "driver/survey_pass.h"
#include "input/kept_lines.h"
#include "input/line_store.h"
#include "layouts/write_pass.h"
#include "parallel/scene_batches.h"
#include "scene/direct_sink.h"

namespace vorn {

namespace {

// The room the survey in file order keeps its lines in: none for a file
// more than twice the room, whose lines would need to average 80 bytes to
// fit.
std::size_t keep_room(const RunContext& ctx, const ThreadPlan& plan) {
    if (ctx.input.file.size() / 2 > plan.keep_bytes) return 0;
    return plan.keep_bytes;
}

}  // namespace

void survey_and_write(RunContext& ctx, const ThreadPlan& plan, PassesRun& run) {
    ChunkedRun chunked;
    run.surveyed_in_chunks = chunked.survey(ctx, plan);
    // A survey in file order keeps the lines it parsed, where they fit,
    // for a writer pass in one thread.
    LineStore store(run.surveyed_in_chunks ? 0 : keep_room(ctx, plan));
    if (!run.surveyed_in_chunks) ctx.survey = count_input(ctx, &store);
    std::optional<KeptLines> kept;
    if (store.whole()) kept.emplace(store, ctx.input.file, ctx.input.variables);
    announce_writing(ctx);
    // Not scene text: its own writer, from the survey's result on. Its
    // pieces' work goes to the survey's crew, or to one of its own.
    if (ctx.options.target == Target::glb) {
        LineSource* lines = kept ? &*kept : chunked.prepare_lines(ctx) ? &chunked.lines() : nullptr;
        write_glb_target(ctx, ctx.survey, plan.threads, lines, chunked.crew());
        return;
    }
    ctx.scene.names = ctx.survey.common;
    // The layout's rest, walked by the crew in pieces, reads the file
    // itself and writes straight into the output; the pieces go there in
    // order.
    if (chunked.prepare_pieces(ctx, plan)) {
        run.written_in_chunks = run.walked_in_pieces = true;
        const PassContext context{ctx.options, ctx.survey, &chunked.pieces()};
        DirectSink sink(ctx.scene);
        write_pass(context, ctx.input, sink);
        return;
    }
    const PassContext context{ctx.options, ctx.survey};
    // The writer pass's two ports, chosen here: the lines the crew reads
    // ahead and the batches it writes, where the chunks can be read apart;
    // else the file's own lines and the writers straight into the output.
    run.written_in_chunks = chunked.prepare_writing(ctx, plan);
    if (run.written_in_chunks) {
        SceneBatches& batches = chunked.batches();
        batches.start();
        try {
            write_pass(context, chunked.lines(), batches);
        } catch (...) {
            if (batches.active()) batches.fail(std::current_exception());
            throw;
        }
        batches.finish();
        return;
    }
    chunked.release();
    DirectSink sink(ctx.scene);
    write_pass(context, kept ? static_cast<LineSource&>(*kept) : ctx.input, sink);
}

}  // namespace vorn
