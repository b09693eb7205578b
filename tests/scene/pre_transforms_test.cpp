/*
 * Checks the text write_pre_transforms produces: the whole chain of translate, scale and translate
 * when it is called without a place or with one whose transforms flag is set, and nothing when
 * that flag is clear.
 */
#include <gtest/gtest.h>

#include "scene/pre_transforms.h"
#include "scene_fixture.h"

namespace vorn {
namespace {

using PreTransforms = SceneText;

TEST_F(PreTransforms, OnThePrimitivesThePlaceGivesThemTo) {
    const std::string three =
        "translate < transx1, transy1, transz1 > scale < scalex1, scaley1, scalez1 > "
        "translate < transx2, transy2, transz2 > ";
    write_pre_transforms(ctx.scene);
    EXPECT_EQ(flushed(), three);
    place.transforms = true;
    write_pre_transforms(ctx.scene, place);
    EXPECT_EQ(flushed(), three);
    place.transforms = false;
    write_pre_transforms(ctx.scene, place);
    EXPECT_EQ(flushed(), "");
}

}  // namespace
}  // namespace vorn
