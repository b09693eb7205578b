/*
 * Turns strings and numbers into JSON text, handing each bit to put, so counting and writing take
 * the same path and agree in length. string escapes what JSON forbids and lets utf8_length judge
 * the other bytes. Commas and colons come from key and numbers; brackets are left to the caller,
 * through raw.
 */
#include "gltf/json_text.h"

#include <charconv>
#include <cmath>

#include "base/float_chars.h"

namespace vorn {

namespace {

// Length of the well-formed UTF-8 sequence at text[i], or 0.
std::size_t utf8_length(std::string_view text, std::size_t i) {
    // Plain char may be signed, and then 0xC2 would compare as negative.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    // The bound is tested first, so a sequence cut off by the end of the text gives 0 and is not
    // read past.
    const auto follows = [&](std::size_t k, unsigned char low, unsigned char high) {
        return i + k < text.size() && byte(i + k) >= low && byte(i + k) <= high;
    };
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return follows(1, 0x80, 0xBF) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        // A lower byte after 0xE0 would be an overlong form, a higher one after 0xED a surrogate.
        const unsigned char low = c == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = c == 0xED ? 0x9F : 0xBF;
        return follows(1, low, high) && follows(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        const unsigned char low = c == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = c == 0xF4 ? 0x8F : 0xBF;
        return follows(1, low, high) && follows(2, 0x80, 0xBF) && follows(3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

}  // namespace

void JsonText::raw(std::string_view text) { put(text.data(), text.size()); }

void JsonText::string(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    put("\"", 1);
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            const char escaped[2] = {'\\', static_cast<char>(c)};
            put(escaped, 2);
            ++i;
        } else if (c < 0x20) {
            const char escaped[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
            put(escaped, 6);
            ++i;
        } else if (const std::size_t n = utf8_length(text, i); n != 0) {
            put(text.data() + i, n);
            i += n;
        } else {
            // Only one byte is skipped, so a good character right after a bad byte survives; a cut
            // E2 82 gives two marks.
            put("\xEF\xBF\xBD", 3);
            ++i;
        }
    }
    put("\"", 1);
}

void JsonText::number(double value) {
    if (!std::isfinite(value)) {
        put("null", 4);
        return;
    }
    // Shortest text that reads back as this double; a float widened to a
    // double reads back as that float exactly.
    char text[32];
    const auto result = shortest_chars(text, text + sizeof text, value);
    put(text, static_cast<std::size_t>(result.ptr - text));
}

void JsonText::number(std::uint64_t value) {
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    put(text, static_cast<std::size_t>(result.ptr - text));
}

void JsonText::padded(std::int64_t value, int width) {
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    const auto length = static_cast<int>(result.ptr - text);
    static constexpr char spaces[] = "                        ";
    // 42 in a width of 5 gets three spaces, which JSON allows before a value. Longer text is
    // written whole, so width must cover the longest value.
    if (length < width) put(spaces, static_cast<std::size_t>(width - length));
    put(text, static_cast<std::size_t>(length));
}

void JsonText::numbers(double a, double b, double c) {
    number(a);
    put(",", 1);
    number(b);
    put(",", 1);
    number(c);
}

// The caller keeps one flag per object, true at the start.
void JsonText::key(std::string_view name, bool& first) {
    if (!first) put(",", 1);
    first = false;
    string(name);
    put(":", 1);
}

}  // namespace vorn
