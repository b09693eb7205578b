/*
 * Checks how command-line words become Options, or which message a refusal carries. Most word
 * lists are tables: a row's words go through parse, which returns the error text or "" and fills
 * the Options, and run_cases compares the message and then runs the row's check. The expected
 * messages are built by one helper per kind of error. Later tests cover the fudge number, the
 * values derived from the options, and the order in which conflicts and target limits are
 * reported, which decides the message when several apply.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/options.h"
#include "base/run_failure.h"

namespace vorn {
namespace {

using Words = std::vector<std::string>;
using Check = std::function<void(const Options&)>;

// The message the words end with, or "" when they are accepted.
std::string parse(const Words& words, Options& ctx) {
    // ctx is assigned only when parse_options returns, so after a refusal it still holds what the
    // caller put in. Other exception types pass through and fail the test.
    try {
        ctx = parse_options(words);
    } catch (const RunFailure& failure) {
        return failure.text;
    }
    return "";
}

// Invalid words are reported without a leading newline, while the other messages begin with one,
// so the helpers cannot stand in for each other.
std::string invalid(const std::string& word) { return "VORN ERR: Invalid option: " + word + "\n"; }
std::string fatal(const std::string& text) { return "\nVORN ERR: " + text + "\n"; }
std::string conflict(const std::string& a, const std::string& b) {
    return "\nVORN ERR: /" + a + " and /" + b + " cannot be combined\n";
}
std::string unsupported(const std::string& keyword, const std::string& target) {
    return "\nVORN ERR: VORN does not support the /" + keyword + " parameter for " + target + " in this version.\n";
}

const std::string threads_invalid = "Thread count (j) must be a whole number from 1 to 1024";

// A check counts only next to an empty message, since run_cases skips it for a refused row. An
// empty message without a check states just that the words are accepted.
struct Case {
    Words words;
    std::string message;  // "" : accepted, then `check` holds
    Check check = nullptr;
};

void run_cases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        std::string shown;
        // Brackets make an empty word visible in the trace: the words i and "" are shown as [i][].
        for (const std::string& w : c.words) shown += "[" + w + "]";
        SCOPED_TRACE(shown);
        // Fresh Options for each row, so that a flag set by an earlier row cannot make a later
        // check pass.
        Options ctx;
        EXPECT_EQ(parse(c.words, ctx), c.message);
        if (c.message.empty() && c.check) c.check(ctx);
    }
}

TEST(Options, WordsToOutcome) {
    const auto connect = [](const Options& c) { EXPECT_TRUE(c.connect_ends); };
    const auto quiet = [](const Options& c) { EXPECT_TRUE(c.quiet); };
    const auto input_is_file_dat = [](const Options& c) { EXPECT_EQ(c.input_name, "file.dat"); };
    // Just one leading - or / is dropped, so "--c" is refused, and the message repeats the word as
    // typed. Some options must match the whole word, others match by their first two or three
    // characters and ignore the rest: "cx" is refused but "qtx" is taken as qt.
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
        {{"bsx"}, "", [](const Options& c) { EXPECT_TRUE(c.bound_with_spheres); }},
        {{"sv1x"}, "", [](const Options& c) {
             // The longer sv1 has to win over sv; the x behind it is ignored, and the verbose flag
             // must stay off.
             EXPECT_TRUE(c.sphere_variant1);
             EXPECT_FALSE(c.sphere_verbose);
         }},
        {{"sv"}, "", [](const Options& c) { EXPECT_TRUE(c.sphere_verbose); }},
        {{"sv3"}, invalid("sv3")},
        {{"vxw"}, invalid("vxw")},
        {{"vx"}, invalid("vx")},
        {{"VXRq"}, "", [](const Options& c) {
             EXPECT_TRUE(c.exclude_common_r);
             EXPECT_FALSE(c.exclude_common_x);
         }},
        {{"hello"}, invalid("hello")},
        // Arguments: same word or next word, whatever it holds.
        {{"o"}, fatal("Missing output filename")},
        {{"o", "-c"}, "", [](const Options& c) {
             // The next word is taken as the argument even when it looks like an option, so -c
             // becomes the file name and connect_ends stays off.
             EXPECT_EQ(c.output_name, "-c");
             EXPECT_FALSE(c.connect_ends);
         }},
        {{"ifile.dat"}, "", input_is_file_dat},
        {{"-ifile.dat"}, "", input_is_file_dat},
        {{"i", "file.dat"}, "", input_is_file_dat},
        {{"-tuMyTex"}, "", [](const Options& c) {
             EXPECT_EQ(c.texture_name, "MyTex");
             EXPECT_TRUE(c.texture_named);
         }},
        {{"CTGold"}, "", [](const Options& c) {
             EXPECT_EQ(c.cone_texture_name, "Gold");
             EXPECT_TRUE(c.cone_texture_named);
         }},
        {{"st", "/Red"}, "", [](const Options& c) {
             // The slash is dropped just from option words; an argument keeps it.
             EXPECT_EQ(c.sphere_texture_name, "/Red");
             EXPECT_TRUE(c.sphere_texture_named);
         }},
        {{"nMyThing", "n", "Other"}, "", [](const Options& c) {
             // A repeated option is not an error: the last name replaces the first.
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
        {{"i", ""}, "", [](const Options& c) { EXPECT_EQ(c.input_name, ""); }},
        {{"o" + std::string(300, 'x')}, "", [](const Options& c) { EXPECT_EQ(c.output_name, std::string(300, 'x')); }},
        // Decimal places.
        {{"3"}, "", [](const Options& c) { EXPECT_EQ(c.decimal_places, 3); }},
        {{"-0"}, "", [](const Options& c) { EXPECT_EQ(c.decimal_places, 0); }},
        {{"12"}, invalid("12")},
        // v and p: raised at the second of them, before later words.
        {{"v", "p"}, conflict("v", "p")},
        {{"p", "v"}, conflict("v", "p")},
        {{"v", "p", "cx"}, conflict("v", "p")},
        {{"v", "p", "o"}, conflict("v", "p")},
        {{"cx", "v", "p"}, invalid("cx")},
        {{"v", "v"}, "", [](const Options& c) { EXPECT_EQ(c.target, Target::target_vivid); }},
        {{"p", "p"}, "", [](const Options& c) { EXPECT_EQ(c.target, Target::target_polyray); }},
        // The check order decides, and invalid words come first.
        {{"so", "co"}, conflict("so", "co")},
        {{"co", "so"}, conflict("so", "co")},
        {{"so", "co", "cx"}, invalid("cx")},
        {{"vxa"}, "", [](const Options& c) {
             EXPECT_TRUE(c.exclude_common_all && c.exclude_common_x && c.exclude_common_y && c.exclude_common_z &&
                         c.exclude_common_r);
         }},
        {{"v", "f", "0"}, "", [](const Options& c) { EXPECT_EQ(c.fudge_percent, 0.0); }},
        {{"v", "f", "5"}, unsupported("f", "Vivid")},
        {{"p", "bs"}, unsupported("bs", "Polyray")},
        {{"p", "qs"}, "", [](const Options& c) { EXPECT_TRUE(c.quadric_spheres); }},
        // Threads: a whole number from 1 to 1024, same word or next.
        {{"j", "1"}, "", [](const Options& c) { EXPECT_EQ(c.threads, 1); }},
        {{"j", "1024"}, "", [](const Options& c) { EXPECT_EQ(c.threads, 1024); }},
        {{"j4"}, "", [](const Options& c) { EXPECT_EQ(c.threads, 4); }},
        {{"-J", "8"}, "", [](const Options& c) { EXPECT_EQ(c.threads, 8); }},
        {{"c"}, "", [](const Options& c) { EXPECT_EQ(c.threads, 0); }},  // one per core
        {{"j", "0"}, fatal(threads_invalid)},
        {{"j", "1025"}, fatal(threads_invalid)},
        {{"j", "-1"}, fatal(threads_invalid)},
        {{"j", "2.5"}, fatal(threads_invalid)},
        {{"j", "x"}, fatal(threads_invalid)},
        {{"j", "4x"}, fatal(threads_invalid)},
        {{"j", ""}, fatal(threads_invalid)},
        {{"j", "qt"}, fatal(threads_invalid)},
        {{"j"}, fatal("Missing thread count")},
    });
}

TEST(Options, FudgeIsReadAsAnIntegerWithoutWrapping) {
    // Leading blanks and one sign are passed over, then digits are read up to the first other
    // character, and the result has no sign: "-10" gives 10, "  +7x" gives 7 and "0x10" stops at
    // the x with 0. Text without a leading number gives 0. 400 nines end at the largest signed
    // 64-bit value, which as a double rounds to 2 to the power 63.
    const std::vector<std::pair<std::string, double>> cases = {
        {"10", 10.0},     {"-10", 10.0},       {"2.5", 2.0},        {"  +7x", 7.0}, {"\t-3", 3.0},
        {"abc", 0.0},     {"", 0.0},           {"- 5", 0.0},        {"0x10", 0.0},  {"40000", 40000.0},
        {"-32769", 32769.0}, {"12345678901234", 12345678901234.0},
        {std::string(400, '9'), 9223372036854775807.0},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        Options ctx;
        ASSERT_EQ(parse({"f", text}, ctx), "");
        EXPECT_EQ(ctx.fudge_percent, expected);
        // Joined to the option, an empty text would leave a bare "f", which is refused for its
        // missing value, so only the two-word form is tested.
        if (text.empty()) continue;
        ASSERT_EQ(parse({"f" + text}, ctx), "") << "same word";
        EXPECT_EQ(ctx.fudge_percent, expected);
    }
}

TEST(Options, DerivedOnceFromTheWords) {
    struct Row {
        Words words;
        SphereForm form;
        bool bounded;
        LayoutForm layout;
    };
    // Combined words show which one decides: m wins over both g and so for the layout. Each of b,
    // bs and bv sets bounded, while a fudge value alone, as in the last row, does not.
    const std::vector<Row> rows = {
        {{}, SphereForm::sphere_form_basic, false, LayoutForm::single},
        {{"sv", "b"}, SphereForm::sphere_form_verbose, true, LayoutForm::single},
        {{"sv1", "bs"}, SphereForm::sphere_form_polar, true, LayoutForm::single},
        {{"sv2", "bv"}, SphereForm::sphere_form_cylindrical, true, LayoutForm::single},
        {{"so"}, SphereForm::sphere_form_basic, false, LayoutForm::spheres_only},
        {{"co"}, SphereForm::sphere_form_basic, false, LayoutForm::cones_only},
        {{"g"}, SphereForm::sphere_form_basic, false, LayoutForm::grouped},
        {{"m", "g"}, SphereForm::sphere_form_basic, false, LayoutForm::multi},
        {{"m", "so"}, SphereForm::sphere_form_basic, false, LayoutForm::multi},
        {{"f", "10"}, SphereForm::sphere_form_basic, false, LayoutForm::single},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.words));
        Options o;
        ASSERT_EQ(parse(row.words, o), "");
        EXPECT_EQ(o.sphere_form, row.form);
        EXPECT_EQ(o.bounded, row.bounded);
        EXPECT_EQ(o.layout, row.layout);
    }
    Options o;
    // vxa has to set the four single flags as well, so code that reads one of them need not look
    // at the flag for all.
    ASSERT_EQ(parse({"vxa"}, o), "");
    EXPECT_TRUE(o.exclude_common_x && o.exclude_common_y && o.exclude_common_z && o.exclude_common_r);
}

// Every row of the conflict table, in its order; the texture rows also
// through the other spelling of the option.
TEST(Options, ConflictTable) {
    // A message names the two options in table order and the texture options under one spelling:
    // ct is reported as tc and st as ts. With several conflicts present the earlier row is
    // reported, as in g, co, so, where so with co comes before co with g.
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
    // The first Vivid rows each drop the option reported just before, which uncovers the next
    // check: qs, qc, bs, bv, sc, then f. The Polyray rows do the same with qc, bv and bs. The
    // fudge value is tested after it is read as an integer, so f0.9 is 0 and passes while f-1 is 1
    // and is refused. With no target word, all six options are accepted together.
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
