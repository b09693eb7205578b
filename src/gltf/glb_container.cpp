/*
 * Turns typed values into the little-endian bytes of a binary glTF file and hands them straight to
 * a ByteSink. The public functions are thin: headers go through write_u32s, which like its 16-bit
 * and float siblings ends in the write_little template, and both paddings share write_padding. No
 * position is remembered here, so the caller has to write headers, contents and padding in file
 * order.
 */
#include "gltf/glb_container.h"

#include <bit>
#include <cstring>

namespace vorn {

namespace {

// Little-endian machines pass memory straight through; others go through
// a small staging block, byte by byte.
template <typename T>
void write_little(ByteSink& sink, const T* values, std::size_t count) {
    if constexpr (std::endian::native == std::endian::little) {
        sink.write(values, count * sizeof(T));
    } else {
        unsigned char block[4096];
        std::size_t used = 0;
        for (std::size_t i = 0; i < count; ++i) {
            unsigned char bytes[sizeof(T)];
            std::memcpy(bytes, &values[i], sizeof(T));
            for (std::size_t k = 0; k < sizeof(T); ++k) block[used++] = bytes[sizeof(T) - 1 - k];
            // Flushes as soon as another value would not fit: 4-byte values fill the block after
            // 1024 of them.
            if (used + sizeof(T) > sizeof block) {
                sink.write(block, used);
                used = 0;
            }
        }
        if (used != 0) sink.write(block, used);
    }
}

void write_padding(ByteSink& sink, std::uint64_t size, char fill) {
    const char bytes[3] = {fill, fill, fill};
    // At most 3 bytes are missing: a size of 5 takes 3 to reach 8, and a size of 8 takes none.
    sink.write(bytes, static_cast<std::size_t>(padded_to_4(size) - size));
}

}  // namespace

void write_glb_header(ByteSink& sink, std::uint32_t file_size) {
    const std::uint32_t words[3] = {glb_magic, 2, file_size};
    write_u32s(sink, words, 3);
}

void write_chunk_header(ByteSink& sink, std::uint32_t padded_size, std::uint32_t type) {
    const std::uint32_t words[2] = {padded_size, type};
    write_u32s(sink, words, 2);
}

void write_json_padding(ByteSink& sink, std::uint64_t size) { write_padding(sink, size, ' '); }
void write_bin_padding(ByteSink& sink, std::uint64_t size) { write_padding(sink, size, '\0'); }

void write_u32s(ByteSink& sink, const std::uint32_t* values, std::size_t count) { write_little(sink, values, count); }
void write_u16s(ByteSink& sink, const std::uint16_t* values, std::size_t count) { write_little(sink, values, count); }
void write_floats(ByteSink& sink, const float* values, std::size_t count) { write_little(sink, values, count); }

}  // namespace vorn
