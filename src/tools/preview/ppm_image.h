#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorn::preview {

// An 8-bit RGB image, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // width * height * 3

    const std::uint8_t* pixel(int x, int y) const {
        return rgb.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    }
};

// Reads a binary PPM (P6) file; 16-bit samples are cut to their high byte.
// Throws PreviewError when the file is missing or not such an image.
Image read_ppm(const std::string& path);

// Pixels with a channel more than `tolerance` away from `background`.
std::int64_t count_unlike(const Image& image, const std::uint8_t (&background)[3], int tolerance);

// Pixels where the two images (of one size) differ by more than
// `tolerance` in some channel.
std::int64_t count_different(const Image& a, const Image& b, int tolerance);

}  // namespace vorn::preview
