/*
 * Checks the text of vectors and triples, and where a common coordinate is replaced by its name.
 * Each write goes through the fixture's context, and flushed() returns the text and empties the
 * string, so a comparison sees only what came since the last one. Entries set in ctx.scene.names
 * last until cleared, which the first test uses to switch from z to y.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/emit.h"
#include "scene/vectors.h"
#include "scene_fixture.h"

namespace vorn {
namespace {

using VectorText = SceneText;

TEST_F(VectorText, PointWritersNameCommonValuesDerivedWritersNever) {
    ctx.scene.names[2] = true;
    emit_point_vector(ctx.scene, 1, 2.5, 0, true);
    EXPECT_EQ(flushed(), "< 1, 2.5, ZZ >, ");
    emit_point_vector(ctx.scene, 1, 2.5, 0, false);
    EXPECT_EQ(flushed(), "< 1, 2.5, ZZ > ");
    emit_point_triple(ctx.scene, 1, 2.5, 0);
    EXPECT_EQ(flushed(), "1 2.5 ZZ ");
    // Derived vectors keep the number 0 where the point writers gave ZZ, because a computed length
    // or angle that lands in the z slot is not the common coordinate.
    emit_vector(ctx.scene, 1, 2.5, 0, Trailer::none);
    EXPECT_EQ(flushed(), "< 1, 2.5, 0 >");
    emit_vector(ctx.scene, 3.741657, 0, 0, Trailer::space);
    EXPECT_EQ(flushed(), "< 3.741657, 0, 0 > ");
    emit_triple(ctx.scene, 0, -71.565051, 0);
    EXPECT_EQ(flushed(), "0 -71.565051 0");

    ctx.scene.names[2] = false;
    ctx.scene.names[1] = true;
    emit_point_vector(ctx.scene, 1, 2, 3, false);
    EXPECT_EQ(flushed(), "< 1, YY, 3 > ");
    emit_triple(ctx.scene, 1, 2, 3);
    EXPECT_EQ(flushed(), "1 2 3");
}

TEST_F(VectorText, VectorTrailers) {
    emit_vector(ctx.scene, 1, 2, 3, Trailer::comma);
    EXPECT_EQ(flushed(), "< 1, 2, 3 >, ");
    emit_vector(ctx.scene, 1, 2, 3, Trailer::space);
    EXPECT_EQ(flushed(), "< 1, 2, 3 > ");
    emit_vector(ctx.scene, 1, 2, 3, Trailer::none);
    EXPECT_EQ(flushed(), "< 1, 2, 3 >");
}

TEST_F(VectorText, NumbersTheFastFormatRefusesAreWrittenTheGeneralWay) {
    // A number of 2^64 or more, at each place, after others already
    // formatted into the room: the vector is still whole and in order.
    const double huge = 3e20;
    // 3e20 lies above 2^64, about 1.8e19, and a double holds it exactly, so the expected text is a
    // 3 and twenty zeros.
    emit_vector(ctx.scene, huge, 2, -0.0, Trailer::comma);
    EXPECT_EQ(flushed(), "< 300000000000000000000, 2, 0 >, ");
    emit_vector(ctx.scene, 1.25, -huge, 3, Trailer::space);
    EXPECT_EQ(flushed(), "< 1.25, -300000000000000000000, 3 > ");
    emit_point_vector(ctx.scene, 1, 2, huge, false);
    EXPECT_EQ(flushed(), "< 1, 2, 300000000000000000000 > ");
    emit_point_vector(ctx.scene, 0.5, 1e-7, 7, true);
    EXPECT_EQ(flushed(), "< 0.5, 0, 7 >, ");
}

TEST_F(VectorText, MacroLineEndCarriesTheContinuationWhenTheMacroGoesOn) {
    place.join = Join::macro_continued;
    end_macro_line(ctx.scene, place);
    EXPECT_EQ(flushed(), " \\\n");
    place.join = Join::none;
    end_macro_line(ctx.scene, place);
    EXPECT_EQ(flushed(), "\n");
}

}  // namespace
}  // namespace vorn
