#pragma once

#include <cstddef>
#include <cstdint>

#include "layouts/run_context.h"

namespace vorn {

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
};

// The threads the options ask for (j; without it, one per core), and the
// chunk size (VORN_CHUNK_BYTES may set a smaller one, for tests that want
// small files cut into many chunks; the batches then shrink with it).
ThreadPlan plan_threads(const Options& options);

// The survey and the writer pass over chunks at once, with every byte and
// every failure as the passes in file order give them. False, having
// written nothing and left the input as it was, when this input must be
// read in order (see survey_in_chunks) or is too small to share; the
// passes in order then run as ever.
bool convert_in_chunks(RunContext& ctx, const ThreadPlan& plan);

}  // namespace vorn
