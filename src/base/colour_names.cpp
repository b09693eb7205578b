/*
 * Finds a colour word in a fixed table of sRGB values and converts sRGB components to linear
 * light. A lookup first rewrites the word into the table's spelling in a small stack buffer, then
 * compares it with the entries in turn. Results point into the constant table, so they stay valid
 * for the whole run and must not be freed. The values found are still sRGB until a caller passes
 * them through linear_from_srgb().
 */
#include "base/colour_names.h"

#include <cmath>
#include <cstddef>

namespace vorn {

namespace {

// Takes 0xRRGGBB apart into bytes and scales each to 0 to 1: 0xFFA500 gives 1.0, 165 / 255 or
// about 0.647, and 0.0.
constexpr Rgb hex(unsigned value) {
    return {static_cast<double>((value >> 16) & 0xFF) / 255.0, static_cast<double>((value >> 8) & 0xFF) / 255.0,
            static_cast<double>(value & 0xFF) / 255.0};
}

// The primaries and their mixes are full strength, as a ray tracer's user
// writes them; the rest are the familiar web values. Names are stored as
// they are compared: lower case, no separators, "gray".
constexpr NamedColour table[] = {
    {"red", hex(0xFF0000)},
    {"green", hex(0x00FF00)},
    {"blue", hex(0x0000FF)},
    {"yellow", hex(0xFFFF00)},
    {"cyan", hex(0x00FFFF)},
    {"magenta", hex(0xFF00FF)},
    {"white", hex(0xFFFFFF)},
    {"black", hex(0x000000)},
    {"gray", hex(0x808080)},
    {"lightgray", hex(0xD3D3D3)},
    {"darkgray", hex(0xA9A9A9)},
    {"dimgray", hex(0x696969)},
    {"slategray", hex(0x708090)},
    {"gold", hex(0xFFD700), true},
    {"silver", hex(0xC0C0C0), true},
    {"copper", hex(0xB87333), true},
    {"brass", hex(0xB5A642), true},
    {"bronze", hex(0xCD7F32), true},
    {"orange", hex(0xFFA500)},
    {"darkorange", hex(0xFF8C00)},
    {"amber", hex(0xFFBF00)},
    {"pink", hex(0xFFC0CB)},
    {"hotpink", hex(0xFF69B4)},
    {"purple", hex(0x800080)},
    {"violet", hex(0xEE82EE)},
    {"indigo", hex(0x4B0082)},
    {"lavender", hex(0xE6E6FA)},
    {"orchid", hex(0xDA70D6)},
    {"plum", hex(0xDDA0DD)},
    {"brown", hex(0xA52A2A)},
    {"maroon", hex(0x800000)},
    {"chocolate", hex(0xD2691E)},
    {"sienna", hex(0xA0522D)},
    {"tan", hex(0xD2B48C)},
    {"beige", hex(0xF5F5DC)},
    {"ivory", hex(0xFFFFF0)},
    {"khaki", hex(0xF0E68C)},
    {"wheat", hex(0xF5DEB3)},
    {"coral", hex(0xFF7F50)},
    {"salmon", hex(0xFA8072)},
    {"tomato", hex(0xFF6347)},
    {"crimson", hex(0xDC143C)},
    {"scarlet", hex(0xFF2400)},
    {"firebrick", hex(0xB22222)},
    {"ruby", hex(0xE0115F)},
    {"navy", hex(0x000080)},
    {"navyblue", hex(0x000080)},
    {"darkblue", hex(0x00008B)},
    {"lightblue", hex(0xADD8E6)},
    {"skyblue", hex(0x87CEEB)},
    {"steelblue", hex(0x4682B4)},
    {"royalblue", hex(0x4169E1)},
    {"midnightblue", hex(0x191970)},
    {"slateblue", hex(0x6A5ACD)},
    {"cadetblue", hex(0x5F9EA0)},
    {"sapphire", hex(0x0F52BA)},
    {"teal", hex(0x008080)},
    {"aqua", hex(0x00FFFF)},
    {"turquoise", hex(0x40E0D0)},
    {"aquamarine", hex(0x7FFFD4)},
    {"lime", hex(0x00FF00)},
    {"limegreen", hex(0x32CD32)},
    {"darkgreen", hex(0x006400)},
    {"lightgreen", hex(0x90EE90)},
    {"forestgreen", hex(0x228B22)},
    {"seagreen", hex(0x2E8B57)},
    {"springgreen", hex(0x00FF7F)},
    {"yellowgreen", hex(0x9ACD32)},
    {"olive", hex(0x808000)},
    {"olivedrab", hex(0x6B8E23)},
    {"emerald", hex(0x50C878)},
    {"jade", hex(0x00A86B)},
    {"mint", hex(0x98FF98)},
    {"goldenrod", hex(0xDAA520)},
    {"fuchsia", hex(0xFF00FF)},
    {"mauve", hex(0xE0B0FF)},
};

// No name in the table is longer than this; a longer word is none of them.
constexpr std::size_t longest_name = 16;
// Checked while compiling, because a name that breaks this could never be found: comparable()
// gives up on longer words, and a length of 0 means no match. Adding a longer name needs a larger
// longest_name.
static_assert([] {
    for (const NamedColour& c : table) {
        if (c.name.empty() || c.name.size() > longest_name) return false;
    }
    return true;
}());

// The name as the table stores names, into `out`; its length, or 0 when it
// cannot be one of them.
std::size_t comparable(std::string_view name, char (&out)[longest_name]) {
    std::size_t n = 0;
    for (const char c : name) {
        if (c == ' ' || c == '_' || c == '-') continue;
        // Reached only when one more character has to be stored, so a word of exactly 16 letters
        // passes, even with separators after it.
        if (n == longest_name) return 0;
        out[n++] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    // Works on the finished spelling, so "Slate-Grey" has become "slategrey" and now turns into
    // "slategray". The length stays the same. Writing the bound as i + 4 <= n keeps words under
    // four letters from wrapping the unsigned count.
    for (std::size_t i = 0; i + 4 <= n; ++i) {
        if (std::string_view(out + i, 4) == "grey") out[i + 2] = 'a';
    }
    return n;
}

}  // namespace

const NamedColour* find_named_colour(std::string_view name) {
    char text[longest_name];
    const std::size_t n = comparable(name, text);
    // Also the way out for an empty name or one made of separators alone.
    if (n == 0) return nullptr;
    // The buffer has no terminating null and is unset beyond n, so the length has to go with it.
    const std::string_view key(text, n);
    for (const NamedColour& c : table) {
        if (c.name == key) return &c;
    }
    return nullptr;
}

std::span<const NamedColour> named_colours() { return table; }

double linear_from_srgb(double c) {
    // Near black the curve is a straight line, above that a power: 0.5 gives about 0.214. A
    // negative component takes the straight part, so std::pow does not get a negative base.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Rgb linear_from_srgb(const Rgb& c) {
    return {linear_from_srgb(c.red), linear_from_srgb(c.green), linear_from_srgb(c.blue)};
}

}  // namespace vorn
