#include "driver/parallel_pass.h"

#include <algorithm>
#include <cstdlib>
#include <charconv>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <thread>
#include <vector>

#include "base/messages.h"
#include "base/run_failure.h"
#include "driver/chunk_pieces.h"
#include "driver/survey_pass.h"
#include "input/dot_reader.h"
#include "layouts/dispatch.h"
#include "layouts/write_pass.h"
#include "parallel/chunk_feed.h"
#include "parallel/chunk_survey.h"
#include "parallel/input_chunks.h"
#include "parallel/scene_batches.h"
#include "parallel/work_crew.h"
#include "scene/declarations_block.h"
#include "scene/header_block.h"

namespace vorn {

int default_threads(std::uint64_t input_bytes, std::uint64_t chunk_bytes, unsigned cores) {
    constexpr std::uint64_t most = 8;
    const std::uint64_t half_chunk = std::max<std::uint64_t>(chunk_bytes / 2, 1);
    const std::uint64_t wanted = input_bytes / half_chunk + (input_bytes % half_chunk != 0 ? 1 : 0);
    return static_cast<int>(std::max<std::uint64_t>(1, std::min({wanted, most, std::uint64_t{cores}})));
}

ThreadPlan plan_threads(const Options& options, std::uint64_t input_bytes) {
    ThreadPlan plan;
    if (const char* text = std::getenv("VORN_CHUNK_BYTES"); text != nullptr) {
        std::uint64_t bytes = 0;
        const char* const end = text + std::strlen(text);
        const auto [stop, ec] = std::from_chars(text, end, bytes);
        if (ec == std::errc() && stop == end && bytes >= 1 && bytes < plan.chunk_bytes) {
            plan.chunk_bytes = bytes;
            // A small file then also makes many batches, each handed over
            // on its count and on its text.
            plan.batch_steps = std::min(plan.batch_steps, static_cast<std::size_t>(bytes / 64 + 1));
            plan.batch_text_bytes = std::min(plan.batch_text_bytes, static_cast<std::size_t>(bytes / 4 + 1));
            plan.piece_room = std::min(plan.piece_room, static_cast<std::size_t>(bytes * 8));
        }
    }
    if (const char* text = std::getenv("VORN_KEEP_BYTES"); text != nullptr) {
        std::size_t bytes = 0;
        const char* const end = text + std::strlen(text);
        const auto [stop, ec] = std::from_chars(text, end, bytes);
        if (ec == std::errc() && stop == end && bytes < plan.keep_bytes) plan.keep_bytes = bytes;
    }
#if VORN_NO_THREADS
    // A build without threads (the web page's) converts in one, whatever j asks.
    (void)options;
    (void)input_bytes;
#else
    if (options.threads > 0) {
        plan.threads = options.threads;
    } else {
        plan.threads = default_threads(input_bytes, plan.chunk_bytes, std::thread::hardware_concurrency());
    }
#endif
    return plan;
}

namespace {


// A shortage of memory, the runtime's or the reader's own.
bool out_of_memory(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return true;
    } catch (const RunFailure& f) {
        return f.message == Message::allocation_failure;
    } catch (...) {
        return false;
    }
}

// The pieces are walked by helpers only, the owner sends: with fewer than
// four helpers the owner walking the layout into batches, which they
// write, is as fast or faster for every layout but so (1M dots at j 4,
// medians of five side by side: 0.116 s against 0.124 s for the default,
// 0.119 against 0.123 for m, 0.114 against 0.115 for b; so 0.074 against
// 0.060); from j 5 on the pieces are as fast or faster.
constexpr int least_piece_helpers = 4;

}  // namespace

// Destroyed in the reverse order: what uses the crew goes before it.
struct ChunkedRun::Parts {
    std::optional<WorkCrew> crew;
    std::optional<InputChunks> chunks;
    std::optional<ChunkSurvey> survey;
    // The survey's lines, a store for every chunk, where the writer pass
    // reads them in batches: it then reads them instead of the file.
    std::optional<ChunkFeed> feed;
    std::optional<SceneBatches> batches;
    std::optional<ChunkPieces> pieces;
};

ChunkedRun::ChunkedRun() : parts_(std::make_unique<Parts>()) {}
ChunkedRun::~ChunkedRun() = default;

bool ChunkedRun::survey(RunContext& ctx, const ThreadPlan& plan) {
    Parts& p = *parts_;
    const InputFile& file = ctx.input.file;
    // Memory input has size 0; a stream was copied to a file, which has one.
    if (plan.threads < 2 || file.size() < 2 * plan.chunk_bytes) return false;
    // A shortage of memory for the crew and its chunks gives the survey to
    // one thread, which needs far less: as a shortage of threads gives it
    // to fewer.
    try {
        p.crew.emplace(plan.threads);
        p.chunks.emplace(cut_input(file, plan.chunk_bytes, *p.crew));
        if (p.chunks->count() >= 2) {
            const bool multi = ctx.options.layout == LayoutForm::multi;
            p.survey = survey_in_chunks(file, *p.chunks, ctx.input.decimal_places, multi, *p.crew, ctx.scene.progress);
        }
    } catch (...) {
        if (!out_of_memory(std::current_exception())) throw;
    }
    if (!p.survey) {
        release();
        return false;
    }
    ctx.survey = p.survey->result;
    ctx.warnings = std::move(p.survey->warnings);
    apply_common_exclusions(ctx.options, ctx.survey);
    // As the survey in file order leaves them.
    ctx.input.variables = p.survey->values;
    return true;
}

bool ChunkedRun::prepare_writing(RunContext& ctx, const ThreadPlan& plan) {
    Parts& p = *parts_;
    // A value that depends on the order of reading is read in that order;
    // so is the glTF target's input.
    if (!p.survey || !p.survey->values_fixed || ctx.options.target == Target::glb) return false;
    const std::size_t lanes = static_cast<std::size_t>(p.crew->helpers()) + 1;
    // Two more than the threads: one being used, one being handed over,
    // and one for every thread to work on; memory stays flat with them.
    // Past about eight threads the one walking the layout sets the pace, so
    // more would only hold more memory. What they hold is made before a
    // byte is written; a shortage of memory gives the pass to fewer
    // batches, and at last to one thread.
    for (std::size_t in_flight = std::min<std::size_t>(lanes, 8) + 2;; in_flight /= 2) {
        try {
            p.feed.emplace(ctx.input.file, *p.chunks, ctx.input.decimal_places, p.survey->values, *p.crew, in_flight,
                           p.survey->most_lines);
            p.batches.emplace(ctx.scene, *p.crew, in_flight, plan.batch_steps,
                              SceneBatches::writer_buffer, plan.batch_text_bytes);
            return true;
        } catch (...) {
            p.batches.reset();
            p.feed.reset();
            if (!out_of_memory(std::current_exception())) throw;
            if (in_flight <= 2) return false;
        }
    }
}

bool ChunkedRun::prepare_pieces(RunContext& ctx, const ThreadPlan& plan) {
    Parts& p = *parts_;
    if (!p.survey || !p.survey->values_fixed || ctx.options.target == Target::glb) return false;
    if (p.crew->helpers() < least_piece_helpers) return false;
    const std::size_t lanes = static_cast<std::size_t>(p.crew->helpers()) + 1;
    // One piece being sent and one for every thread to walk, and one more;
    // what they hold is made before a byte is written, and a shortage of
    // memory gives the pass to fewer, and at last to one thread.
    for (std::size_t in_flight = std::min<std::size_t>(lanes, 8) + 2;; in_flight /= 2) {
        try {
            p.pieces.emplace(ctx.input.file, *p.chunks, ctx.input.decimal_places, p.survey->values, *p.crew,
                             ctx.scene, in_flight, plan.piece_room);
            return true;
        } catch (...) {
            p.pieces.reset();
            if (!out_of_memory(std::current_exception())) throw;
            if (in_flight <= 2) return false;
        }
    }
}

bool ChunkedRun::prepare_lines(RunContext& ctx) {
    Parts& p = *parts_;
    if (!p.survey || !p.survey->values_fixed) return false;
    const std::size_t lanes = static_cast<std::size_t>(p.crew->helpers()) + 1;
    // As for the writer pass: a slot being read from, one being handed
    // over, and one for every thread; fewer when memory is short.
    for (std::size_t in_flight = std::min<std::size_t>(lanes, 8) + 2;; in_flight /= 2) {
        try {
            p.feed.emplace(ctx.input.file, *p.chunks, ctx.input.decimal_places, p.survey->values, *p.crew, in_flight,
                           p.survey->most_lines);
            return true;
        } catch (...) {
            p.feed.reset();
            if (!out_of_memory(std::current_exception())) throw;
            if (in_flight <= 2) return false;
        }
    }
}

WorkCrew* ChunkedRun::crew() { return parts_->crew ? &*parts_->crew : nullptr; }

RestPieces& ChunkedRun::pieces() { return *parts_->pieces; }
LineSource& ChunkedRun::lines() { return *parts_->feed; }
SceneBatches& ChunkedRun::batches() { return *parts_->batches; }

void ChunkedRun::release() {
    Parts& p = *parts_;
    p.pieces.reset();
    p.batches.reset();
    p.feed.reset();
    p.survey.reset();
    p.chunks.reset();
    p.crew.reset();
}

}  // namespace vorn
