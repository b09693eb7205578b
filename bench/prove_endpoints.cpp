// Checks the direct connector ends against the turned ones, byte for byte
// in the text the scene gets, on many millions of links at every place
// count: wherever direct_end_points accepts a link's two ends, all their
// coordinates must print as turned_point's do. Prints, for each kind of
// input and place count, the cases and how many fell back to the turns.
// Run by hand against a release build's library:
//   c++ -std=c++20 -O2 -ffp-contract=off -Isrc bench/prove_endpoints.cpp build/libvorn_lib.a -o /tmp/prove_endpoints
//   /tmp/prove_endpoints [links per kind, default 3000000] [seed]
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "base/dot_record.h"
#include "geometry/link_geometry.h"
#include "geometry/tangent_cone.h"
#include "scene/direct_end_points.h"
#include "scene/emit.h"
#include "scene/scene_writer.h"

namespace {

using vorn::DotRecord;
using vorn::Point3;

struct Tally {
    std::uint64_t cases[10] = {};
    std::uint64_t fell_back[10] = {};
};

std::uint64_t mismatches = 0;
vorn::Options options;
vorn::SceneWriter scene{options};

std::string text(double v, int places) {
    options.decimal_places = places;
    return std::string(vorn::format_number(scene, v));
}

// One link and two distances along it, checked at every place count.
void check(const DotRecord& first, const DotRecord& second, double start, double end, Tally& tally) {
    if (first.x == second.x && first.y == second.y && first.z == second.z) return;
    vorn::LinkGeometry g = vorn::compute_link_span(first, second);
    if (!(g.length > 0.0) || !std::isfinite(g.length)) return;
    const bool from_origin = first.x == 0.0 && first.y == 0.0 && first.z == 0.0;
    vorn::LinkGeometry turned = g;
    vorn::compute_link_angles(turned);
    const vorn::LinkTurns turns = vorn::link_turns(turned);
    const Point3 want_start = vorn::turned_point(turned, turns, first, from_origin, start);
    const Point3 want_end = vorn::turned_point(turned, turns, first, from_origin, end);
    const double want[6] = {want_start.x, want_start.y, want_start.z, want_end.x, want_end.y, want_end.z};
    for (const double w : want) {
        if (!std::isfinite(w)) return;
    }
    for (int p = 0; p <= 9; ++p) {
        ++tally.cases[p];
        Point3 got_start, got_end;
        if (!vorn::direct_end_points(first, g, start, end, p, got_start, got_end)) {
            ++tally.fell_back[p];
            continue;
        }
        const double got[6] = {got_start.x, got_start.y, got_start.z, got_end.x, got_end.y, got_end.z};
        for (int i = 0; i < 6; ++i) {
            const std::string a = text(want[i], p), b = text(got[i], p);
            if (a != b && ++mismatches <= 20) {
                std::printf("MISMATCH at %d places, coordinate %d: turned %s (%a) direct %s (%a); first %a %a %a "
                            "second %a %a %a distances %a %a\n",
                            p, i, a.c_str(), want[i], b.c_str(), got[i], first.x, first.y, first.z, second.x,
                            second.y, second.z, start, end);
            }
        }
    }
}

// Both ends of the tangent cone, as the writer places them.
void check_cone(const DotRecord& first, const DotRecord& second, Tally& tally) {
    const vorn::LinkGeometry g = vorn::compute_link_span(first, second);
    const vorn::RadiusOrder order = vorn::radius_order(first.r, second.r);
    if (order == vorn::RadiusOrder::radii_equal) return;
    const vorn::TangentCone cone = order == vorn::RadiusOrder::first_larger
                                       ? vorn::compute_tangent_cone(first.r, second.r, g.length)
                                       : vorn::compute_tangent_cone(second.r, first.r, g.length);
    const vorn::ConnectorEnds ends = vorn::connector_ends(order, cone, first.r, second.r, g.length);
    check(first, second, ends.start, ends.end, tally);
}

std::mt19937_64 rng;

double uniform(double lo, double hi) { return lo + (hi - lo) * (static_cast<double>(rng() >> 11) * 0x1p-53); }

// A number with `decimals` decimals, as a dots file gives it.
double decimal(double lo, double hi, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(uniform(lo, hi) * scale) / scale;
}

double random_magnitude(int lo_exp, int hi_exp) {
    const double m = uniform(1.0, 2.0);
    const int e = lo_exp + static_cast<int>(rng() % static_cast<unsigned>(hi_exp - lo_exp + 1));
    return (rng() & 1 ? -1.0 : 1.0) * std::ldexp(m, e);
}

void report(const char* kind, const Tally& t) {
    std::printf("%-30s", kind);
    for (int p = 0; p <= 9; ++p) {
        const double rate = t.cases[p] ? 100.0 * static_cast<double>(t.fell_back[p]) / static_cast<double>(t.cases[p]) : 0;
        std::printf(" %5.2f%%", rate);
    }
    std::printf("   %llu cases a place count\n", static_cast<unsigned long long>(t.cases[0]));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const long n = argc > 1 ? std::atol(argv[1]) : 3000000;
    rng.seed(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20261221);

    std::printf("links whose ends fell back to the turns, at 0 to 9 places\n");
    Tally total;
    auto add = [&total](const Tally& t) {
        for (int p = 0; p <= 9; ++p) {
            total.cases[p] += t.cases[p];
            total.fell_back[p] += t.fell_back[p];
        }
    };

    {  // Chains of 3-decimal dots as generated benchmark data has them.
        Tally t;
        DotRecord a{uniform(-50, 50), uniform(-50, 50), uniform(-50, 50), 0.3};
        for (long i = 0; i < n; ++i) {
            DotRecord b{decimal(a.x - 0.5, a.x + 0.5, 3), decimal(a.y - 0.5, a.y + 0.5, 3),
                        decimal(a.z - 0.5, a.z + 0.5, 3), decimal(0.1, 0.5, 3)};
            if (i % 1000 == 0) b = {decimal(-50, 50, 3), decimal(-50, 50, 3), decimal(-50, 50, 3), 0.25};
            check_cone(a, b, t);
            a = b;
        }
        report("3-decimal chains, cone ends", t);
        add(t);
    }
    {  // The exact end lands within 2^-47 to 2^-58 of a rounding boundary,
       // relatively, on one axis, at one place count.
        Tally t;
        for (long i = 0; i < n; ++i) {
            const int p = static_cast<int>(i % 10);
            const int decimals = static_cast<int>(rng() % 4);
            const DotRecord a{decimal(-100, 100, decimals), decimal(-100, 100, decimals), decimal(-100, 100, decimals), 1};
            DotRecord b{a.x + decimal(-3, 3, 3), a.y + decimal(-3, 3, 3), a.z + decimal(-3, 3, 3), 1};
            if (i % 7 == 0) b.y = a.y;
            if (i % 11 == 0) b.z = a.z;
            if (i % 13 == 0) b.x = a.x;
            const vorn::LinkGeometry g = vorn::compute_link_span(a, b);
            if (g.length == 0.0) continue;
            const int axis = static_cast<int>(rng() % 3);
            const double from[3] = {a.x, a.y, a.z};
            const double diff[3] = {g.difference.x, g.difference.y, g.difference.z};
            if (diff[axis] == 0.0) continue;
            const double unit = std::pow(10.0, -p);
            const double end_near = from[axis] + uniform(-2, 2) * diff[axis];
            const double tie = (std::floor(end_near / unit) + 0.5) * unit;
            const double target = tie * (1.0 + std::ldexp(uniform(-1, 1), -47 - static_cast<int>(rng() % 12)));
            const double distance = (target - from[axis]) * g.length / diff[axis];
            check(a, b, distance, i % 2 ? 0.0 : distance * uniform(0.5, 2), t);
        }
        report("ends near rounding boundaries", t);
        add(t);
    }
    {  // Along the axes and in the axis planes, both signs and -0.
        Tally t;
        const double zeros[] = {0.0, -0.0};
        for (long i = 0; i < n / 4; ++i) {
            DotRecord a{decimal(-10, 10, 3), decimal(-10, 10, 3), decimal(-10, 10, 3), 0.5};
            if (i % 5 == 0) a = {zeros[i % 2], zeros[(i / 2) % 2], zeros[(i / 4) % 2], 0.5};
            DotRecord b{a.x + decimal(-3, 3, 3), a.y + decimal(-3, 3, 3), a.z + decimal(-3, 3, 3), 0.2};
            const unsigned mask = static_cast<unsigned>(rng() % 7);  // not all three
            if (mask & 1) b.x = a.x;
            if (mask & 2) b.y = a.y;
            if (mask & 4) b.z = a.z;
            b.r = decimal(0.05, 0.9, 3);
            check_cone(a, b, t);
            check(a, b, uniform(-5, 5), uniform(-5, 5), t);
        }
        report("axes, planes and the origin", t);
        add(t);
    }
    {  // Huge and tiny coordinates and distances, and everything between.
        Tally t;
        for (long i = 0; i < n / 2; ++i) {
            const int range = static_cast<int>(i % 4);
            const int lo = range == 0 ? -1070 : range == 1 ? -40 : range == 2 ? 20 : -600;
            const int hi = range == 0 ? -500 : range == 1 ? 40 : range == 2 ? 1000 : 600;
            const DotRecord a{random_magnitude(lo, hi), random_magnitude(lo, hi), random_magnitude(lo, hi), 1};
            DotRecord b{a.x + random_magnitude(lo, hi), a.y + random_magnitude(lo, hi), a.z + random_magnitude(lo, hi), 2};
            check(a, b, random_magnitude(lo, hi), random_magnitude(lo, hi), t);
        }
        report("huge, tiny and mixed scales", t);
        add(t);
    }
    report("all", total);
    std::printf("%s: %llu mismatches\n", mismatches == 0 ? "ALL EQUAL" : "FAILURES",
                static_cast<unsigned long long>(mismatches));
    return mismatches == 0 ? 0 : 1;
}
