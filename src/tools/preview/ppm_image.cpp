/*
 * Reads rendered P6 images into memory and counts pixels in them. read_ppm takes the three header
 * numbers through header_number, which moves a shared position along the bytes, then scales the
 * samples to 8 bits. The two counting functions work on the resulting Image and rely on rgb
 * holding three values per pixel.
 */
#include "tools/preview/ppm_image.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tools/preview/preview_scene.h"
#include "tools/preview/text.h"

namespace vorn::preview {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The next header number; '#' starts a comment that runs to the line end.
int header_number(const std::string& bytes, std::size_t& at) {
    for (;;) {
        while (at < bytes.size() && is_blank(bytes[at])) ++at;
        if (at < bytes.size() && bytes[at] == '#') {
            while (at < bytes.size() && bytes[at] != '\n') ++at;
            continue;
        }
        break;
    }
    int value = 0;
    auto [end, ec] = std::from_chars(bytes.data() + at, bytes.data() + bytes.size(), value);
    // from_chars reports both missing digits and a number too large for int. Zero is refused too,
    // so the division by maxval below cannot be by zero.
    if (ec != std::errc() || value <= 0) throw PreviewError("the rendered image is not a PPM file");
    at = static_cast<std::size_t>(end - bytes.data());
    return value;
}

}  // namespace

Image read_ppm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw PreviewError(join("no image was rendered at ", path));
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '6') throw PreviewError("the rendered image is not a PPM file");
    std::size_t at = 2;
    Image image;
    image.width = header_number(bytes, at);
    image.height = header_number(bytes, at);
    const int maxval = header_number(bytes, at);
    ++at;  // the one blank before the samples
    const std::size_t samples = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3;
    const std::size_t sample_size = maxval > 255 ? 2 : 1;
    // Tested before the resize, so a header promising more than the file holds does not cause a
    // large allocation. A 160x120 image with maxval 255 needs 57600 bytes after the header;
    // further bytes are ignored.
    if (maxval > 65535 || bytes.size() < at + samples * sample_size) throw PreviewError("the rendered image is cut short");
    image.rgb.resize(samples);
    for (std::size_t i = 0; i < samples; ++i) {
        unsigned value = static_cast<unsigned char>(bytes[at + i * sample_size]);
        // Two-byte samples have the high byte first.
        if (sample_size == 2) value = (value << 8) | static_cast<unsigned char>(bytes[at + i * 2 + 1]);
        // Scales 0..maxval to 0..255, rounding down: with maxval 15 a sample of 7 becomes 119.
        image.rgb[i] = static_cast<std::uint8_t>(value * 255u / static_cast<unsigned>(maxval));
    }
    return image;
}

std::int64_t count_unlike(const Image& image, const std::uint8_t (&background)[3], int tolerance) {
    std::int64_t count = 0;
    for (std::size_t i = 0; i + 2 < image.rgb.size(); i += 3) {
        bool unlike = false;
        // A pixel counts once however many channels are off, and a difference equal to tolerance
        // does not count.
        for (std::size_t c = 0; c < 3; ++c) unlike = unlike || std::abs(image.rgb[i + c] - background[c]) > tolerance;
        count += unlike ? 1 : 0;
    }
    return count;
}

std::int64_t count_different(const Image& a, const Image& b, int tolerance) {
    // Equal sizes are what makes the indexes into b.rgb below valid.
    if (a.width != b.width || a.height != b.height) throw PreviewError("the images differ in size");
    std::int64_t count = 0;
    for (std::size_t i = 0; i + 2 < a.rgb.size(); i += 3) {
        bool differs = false;
        for (std::size_t c = 0; c < 3; ++c) differs = differs || std::abs(a.rgb[i + c] - b.rgb[i + c]) > tolerance;
        count += differs ? 1 : 0;
    }
    return count;
}

}  // namespace vorn::preview
