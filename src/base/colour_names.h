#pragma once

#include <span>
#include <string_view>

namespace vorn {

// A colour as people name it: sRGB components from 0 to 1.
struct Rgb {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
};

// A common colour word that a texture name may be, such as "Red" or "Gold".
// `metal` marks the metals (Gold, Silver, Copper, Brass, Bronze), which a
// renderer shows with a metallic finish.
struct NamedColour {
    std::string_view name;
    Rgb srgb;
    bool metal = false;
};

// The colour a name stands for, or nullptr. Case does not matter, nor do
// spaces, '_' and '-' ("forest_green" is ForestGreen), and "grey" is "gray".
const NamedColour* find_named_colour(std::string_view name);

// Every known colour, each under one spelling: lower case, no separators.
std::span<const NamedColour> named_colours();

// sRGB's transfer function undone: the linear light renderers mix.
double linear_from_srgb(double component);
Rgb linear_from_srgb(const Rgb& colour);

}  // namespace vorn
