#include "scene/written_alike.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "scene/emit.h"

namespace vorn {

namespace {

constexpr double place_unit[10] = {1, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8, 1e-9};

std::string_view as_read(std::string_view text) { return text == "-0" ? std::string_view("0") : text; }

}  // namespace

bool written_alike(SceneWriter& scene, double a, double b) {
    if (a == b) return true;
    // Rounding to a grid of one unit keeps values more than a unit apart
    // apart; three units leave room for the rounding of the difference.
    const int places = scene.options.decimal_places;
    const double unit = places >= 0 && places <= 9 ? place_unit[places] : 0.0;
    if (!(std::fabs(a - b) <= 3.0 * unit)) return false;
    char first[400];
    const std::string_view a_text = format_number(scene, a);
    if (a_text.size() > sizeof first) return false;
    std::memcpy(first, a_text.data(), a_text.size());
    const std::string_view b_text = format_number(scene, b);
    return as_read(std::string_view(first, a_text.size())) == as_read(b_text);
}

bool points_written_alike(SceneWriter& scene, const Point3& a, const Point3& b, bool through_names) {
    const auto axis = [&](int i, double u, double v) {
        return (through_names && scene.names[static_cast<std::size_t>(i)]) || written_alike(scene, u, v);
    };
    return axis(0, a.x, b.x) && axis(1, a.y, b.y) && axis(2, a.z, b.z);
}

}  // namespace vorn
