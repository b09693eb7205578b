#include "base/dialect.h"

namespace vorn {
namespace {

constexpr std::array<std::string_view, 3> xyz = {"// x", "// y", "// z"};

// In the order of Target.
const Dialect dialects[] = {
    {
        "POV-Ray 2.0", "POV-Ray ", {}, true,
        "#declare ", " =", "union {", "texture { ", " }", "", "#declare ", " = (", "texture { ", " } ", "cone { ", "cone  { ",
        "bounded_by { ", "box { ", "} }", xyz,
        {}, 0,
    },
    {
        "Vivid 2.0", "Vivid ", {}, false,
        "#define ", " \\ ", "", "", "", "", "#define ", " (", "", " ", "", "",
        "", "", "", {"// x", "// z", "// y"},  // Vivid's y axis is up: the range comments say so
        {{{[](const Options& o) { return o.quadric_spheres; }, "qs"},
          {[](const Options& o) { return o.quadric_cones; }, "qc"},
          {[](const Options& o) { return o.bound_with_spheres; }, "bs"},
          {[](const Options& o) { return o.verbose_bounding; }, "bv"},
          {[](const Options& o) { return o.pre_scalars; }, "sc"},
          {[](const Options& o) { return o.fudge_percent != 0.0; }, "f"}}},
        6,
    },
    {
        "PolyRay", "Polyray ",
        {"// If you are using a version of PolyRay prior to 1.4, you will need to", "// delete these comment lines."},
        false,
        "define ", "", "object {", "", "", " +", "define ", " (", "", " ", "object { cone ", "object { cone ",
        "bounding_box ", "", "", xyz,
        {{{[](const Options& o) { return o.quadric_cones; }, "qc"},
          {[](const Options& o) { return o.verbose_bounding; }, "bv"},
          {[](const Options& o) { return o.bound_with_spheres; }, "bs"}}},
        3,
    },
};

}  // namespace

const Dialect& dialect_of(Target target) { return dialects[static_cast<int>(target)]; }

}  // namespace vorn
