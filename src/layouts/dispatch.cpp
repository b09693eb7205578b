#include "layouts/dispatch.h"

#include "layouts/grouped_layouts.h"
#include "layouts/multi_layouts.h"
#include "layouts/single_layouts.h"
#include "layouts/vivid_layouts.h"

namespace vorn {
namespace {

using LayoutWriter = void (*)(LayoutWalk& walk);

// One row a target, in the order of Target; one column a layout form, in
// the order of LayoutForm.
constexpr LayoutWriter writers[3][5] = {
    {write_single_povray, write_spheres_povray, write_cones_povray, write_grouped_povray, write_multi},
    {write_single_vivid, write_spheres_only_vivid, write_cones_only_vivid, write_grouped_vivid, write_multi_vivid},
    {write_single_polyray, write_spheres_polyray, write_cones_polyray, write_grouped_polyray, write_multi},
};

}  // namespace

void dispatch_layout(LayoutWalk& walk) {
    const auto target = static_cast<int>(walk.options.target);
    const auto layout = static_cast<int>(walk.options.layout);
    writers[target][layout](walk);
}

}  // namespace vorn
