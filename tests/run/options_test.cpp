/*
 * Checks how the words of a command line become the settings of a RunContext, or the one message
 * that refuses them. Most tests are tables of Case rows, which run_cases sends one by one through
 * parse; the small text builders spell out the expected messages. The later tests pin down the
 * order of the checks: a wrong word comes first, then pairs of options that exclude each other,
 * then options the chosen target lacks. Only one message comes out, so that order decides which
 * one the user sees.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run/options.h"
#include "run/run_failure.h"

namespace vorn {
namespace {

using Words = std::vector<std::string>;
using Check = std::function<void(const RunContext&)>;

// The message the words end with, or "" when they are accepted.
std::string parse(const Words& words, RunContext& ctx) {
    // Only RunFailure is turned into text; another exception would go on to GoogleTest and fail
    // the test. The context belongs to the caller, who can look at its fields afterwards or parse
    // into it a second time.
    try {
        parse_options(words, ctx);
    } catch (const RunFailure& failure) {
        return failure.text;
    }
    return "";
}

// Unlike the other messages, this one has no line break in front.
std::string invalid(const std::string& word) { return "VORN ERR: Invalid option: " + word + "\n"; }
std::string fatal(const std::string& text) { return "\nVORN ERR: " + text + "\n"; }
// The names go in the order of the message, not of the command line: {\"p\", \"v\"} also expects
// \"/v and /p\".
std::string conflict(const std::string& a, const std::string& b) {
    return "\nVORN ERR: /" + a + " and /" + b + " cannot be combined\n";
}
std::string unsupported(const std::string& keyword, const std::string& target) {
    return "\nVORN ERR: VORN does not support the /" + keyword + " parameter for " + target + " in this version.\n";
}

// With an empty message and no check, a row claims no more than that the words are accepted.
struct Case {
    Words words;
    std::string message;  // "" : accepted, then `check` holds
    Check check = nullptr;
};

// Every row gets a new RunContext, so no setting leaks into the next. The brackets in the trace
// make empty words and spaces visible: {\"i\", \"\"} is shown as [i][].
void run_cases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& w : c.words) shown += "[" + w + "]";
        SCOPED_TRACE(shown);
        RunContext ctx;
        EXPECT_EQ(parse(c.words, ctx), c.message);
        // This looks at the expected message, not at the actual one, so a row that is wrongly
        // refused may report its fields as well as the message.
        if (c.message.empty() && c.check) c.check(ctx);
    }
}

// Letters of an option may be in either case and may follow one - or /, but not two. Some options
// must stand alone, as cx is refused; others are known by their first two or three characters, as
// qtx is still qt.
TEST(Options, WordsToOutcome) {
    const auto connect = [](const RunContext& c) { EXPECT_TRUE(c.connect_ends); };
    const auto quiet = [](const RunContext& c) { EXPECT_TRUE(c.quiet); };
    const auto input_is_file_dat = [](const RunContext& c) { EXPECT_EQ(c.input_name, "file.dat"); };
    run_cases({
        // Prefixes and case.
        {{"-C"}, "", connect},
        {{"/c"}, "", connect},
        {{"c"}, "", connect},
        {{"QT"}, "", quiet},
        {{"qt"}, "", quiet},
        {{"-Qt"}, "", quiet},
        {{"--c"}, invalid("--c")},
        {{"-"}, invalid("-")},
        {{"/"}, invalid("/")},
        {{""}, invalid("")},
        // Forms: alone, first two, first three.
        {{"cx"}, invalid("cx")},
        {{"-m3"}, invalid("-m3")},
        {{"bx"}, invalid("bx")},
        {{"d5"}, invalid("d5")},
        {{"q"}, invalid("q")},
        {{"qtx"}, "", quiet},
        {{"bsx"}, "", [](const RunContext& c) { EXPECT_TRUE(c.bound_with_spheres); }},
        {{"sv1x"}, "", [](const RunContext& c) {
             // The three-character form is tried ahead of the two-character one: sv1x means sv1,
             // and sv stays off.
             EXPECT_TRUE(c.sphere_variant1);
             EXPECT_FALSE(c.sphere_verbose);
         }},
        {{"sv"}, "", [](const RunContext& c) { EXPECT_TRUE(c.sphere_verbose); }},
        {{"sv3"}, invalid("sv3")},
        {{"vxw"}, invalid("vxw")},
        {{"vx"}, invalid("vx")},
        {{"VXRq"}, "", [](const RunContext& c) {
             EXPECT_TRUE(c.exclude_common_r);
             EXPECT_FALSE(c.exclude_common_x);
         }},
        {{"hello"}, invalid("hello")},
        // Arguments: same word or next word, whatever it holds.
        {{"o"}, fatal("Missing output filename")},
        {{"o", "-c"}, "", [](const RunContext& c) {
             // An option that lacks its argument takes the next word whole, so this -c is a file
             // name and does not connect the ends.
             EXPECT_EQ(c.output_name, "-c");
             EXPECT_FALSE(c.connect_ends);
         }},
        {{"ifile.dat"}, "", input_is_file_dat},
        {{"-ifile.dat"}, "", input_is_file_dat},
        {{"i", "file.dat"}, "", input_is_file_dat},
        {{"-tuMyTex"}, "", [](const RunContext& c) {
             EXPECT_EQ(c.texture_name, "MyTex");
             EXPECT_TRUE(c.texture_named);
         }},
        {{"CTGold"}, "", [](const RunContext& c) {
             EXPECT_EQ(c.cone_texture_name, "Gold");
             EXPECT_TRUE(c.cone_texture_named);
         }},
        {{"st", "/Red"}, "", [](const RunContext& c) {
             // The slash stays, since prefixes are stripped from option words and not from
             // arguments.
             EXPECT_EQ(c.sphere_texture_name, "/Red");
             EXPECT_TRUE(c.sphere_texture_named);
         }},
        {{"nMyThing", "n", "Other"}, "", [](const RunContext& c) {
             // A repeated option is no fault; the last name given holds.
             EXPECT_EQ(c.object_name, "Other");
             EXPECT_TRUE(c.object_named);
         }},
        {{"i"}, fatal("Missing input filename")},
        {{"n"}, fatal("Missing object name")},
        {{"f"}, fatal("Missing fudge value")},
        {{"tu"}, fatal("Missing texture name")},
        {{"ct"}, fatal("Missing texture name")},
        {{"st"}, fatal("Missing texture name")},
        {{"tc"}, fatal("Missing cone texture name")},
        {{"ts"}, fatal("Missing sphere texture name")},
        {{"i", ""}, "", [](const RunContext& c) { EXPECT_EQ(c.input_name, ""); }},
        {{"o" + std::string(300, 'x')}, "", [](const RunContext& c) { EXPECT_EQ(c.output_name, std::string(300, 'x')); }},
        // Decimal places.
        {{"3"}, "", [](const RunContext& c) { EXPECT_EQ(c.decimal_places, 3); }},
        {{"-0"}, "", [](const RunContext& c) { EXPECT_EQ(c.decimal_places, 0); }},
        {{"12"}, invalid("12")},
        // v and p: raised at the second of them, before later words.
        {{"v", "p"}, conflict("v", "p")},
        {{"p", "v"}, conflict("v", "p")},
        {{"v", "p", "cx"}, conflict("v", "p")},
        {{"v", "p", "o"}, conflict("v", "p")},
        {{"cx", "v", "p"}, invalid("cx")},
        {{"v", "v"}, "", [](const RunContext& c) { EXPECT_EQ(c.target, Target::target_vivid); }},
        {{"p", "p"}, "", [](const RunContext& c) { EXPECT_EQ(c.target, Target::target_polyray); }},
        // The check order decides, and invalid words come first.
        {{"so", "co"}, conflict("so", "co")},
        {{"co", "so"}, conflict("so", "co")},
        {{"so", "co", "cx"}, invalid("cx")},
        {{"vxa"}, "", [](const RunContext& c) {
             EXPECT_TRUE(c.exclude_common_all && c.exclude_common_x && c.exclude_common_y && c.exclude_common_z &&
                         c.exclude_common_r);
         }},
        {{"v", "f", "0"}, "", [](const RunContext& c) { EXPECT_EQ(c.fudge_percent, 0.0); }},
        {{"v", "f", "5"}, unsupported("f", "Vivid")},
        {{"p", "bs"}, unsupported("bs", "Polyray")},
        {{"p", "qs"}, "", [](const RunContext& c) { EXPECT_TRUE(c.quadric_spheres); }},
    });
}

// Reading stops at the first character that cannot belong to a whole number, and the sign is then
// dropped: \"2.5\" gives 2, \"0x10\" gives 0 and \"-32769\" gives 32769, where 16 bits would have
// wrapped. Text without leading digits gives 0. 400 nines stop at the largest 64-bit value, which
// as a double is 2 to the power 63.
TEST(Options, FudgeIsReadAsAnIntegerWithoutWrapping) {
    const std::vector<std::pair<std::string, double>> cases = {
        {"10", 10.0},     {"-10", 10.0},       {"2.5", 2.0},        {"  +7x", 7.0}, {"\t-3", 3.0},
        {"abc", 0.0},     {"", 0.0},           {"- 5", 0.0},        {"0x10", 0.0},  {"40000", 40000.0},
        {"-32769", 32769.0}, {"12345678901234", 12345678901234.0},
        {std::string(400, '9'), 9223372036854775807.0},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        RunContext ctx;
        ASSERT_EQ(parse({"f", text}, ctx), "");
        EXPECT_EQ(ctx.fudge_percent, expected);
        // Joined to its option, an empty value would leave a bare \"f\", which takes the next word
        // or fails with the missing-value message.
        if (text.empty()) continue;
        ASSERT_EQ(parse({"f" + text}, ctx), "") << "same word";
        EXPECT_EQ(ctx.fudge_percent, expected);
    }
}

// Parsing twice into one context shows that parse_options resets it: the first call moves many
// settings off their defaults, and the second must bring them back.
TEST(Options, DefaultsComeBackOnEveryParse) {
    RunContext ctx;
    ASSERT_EQ(parse({"ia", "ob", "nc", "tud", "f9", "3", "p", "b", "g", "qt", "vxa", "sc"}, ctx), "");
    // No option word stands for these fields, so they are set by hand to look like the remains of
    // an earlier run.
    ctx.dots_written = 5;
    ctx.links_written = 4;
    ctx.last_in_macro = true;
    ctx.texture_this_link = true;
    ASSERT_EQ(parse({"c"}, ctx), "");
    const RunContext fresh;
    EXPECT_EQ(ctx.input_name, "VORN.VRN");
    EXPECT_EQ(ctx.output_name, "VORN.INC");
    EXPECT_EQ(ctx.object_name, "Your_Thing");
    EXPECT_EQ(ctx.texture_name, "None");
    EXPECT_FALSE(ctx.object_named || ctx.texture_named || ctx.bound_summary || ctx.group_by_type || ctx.quiet ||
                 ctx.exclude_common_all || ctx.exclude_common_x || ctx.pre_scalars || ctx.last_in_macro ||
                 ctx.texture_this_link);
    EXPECT_EQ(ctx.fudge_percent, 0.0);
    EXPECT_EQ(ctx.decimal_places, 6);
    EXPECT_EQ(ctx.target, Target::target_povray);
    EXPECT_EQ(ctx.dots_written, 0);
    EXPECT_EQ(ctx.links_written, 0);
    // The second call's own word still counts, so the reset has to come before the words are read.
    EXPECT_TRUE(ctx.connect_ends);
}

// Every row of the conflict table, in its order; the texture rows also
// through the other spelling of the option.
TEST(Options, ConflictTable) {
    // With several conflicts at once the table's order picks the message. {\"g\", \"co\", \"so\"}
    // breaks three rows, and so with co is the first of them. The ct and st spellings are reported
    // as tc and ts.
    run_cases({
        {{"c", "m"}, conflict("c", "m")},
        {{"c", "so"}, conflict("c", "so")},
        {{"so", "co"}, conflict("so", "co")},
        {{"so", "qc"}, conflict("so", "qc")},
        {{"so", "cv"}, conflict("so", "cv")},
        {{"so", "tc", "X"}, conflict("so", "tc")},
        {{"so", "ct", "X"}, conflict("so", "tc")},
        {{"so", "g"}, conflict("so", "g")},
        {{"co", "qs"}, conflict("co", "qs")},
        {{"co", "sv"}, conflict("co", "sv")},
        {{"co", "sv1"}, conflict("co", "sv1")},
        {{"co", "sv2"}, conflict("co", "sv2")},
        {{"co", "ts", "X"}, conflict("co", "ts")},
        {{"co", "st", "X"}, conflict("co", "ts")},
        {{"co", "g"}, conflict("co", "g")},
        {{"tu", "X", "tc", "Y"}, conflict("tu", "tc")},
        {{"tu", "X", "ct", "Y"}, conflict("tu", "tc")},
        {{"tu", "X", "ts", "Y"}, conflict("tu", "ts")},
        {{"tu", "X", "st", "Y"}, conflict("tu", "ts")},
        {{"sv", "sv1"}, conflict("sv", "sv1")},
        {{"sv", "sv2"}, conflict("sv", "sv2")},
        {{"sv1", "sv2"}, conflict("sv1", "sv2")},
        // The first row in table order wins, whatever the word order.
        {{"sv1", "sv2", "sv", "co", "so", "m", "c"}, conflict("c", "m")},
        {{"sv2", "sv1", "co", "so", "c"}, conflict("c", "so")},
        {{"g", "co", "so"}, conflict("so", "co")},
        {{"g", "co", "qs"}, conflict("co", "qs")},
        {{"sv2", "sv1", "tuA", "tsB"}, conflict("tu", "ts")},
        // Conflicts come before the target checks.
        {{"v", "qs", "c", "m"}, conflict("c", "m")},
        // Pairs that are not in the table are fine.
        {{"so", "qs", "sv1", "tsA", "m"}, ""},
        {{"co", "qc", "cv", "tcA", "m"}, ""},
    });
}

TEST(Options, TargetChecksInTheirOrder) {
    // The first Vivid rows each drop the option reported just before, so the next check in line
    // shows itself: qs, qc, bs, bv, sc, then f. The fudge is tested after it has been read as a
    // whole number without sign, so f-1 counts as 1 and is refused, while f0.9 counts as 0 and
    // passes. The last row names no target and so gets POV-Ray, which takes them all.
    run_cases({
        {{"v", "f1", "sc", "bv", "bs", "qc", "qs"}, unsupported("qs", "Vivid")},
        {{"v", "f1", "sc", "bv", "bs", "qc"}, unsupported("qc", "Vivid")},
        {{"v", "f1", "sc", "bv", "bs"}, unsupported("bs", "Vivid")},
        {{"v", "f1", "sc", "bv"}, unsupported("bv", "Vivid")},
        {{"v", "f1", "sc"}, unsupported("sc", "Vivid")},
        {{"v", "f-1"}, unsupported("f", "Vivid")},
        {{"v", "f0.9", "b", "m", "g", "sv2", "cv", "d"}, ""},
        {{"p", "bs", "bv", "qc"}, unsupported("qc", "Polyray")},
        {{"p", "bs", "bv"}, unsupported("bv", "Polyray")},
        {{"p", "bs"}, unsupported("bs", "Polyray")},
        {{"p", "qs", "sc", "f5", "b"}, ""},
        {{"qs", "qc", "bs", "bv", "sc", "f5"}, ""},
    });
}

}  // namespace
}  // namespace vorn
