#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "input/line_source.h"
#include "layouts/run_context.h"

namespace vorn {

class SceneBatches;
class RestPieces;
class WorkCrew;

// How a run shares its work among threads.
struct ThreadPlan {
    int threads = 1;
    std::uint64_t chunk_bytes = std::uint64_t{256} << 10;
    // The writer pass's batches: spheres and links each, and the layout's
    // own text past which one is handed over. In the default layout a
    // batch's text is about 650 KB, within its writer's buffer, and keeps
    // a thread busy for a few tenths of a millisecond.
    std::size_t batch_steps = 8192;
    std::size_t batch_text_bytes = std::size_t{1} << 20;
    // The room for the text of a chunk's piece of the layout walk; one that
    // outgrows it goes out in parts.
    std::size_t piece_room = std::size_t{2} << 20;
    // A survey in file order keeps the lines it reads, while they take no
    // more than this, for the writer pass to read instead of the file: 48
    // MiB holds the exact numbers of about 1.25 million lines.
    std::size_t keep_bytes = std::size_t{48} << 20;
};

// The threads the options ask for (j sets them exactly; without it, as
// default_threads chooses for an input of `input_bytes`), and the chunk
// size (VORN_CHUNK_BYTES may set a smaller one, for tests that want small
// files cut into many chunks; the batches and the pieces' room then shrink
// with it; VORN_KEEP_BYTES sets the room for the lines kept, 0 for none).
ThreadPlan plan_threads(const Options& options, std::uint64_t input_bytes);

// The threads a run takes without j: one for every half chunk of input, so
// that each has work from the survey's first round on, and no more than
// `cores`, nor than the layout's walk, in one thread, keeps busy (about
// eight: more only wait, and lose time where other work shares the cores).
int default_threads(std::uint64_t input_bytes, std::uint64_t chunk_bytes, unsigned cores);

// The run over chunks at once: the crew of threads, the input cut into
// chunks and what the survey over them found; then, where the writer pass
// can read the chunks apart, its two ports: the lines the crew reads ahead
// and the batches it writes. Every byte and every failure stay as the
// passes in file order give them.
class ChunkedRun {
public:
    ChunkedRun();
    ~ChunkedRun();
    ChunkedRun(const ChunkedRun&) = delete;
    ChunkedRun& operator=(const ChunkedRun&) = delete;

    // The survey over chunks, into `ctx` (its result with the vx*
    // exclusions, the warnings, and the variables as the file leaves
    // them). False, having read nothing of `ctx`'s input, when the input
    // must be surveyed in file order: j 1, an input under two chunks, a
    // survey over chunks that cannot stand for the one in file order (see
    // survey_in_chunks), or a shortage of memory.
    bool survey(RunContext& ctx, const ThreadPlan& plan);
    // The writer pass's ports over the chunks surveyed. False where a
    // value depends on the order of reading, for the glTF target, and when
    // memory for them is short: the writer pass then runs in one thread.
    bool prepare_writing(RunContext& ctx, const ThreadPlan& plan);
    LineSource& lines();
    SceneBatches& batches();
    // For the layout's walk in pieces (see rest_pieces.h): the crew walks
    // them, each from its chunk, and the layout reads the file itself and
    // writes straight into the scene writer. False as prepare_writing is,
    // and for a crew of fewer than four helpers.
    bool prepare_pieces(RunContext& ctx, const ThreadPlan& plan);
    RestPieces& pieces();
    // For a target that writes its own file (glTF): the lines alone, read
    // ahead by the crew, which it keeps. False as prepare_writing is, but
    // for the target.
    bool prepare_lines(RunContext& ctx);
    // The crew of the survey over chunks, while it stands; else null.
    WorkCrew* crew();
    // The crew's threads go; the run goes on in one.
    void release();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace vorn
