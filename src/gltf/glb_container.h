#pragma once

#include <cstddef>
#include <cstdint>

#include "gltf/byte_sink.h"

namespace vorn {

// The binary glTF container: a 12-byte header, a JSON chunk padded with
// spaces and a binary chunk padded with zeros, every length a multiple of
// 4, every number little-endian whatever the machine.
inline constexpr std::uint32_t glb_magic = 0x46546C67;       // "glTF"
inline constexpr std::uint32_t glb_json_chunk = 0x4E4F534A;  // "JSON"
inline constexpr std::uint32_t glb_bin_chunk = 0x004E4942;   // "BIN\0"
inline constexpr std::uint64_t glb_header_size = 12;
inline constexpr std::uint64_t glb_chunk_header_size = 8;

constexpr std::uint64_t padded_to_4(std::uint64_t size) { return (size + 3) / 4 * 4; }

// The whole file's length from its two unpadded chunk contents.
constexpr std::uint64_t glb_file_size(std::uint64_t json_size, std::uint64_t bin_size) {
    return glb_header_size + glb_chunk_header_size + padded_to_4(json_size) +
           (bin_size != 0 ? glb_chunk_header_size + padded_to_4(bin_size) : 0);
}

void write_glb_header(ByteSink& sink, std::uint32_t file_size);
void write_chunk_header(ByteSink& sink, std::uint32_t padded_size, std::uint32_t type);
// What takes a chunk of `size` bytes to its padded length.
void write_json_padding(ByteSink& sink, std::uint64_t size);
void write_bin_padding(ByteSink& sink, std::uint64_t size);

void write_u32s(ByteSink& sink, const std::uint32_t* values, std::size_t count);
void write_u16s(ByteSink& sink, const std::uint16_t* values, std::size_t count);
void write_floats(ByteSink& sink, const float* values, std::size_t count);

}  // namespace vorn
