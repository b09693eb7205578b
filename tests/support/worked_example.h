#pragma once

#include <string>

namespace vorn::testing {

// Two dots, a break, one dot; y, z and r are common to every dot. The
// layout tests check its scene text and the conversion tests the whole
// file around it, from these same texts.
inline const std::string worked_example = "0 0 0 1\n2 0 0 1\n\n5 0 0 1\n";

inline const std::string worked_example_povray =
    "union {\n"
    "   sphere { < 0, YY, ZZ >, RR }\n"
    "   cone  { < 0, YY, ZZ >, RR, < 2, YY, ZZ >, RR }\n"
    "   sphere { < 2, YY, ZZ >, RR }\n"
    "\n"
    "   cone  { < 2, YY, ZZ >, RR, < 5, YY, ZZ >, RR }\n"
    "   sphere { < 5, YY, ZZ >, RR }\n"
    "}\n";

// The link across the break opens the second cluster, whose box therefore
// starts from the first cluster's last dot.
inline const std::string worked_example_povray_bounded =
    "union {\n"
    "   union {\n"
    "      sphere { < 0, YY, ZZ >, RR }\n"
    "      cone  { < 0, YY, ZZ >, RR, < 2, YY, ZZ >, RR }\n"
    "      sphere { < 2, YY, ZZ >, RR }\n"
    "      // texture { dummy_subtexture }\n"
    "      bounded_by { box { < -1, -1, -1 >, < 3, 1, 1 > } }\n"
    "      // x-range: -1 to 3, ctr 1, rad 2\n"
    "      // y-range: -1 to 1, ctr 0, rad 1\n"
    "      // z-range: -1 to 1, ctr 0, rad 1\n"
    "   }\n"
    "   union {\n"
    "      cone  { < 2, YY, ZZ >, RR, < 5, YY, ZZ >, RR }\n"
    "      sphere { < 5, YY, ZZ >, RR }\n"
    "      bounded_by { box { < 1, -1, -1 >, < 6, 1, 1 > } }\n"
    "      // x-range: 1 to 6, ctr 3.5, rad 2.5\n"
    "      // y-range: -1 to 1, ctr 0, rad 1\n"
    "      // z-range: -1 to 1, ctr 0, rad 1\n"
    "   }\n"
    "   bounded_by { box { < -1, -1, -1 >, < 6, 1, 1 > } }\n"
    "   // x-range: -1 to 6, ctr 2.5, rad 3.5\n"
    "   // y-range: -1 to 1, ctr 0, rad 1\n"
    "   // z-range: -1 to 1, ctr 0, rad 1\n"
    "}\n";

inline const std::string worked_example_polyray =
    "object {\n"
    "   object { sphere < 0, YY, ZZ >, RR  } +\n"
    "   object { cone < 0, YY, ZZ >, RR, < 2, YY, ZZ >, RR } +\n"
    "   object { sphere < 2, YY, ZZ >, RR  } +\n"
    "\n"
    "   object { cone < 2, YY, ZZ >, RR, < 5, YY, ZZ >, RR } +\n"
    "   object { sphere < 5, YY, ZZ >, RR  }\n"
    "}\n";

// A sphere before a break ends its cluster's sum; the cluster object is
// itself a member of the outer sum, followed by an empty line.
inline const std::string worked_example_polyray_bounded =
    "object {\n"
    "   object {\n"
    "      object { sphere < 0, YY, ZZ >, RR  } +\n"
    "      object { cone < 0, YY, ZZ >, RR, < 2, YY, ZZ >, RR } +\n"
    "      object { sphere < 2, YY, ZZ >, RR  }\n"
    "      // dummy_subtexture\n"
    "      bounding_box < -1, -1, -1 >, < 3, 1, 1 > \n"
    "      // x-range: -1 to 3, ctr 1, rad 2\n"
    "      // y-range: -1 to 1, ctr 0, rad 1\n"
    "      // z-range: -1 to 1, ctr 0, rad 1\n"
    "   } +\n"
    "\n"
    "   object {\n"
    "      object { cone < 2, YY, ZZ >, RR, < 5, YY, ZZ >, RR } +\n"
    "      object { sphere < 5, YY, ZZ >, RR  }\n"
    "      bounding_box < 1, -1, -1 >, < 6, 1, 1 > \n"
    "      // x-range: 1 to 6, ctr 3.5, rad 2.5\n"
    "      // y-range: -1 to 1, ctr 0, rad 1\n"
    "      // z-range: -1 to 1, ctr 0, rad 1\n"
    "   }\n"
    "   bounding_box < -1, -1, -1 >, < 6, 1, 1 > \n"
    "   // x-range: -1 to 6, ctr 2.5, rad 3.5\n"
    "   // y-range: -1 to 1, ctr 0, rad 1\n"
    "   // z-range: -1 to 1, ctr 0, rad 1\n"
    "}\n";

// The header's measures of the dots 0 0 0 1 and 2 0 0 1, from the extents
// to the last normalization scalar.
inline const std::string two_dot_extents =
    "// Object extents -\n"
    "//    Minimum x:               -1\n"
    "//    Maximum x:               3\n"
    "//    Minimum y:               -1\n"
    "//    Maximum y:               1\n"
    "//    Minimum z:               -1\n"
    "//    Maximum z:               1\n"
    "//\n"
    "// Object dimensions -\n"
    "//    x:                       4\n"
    "//    y:                       2\n"
    "//    z:                       2\n"
    "\n"
    "// To center object at origin-\n"
    "//    on x, translate:         -1\n"
    "//    on y, translate:         0\n"
    "//    on z, translate:         0\n"
    "//\n"
    "// Normalization scalars:\n"
    "// center object, then scale accordingly-\n"
    "//    normalize all:           0.5\n"
    "//    normalize x only:        0.5\n"
    "//    normalize y only:        1\n"
    "//    normalize z only:        1\n";

}  // namespace vorn::testing
