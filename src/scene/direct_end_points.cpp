#include "scene/direct_end_points.h"

#include <cmath>
#include <cstdint>

namespace vorn {

// Why the direct point prints as the turned one does.
//
// u = 2^-53. Take the link's computed difference (dx, dy, dz), the
// distance d and the first centre as exact; the true end point is
// X* = first.x + d * dx / l, l = sqrt(dx^2 + dy^2 + dz^2) exactly (y, z
// alike). Below every input is zero or within [2^-500, 2^500] in
// magnitude, so no square overflows or underflows; a product that
// underflows later adds at most 2^-1075, far below the margin's 2^-546.
//
// Turned point. libm's sin, cos and atan2 are taken to err by at most
// N = 4 ulp (four times glibc's documented bound for x86_64).
//  - h = sqrt(dx^2 + dz^2) has a relative error below 2.01u, which moves
//    atan2(dy, h) by at most 1.01u (|y h| / (y^2 + h^2) <= 1/2).
//  - The angles are turned into degrees by k = 45 / atan(1) and back by
//    atan(1) * 4 / 180: with their own roundings and the two products,
//    theta = -angle * (1 + e), |e| <= 6.01u.
//  - Elevation: |theta_E + e*| <= 1.01u + N pi u + (pi/2) 6.01u = 23.0u;
//    azimuth: |theta_A - a*| <= 2 N pi u + pi 6.01u = 44.0u. The forced
//    angles (0, +-90) err less.
//  - cos and sin then err by those plus N * 2u: eE = 31.0u, eA = 52.0u.
//  - x = fl(cA fl(cE d)) and z alike: |x - d cos a* cos e*| <=
//    |d| (eA + eE + eA eE + 2.01u) <= 85.1u |d|; y = -fl(sE d) errs by
//    32.1u |d|. A skipped turn (zero angle) is exact: its angle is zero only
//    for a zero difference (dy for the elevation, dz with dx >= 0 for the
//    azimuth); with the bounds above no other angle rounds to zero.
//  - Moving to the first centre adds u |value|.
// Direct point: l's three squares, two sums and root err 2.51u; 1 / l,
// the two products and the sum give |X - X*| <= 5.6u |d| + u |X|.
//
// So the two computed values lie within M = 91u |d| + 2.1u |X| of each
// other; the code takes 128u |d| + 4u |X|. The printed text (correctly
// rounded to p places, trailing zeros cut, a negative value that rounds to
// zero shown as "-0", zero as "0") is the same for every value strictly
// between two neighbouring boundaries (n + 1/2) 10^-p, n an integer, and
// 0. When [X - M, X + M] holds none of them, both print the same. The test
// works on |X| 10^p below 2^40, where its own roundings are below 4u
// (|X| 10^p + 1), which it adds to the margin (with a few per cent to
// spare for the roundings of the margin itself).
//
// A distance of zero leaves the turned point exactly at the first centre
// (every product is a zero), as it does the direct one.
//
// bench/prove_endpoints.cpp compares the bytes of both on many millions
// of links at every place count.

namespace {

constexpr double unit = 0x1p-53;
constexpr double smallest = 0x1p-500;
constexpr double largest = 0x1p500;
constexpr double scales[10] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

bool moderate(double v) {
    const double a = std::fabs(v);
    return a == 0.0 || (a >= smallest && a <= largest);
}

// The margin around a coordinate X of an end at distance d is
// M = base + 4u |X|, base = 128u |d|. Scaled by 10^p, the test below asks
// for more than M 10^p + 4u (|X| 10^p + 1) between X 10^p and the nearest
// half-integer, that is base 10^p + 4u + 8u |X| 10^p (`scaled_base` holds
// the first two terms); and |X| > 3 base keeps zero out of reach, as
// 3 base > 2M for any |X| where it holds.
struct Margin {
    double zero;         // 3 base
    double scaled_base;  // base 10^p + 4u
    double scale;        // 10^p
};

bool clear_of_boundaries(double v, const Margin& m) {
    const double a = std::fabs(v);
    const double scaled = a * m.scale;
    const double bounded = scaled < 0x1p40 ? scaled : 0.0;  // converts without overflow
    const double fraction = bounded - static_cast<double>(static_cast<std::int64_t>(bounded));
    // Combined without branches: nearly every coordinate passes.
    return (a > m.zero) & (scaled < 0x1p40) & (std::fabs(fraction - 0.5) > m.scaled_base + 8.0 * unit * scaled);
}

bool end_point(const DotRecord& first, const Point3& dv, double distance, double inverse_length, double scale,
               Point3& out) {
    if (distance == 0.0) {
        // Turned, a point at the first centre stays there exactly, bar the
        // sign of a zero, which does not print.
        out = {first.x + 0.0, first.y + 0.0, first.z + 0.0};
        return true;
    }
    const double reach = std::fabs(distance);
    if (!(reach >= smallest && reach <= largest)) return false;
    const double along = distance * inverse_length;
    out = {first.x + along * dv.x, first.y + along * dv.y, first.z + along * dv.z};
    const double base = 128.0 * unit * reach;
    const Margin m{3.0 * base, base * scale + 4.0 * unit, scale};
    // All three tested, without a branch between them.
    const int clear = static_cast<int>(clear_of_boundaries(out.x, m)) &
                      static_cast<int>(clear_of_boundaries(out.y, m)) & static_cast<int>(clear_of_boundaries(out.z, m));
    return clear != 0;
}

}  // namespace

bool direct_end_points(const DotRecord& first, const LinkGeometry& g, double start, double end, int places,
                       Point3& start_point, Point3& end_point_out) {
    if (static_cast<unsigned>(places) > 9) return false;
    const Point3& dv = g.difference;
    if (!moderate(dv.x) || !moderate(dv.y) || !moderate(dv.z)) return false;
    if (!(std::fabs(first.x) <= largest && std::fabs(first.y) <= largest && std::fabs(first.z) <= largest)) {
        return false;
    }
    const double inverse_length = 1.0 / g.length;
    const double scale = scales[places];
    const bool start_clear = end_point(first, dv, start, inverse_length, scale, start_point);
    const bool end_clear = end_point(first, dv, end, inverse_length, scale, end_point_out);
    return start_clear && end_clear;
}

}  // namespace vorn
