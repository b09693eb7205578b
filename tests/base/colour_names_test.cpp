/*
 * Checks the lookup of colours by texture name and the change from sRGB to linear light. Lookups
 * are tried with varied spellings, with near misses that must give null, and with each entry of
 * the table itself. The conversion is then checked on single channels and on a whole colour taken
 * from the table.
 */
#include "base/colour_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vorn {
namespace {

TEST(ColourNames, TextureNamesFindTheirColourWhateverTheirSpelling) {
    struct Case {
        const char* name;
        Rgb srgb;
        bool metal;
    };
    // Letter case, underscores, hyphens and spaces make no difference, and grey and gray are one
    // word. Channels are eighths-bit values over 255, and only gold and silver here are metals.
    const Case cases[] = {
        {"Red", {1, 0, 0}, false},
        {"RED", {1, 0, 0}, false},
        {"blue", {0, 0, 1}, false},
        {"White", {1, 1, 1}, false},
        {"Black", {0, 0, 0}, false},
        {"Gold", {1, 215 / 255.0, 0}, true},
        {"silver", {192 / 255.0, 192 / 255.0, 192 / 255.0}, true},
        {"Forest_Green", {34 / 255.0, 139 / 255.0, 34 / 255.0}, false},
        {"forest-green", {34 / 255.0, 139 / 255.0, 34 / 255.0}, false},
        {"Sky Blue", {135 / 255.0, 206 / 255.0, 235 / 255.0}, false},
        {"Grey", {128 / 255.0, 128 / 255.0, 128 / 255.0}, false},
        {"DarkGrey", {169 / 255.0, 169 / 255.0, 169 / 255.0}, false},
        {"dark_gray", {169 / 255.0, 169 / 255.0, 169 / 255.0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NamedColour* found = find_named_colour(c.name);
        // The entry is dereferenced below, so a missing name must end the test here.
        ASSERT_NE(found, nullptr);
        EXPECT_DOUBLE_EQ(found->srgb.red, c.srgb.red);
        EXPECT_DOUBLE_EQ(found->srgb.green, c.srgb.green);
        EXPECT_DOUBLE_EQ(found->srgb.blue, c.srgb.blue);
        EXPECT_EQ(found->metal, c.metal);
    }
}

TEST(ColourNames, OtherWordsAreNoColour) {
    // The whole name has to match: a shortened name, a longer word, an added digit or a second
    // word after the colour is refused, as are empty, separator-only, non-ASCII and overlong
    // names.
    for (const char* name : {"", "_", "Re", "Reddish", "Red2", "MyTexture", "Gold_Metal", "Rød",
                             "averyveryverylongname_red", "redredredredredredred"}) {
        EXPECT_EQ(find_named_colour(name), nullptr) << name;
    }
}

TEST(ColourNames, EveryEntryIsFoundUnderItsOwnNameAndIsAColour) {
    std::set<std::string> seen;
    for (const NamedColour& c : named_colours()) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_TRUE(seen.insert(std::string(c.name)).second) << "listed twice";
        // Compares addresses, not values: an entry hidden behind another that matches the same
        // spelling would fail here.
        EXPECT_EQ(find_named_colour(c.name), &c);
        for (const double v : {c.srgb.red, c.srgb.green, c.srgb.blue}) {
            EXPECT_GE(v, 0.0);
            EXPECT_LE(v, 1.0);
        }
    }
}

TEST(ColourNames, LinearLightFromSrgb) {
    EXPECT_DOUBLE_EQ(linear_from_srgb(0.0), 0.0);
    EXPECT_DOUBLE_EQ(linear_from_srgb(1.0), 1.0);
    EXPECT_NEAR(linear_from_srgb(0.5), 0.21404, 1e-5);
    // 0.04 lies on the straight part of the sRGB curve near black, where the value is just divided
    // by 12.92; 0.5 above lies on the power part.
    EXPECT_NEAR(linear_from_srgb(0.04), 0.04 / 12.92, 1e-12);
    const Rgb gold = linear_from_srgb(find_named_colour("gold")->srgb);
    // Green is 215 / 255, about 0.843, before the conversion; red and blue sit at the ends of the
    // range and stay as they are.
    EXPECT_NEAR(gold.green, 0.67954, 1e-5);
    EXPECT_DOUBLE_EQ(gold.red, 1.0);
    EXPECT_DOUBLE_EQ(gold.blue, 0.0);
}

}  // namespace
}  // namespace vorn
