#pragma once

#include <cstdint>

#include "gltf/byte_sink.h"
#include "gltf/dot_stream.h"
#include "gltf/glb_jobs.h"
#include "gltf/glb_settings.h"

namespace vorn {

struct GlbCounts {
    std::int64_t spheres = 0;
    std::int64_t cones = 0;
    std::uint64_t file_size = 0;
};

// Writes the whole binary glTF file to `out` in one stream, its sizes known
// before the first byte: a first pass over the dots checks and counts
// them, a second measures the document, then each array of the document
// and the binary chunk is written in a pass of its own. Memory does not
// grow with the dots nor with the clusters: a pass holds one piece.
GlbCounts write_glb(DotStream& source, const GlbSettings& settings, const GlbHeader& header, ByteSink& out);
// The same, each pass's work on its pieces spread over `jobs`; the walks,
// the writes and the ticks stay on the calling thread, and every byte is
// the same.
GlbCounts write_glb(DotStream& source, const GlbSettings& settings, const GlbHeader& header, GlbJobs& jobs,
                    ByteSink& out);

// How often write_glb goes through all the dots, each time telling the
// source of every dot once (DotStream::tick).
int glb_dot_passes(const GlbSettings& settings);

}  // namespace vorn
