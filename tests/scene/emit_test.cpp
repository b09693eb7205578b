/*
 * Pins the exact text of numbers, pieces and indentation, and the way OutputFile buffers them. The
 * number tests call format_number on a context alone, while the tests of written text attach a
 * string and flush or close before comparing, since text can still sit in the buffer until then.
 * Refused numbers and failed writes both surface as RunFailure, whose whole message is compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "base/messages.h"
#include "scene/emit.h"
#include "support/run_helpers.h"

namespace vorn {
namespace {

// The places are set after the context is built, so this works only while the context sees later
// changes to opts. The text is copied into a string before ctx goes away.
std::string formatted(double value, int places) {
    Options opts;
    RunContext ctx{opts};
    opts.decimal_places = places;
    return std::string(format_number(ctx.scene, value));
}

TEST(FormatNumber, TrimsAsTheFormatRequires) {
    struct Case { double value; int places; const char* text; };
    // Zeros are cut only after a decimal point, so 100 at 0 places stays whole. An exact negative
    // zero loses its sign, while -0.0000001 rounds to zero and keeps it as "-0". Ties go to the
    // even digit: 0.5 gives 0 and 1.5 gives 2.
    const Case cases[] = {
        {1.5, 6, "1.5"},       {2, 6, "2"},          {100, 6, "100"},         {0.0, 6, "0"},
        {-0.0, 6, "0"},        {0.1234567, 6, "0.123457"}, {0.0000001, 6, "0"}, {-0.0000001, 6, "-0"},
        {2.5, 6, "2.5"},       {10, 6, "10"},        {-3.25, 6, "-3.25"},     {12.0000004, 6, "12"},
        {100, 0, "100"},       {10, 0, "10"},        {0, 0, "0"},             {-1.234, 2, "-1.23"},
        {0.5, 0, "0"},         {1.5, 0, "2"},        {123456789.123456789, 9, "123456789.123456791"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatted(c.value, c.places), c.text) << c.value << " at " << c.places;
}

TEST(FormatNumber, MatchesPrintfOnAWideRange) {
    Options opts;
    RunContext ctx{opts};
    char expected[512];
    double v = 1e-12;
    for (int i = 0; i < 20000; ++i, v *= -1.0031) {
        for (int places = 0; places <= 9; ++places) {
            opts.decimal_places = places;
            std::snprintf(expected, sizeof expected, "%.*f", places, v == 0.0 ? 0.0 : v);
            std::string want = expected;
            // printf pads to the full count, so 2.000000 is cut to "2." and then to "2". At 0
            // places there is no point to stop the loop, and 100 would become 1.
            if (places > 0) {
                while (want.back() == '0') want.pop_back();
                if (want.back() == '.') want.pop_back();
            }
            ASSERT_EQ(std::string(format_number(ctx.scene, v)), want) << v << " at " << places;
        }
    }
}

TEST(FormatNumber, RefusesNonFiniteValues) {
    Options opts;
    RunContext ctx{opts};
    for (double v : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
        try {
            format_number(ctx.scene, v);
            FAIL() << "accepted " << v;
        } catch (const RunFailure& f) {
            EXPECT_EQ(f.text, "\nVORN ERR: A number in the scene text is out of range.\n");
        }
    }
}

TEST(Emit, PiecesIndentationAndNames) {
    Options opts;
    RunContext ctx{opts};
    std::string out;
    ctx.scene.file.attach_string(out);
    emit(ctx.scene);
    emit_line(ctx.scene);
    emit(ctx.scene, "100%", " ", "%s");
    emit_line_indented(ctx.scene, 2, "a");
    emit_indented(ctx.scene, -1, "b");
    emit_indented(ctx.scene, 0, "c");
    ctx.scene.names[1] = true;
    ctx.scene.names[0] = false;
    // Index 1 names the y axis: x still prints 2.5, and y prints YY in place of 7 until the name
    // is cleared.
    emit_number(ctx.scene, 2.5, Axis::x, SeparatorKind::comma_space);
    emit_number(ctx.scene, 7, Axis::y, SeparatorKind::none);
    ctx.scene.names[1] = false;
    emit_number(ctx.scene, 7, Axis::y, SeparatorKind::comma);
    emit_number(ctx.scene, 7, Axis::y, SeparatorKind::space);
    ctx.scene.file.flush();
    EXPECT_EQ(out, "\n100% %s      a\nbc2.5, YY7,7 ");
}

TEST(OutputFile, AFullDeviceIsAWriteFailure) {
    OutputFile file;
    // On Linux this device opens normally but refuses data. The single byte waits in the buffer,
    // so the failure appears at close and not at write.
    ASSERT_TRUE(file.open("/dev/full"));
    file.write("x");
    try {
        file.close();
        FAIL() << "a write to /dev/full passed for success";
    } catch (const RunFailure& f) {
        EXPECT_EQ(f.text, "\nVORN ERR: A problem occurred writing the output file.\n");
    }
}

TEST(OutputFile, LargeWritesArriveWhole) {
    std::string out;
    OutputFile file;
    file.attach_string(out);
    std::string big(OutputFile::buffer_size * 2 + 17, 'q');
    file.write("a");
    file.write(big);
    file.put('z');
    file.close();
    EXPECT_EQ(out, "a" + big + "z");
}

// The order of the text holds however it arrives: long texts sent past the
// buffer, and the string collected into changed partway.
TEST(OutputFile, TextKeepsItsOrderPastTheBufferAndAcrossStrings) {
    std::string first;
    std::string second;
    // Small enough that 300 and 1000 characters exceed the room while single letters stay
    // buffered.
    OutputFile file(256);
    file.attach_string(first);
    const std::string long_text(1000, 'l');
    file.write("a");
    file.write_long(long_text);
    file.write("b");
    file.write(std::string(300, 'm'));  // past the room: whole, after the "b"
    EXPECT_EQ(file.buffered(), 0u);
    file.write("c");
    EXPECT_EQ(file.buffered(), 1u);
    file.attach_string(second);  // what is buffered is the first string's
    EXPECT_EQ(file.buffered(), 0u);
    file.write("d");
    file.close();
    EXPECT_EQ(first, "a" + long_text + "b" + std::string(300, 'm') + "c");
    EXPECT_EQ(second, "d");
}

}  // namespace
}  // namespace vorn
