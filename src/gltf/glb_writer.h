#pragma once

#include <cstdint>

#include "gltf/byte_sink.h"
#include "gltf/dot_source.h"
#include "gltf/glb_settings.h"

namespace vorn {

struct GlbCounts {
    std::int64_t spheres = 0;
    std::int64_t cones = 0;
    std::uint64_t file_size = 0;
};

// Writes the whole binary glTF file to `out` in one stream, its sizes known
// before the first byte: a first pass over the dots counts them and bounds
// the cone vertices, then the document is measured, written, and the binary
// chunk follows pass by pass. Memory does not grow with the dots.
GlbCounts write_glb(DotSource& source, const GlbSettings& settings, const GlbHeader& header, ByteSink& out);

}  // namespace vorn
