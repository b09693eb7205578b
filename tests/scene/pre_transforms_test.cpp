#include <gtest/gtest.h>

#include "scene/pre_transforms.h"
#include "scene_fixture.h"

namespace vorn {
namespace {

using PreTransforms = SceneText;

TEST_F(PreTransforms, OnlyWithScOnPovRayAndPolyRayPrimitives) {
    const char* three =
        "translate < transx1, transy1, transz1 > scale < scalex1, scaley1, scalez1 > "
        "translate < transx2, transy2, transz2 > ";
    struct Case { Target target; bool sc, per_primitive; const char* text; };
    const Case cases[] = {
        {Target::target_povray, true, true, three},
        {Target::target_polyray, true, true, three},
        {Target::target_povray, true, false, ""},
        {Target::target_povray, false, true, ""},
        {Target::target_polyray, false, false, ""},
        {Target::target_vivid, true, true, ""},
    };
    for (const Case& c : cases) {
        opts.target = c.target;
        opts.pre_scalars = c.sc;
        ctx.per_primitive_transforms = c.per_primitive;
        write_pre_transforms(ctx);
        EXPECT_EQ(flushed(), c.text) << static_cast<int>(c.target) << c.sc << c.per_primitive;
    }
}

}  // namespace
}  // namespace vorn
