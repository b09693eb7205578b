/*
 * Feeds lists of command-line words to the option reader and compares what comes back: filled
 * Options, an error text, a longer explanation, warnings or a request for help. Most tests are
 * tables of independent rows. Rows about acceptance or refusal go through run_cases and parse,
 * where a thrown RunFailure becomes a plain string, so both outcomes are compared the same way.
 * Tests of warnings, defaults and help call read_command_line instead, because they look at more
 * of the CommandLine than its options. The small message builders hold the fixed wording, so the
 * rows name just the options involved.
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
    // The assignment happens only when parse_options returns. After a RunFailure, ctx still holds
    // what the caller passed in, so its fields say nothing about the refused words. An exception
    // of another type is not caught here and fails the running test.
    try {
        ctx = parse_options(words);
    } catch (const RunFailure& failure) {
        return failure.text;
    }
    return "";
}

// The word is echoed as typed, prefix included: "--c" is expected back as "--c", not "c". Unlike
// the three builders below, this message has no newline in front.
std::string invalid(const std::string& word) { return "VORN ERR: Invalid option: " + word + "\n"; }
std::string fatal(const std::string& text) { return "\nVORN ERR: " + text + "\n"; }
// The arguments follow the order of the conflict table, not that of the words, and use the table's
// spelling. Both {"v", "p"} and {"p", "v"} expect conflict("v", "p"), and {"so", "ct", "X"}
// expects conflict("so", "tc").
std::string conflict(const std::string& a, const std::string& b) {
    return "\nVORN ERR: /" + a + " and /" + b + " cannot be combined\n";
}
// The keyword is the option without its argument, so "f-1" is reported as "f". A decimal-places
// option is reported as its digit, such as "3".
std::string unsupported(const std::string& keyword, const std::string& target) {
    return "\nVORN ERR: VORN does not support the /" + keyword + " parameter for " + target + " in this version.\n";
}

// Expected for an argument that is present but unusable, including an empty one. A "j" with no
// word after it has its own message, "Missing thread count".
const std::string threads_invalid = "Thread count (j) must be a whole number from 1 to 1024";

// One row of a table. A row that expects a refusal leaves out the check, and so may an accepted
// row when acceptance itself is the point.
struct Case {
    Words words;
    std::string message;  // "" : accepted, then `check` holds
    Check check = nullptr;
};

// Each row gets a fresh Options, so no option carries over from one row to the next and rows can
// be added or reordered freely.
void run_cases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        std::string shown;
        // The brackets make empty words and word borders visible in a failure: {"i", ""} is shown
        // as [i][].
        for (const std::string& w : c.words) shown += "[" + w + "]";
        SCOPED_TRACE(shown);
        Options ctx;
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch.
        EXPECT_EQ(parse(c.words, ctx), c.message);
        // The condition looks at the expected message, not the actual one. If a row meant to be
        // accepted is refused, its check still runs, on default Options, and may add failures of
        // its own; the message mismatch is the one to read first. Testing c.check matters because
        // calling an empty std::function throws.
        if (c.message.empty() && c.check) c.check(ctx);
    }
}

// Covers how a single word is split into prefix, option and argument, then how several words act
// together. Errors in the words themselves are expected ahead of most conflicts: {"so", "co",
// "cx"} reports cx. The pair v and p is the exception, being refused as soon as the second of them
// is read, so {"v", "p", "cx"} never gets to cx.
TEST(Options, WordsToOutcome) {
    const auto connect = [](const Options& c) { EXPECT_TRUE(c.connect_ends); };
    const auto quiet = [](const Options& c) { EXPECT_TRUE(c.quiet); };
    const auto input_is_file_dat = [](const Options& c) { EXPECT_EQ(c.input_name, "file.dat"); };
    // How much of a word must match depends on the option. Some must stand alone, so "cx" and "d5"
    // are refused. Others are known by their first two or three characters and ignore what
    // follows: "qtx" is read as qt and "sv1x" as sv1.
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
        {{"sv1x"}, "", [](const Options& c) { EXPECT_EQ(c.sphere_form, SphereForm::polar); }},
        {{"sv"}, "", [](const Options& c) { EXPECT_EQ(c.sphere_form, SphereForm::verbose); }},
        {{"sv3"}, invalid("sv3")},
        {{"vxw"}, invalid("vxw")},
        {{"vx"}, invalid("vx")},
        {{"VXRq"}, "", [](const Options& c) {
             // The trailing q is ignored and the case does not matter. The second check makes sure
             // that vxr sets its own flag without touching that of a neighbouring option.
             EXPECT_TRUE(c.exclude_common_r);
             EXPECT_FALSE(c.exclude_common_x);
         }},
        {{"hello"}, invalid("hello")},
        // Arguments: same word or next word, whatever it holds.
        {{"o"}, fatal("Missing output filename")},
        {{"o", "-c"}, "", [](const Options& c) {
             // An option that needs an argument takes the next word even when it looks like an
             // option. Here "-c" becomes the file name, so connect_ends must stay false.
             EXPECT_EQ(c.output_name, "-c");
             EXPECT_FALSE(c.connect_ends);
         }},
        {{"ifile.dat"}, "", input_is_file_dat},
        {{"-ifile.dat"}, "", input_is_file_dat},
        {{"i", "file.dat"}, "", input_is_file_dat},
        {{"-tuMyTex"}, "", [](const Options& c) {
             EXPECT_EQ(c.texture_name, "MyTex");
         }},
        {{"CTGold"}, "", [](const Options& c) {
             // Only the option letters are matched without regard to case; the argument keeps its
             // own, so "CTGold" gives "Gold" and not "gold".
             EXPECT_EQ(c.cone_texture_name, "Gold");
         }},
        {{"st", "/Red"}, "", [](const Options& c) {
             // A leading - or / is dropped from option words only. In an argument it is part of
             // the value.
             EXPECT_EQ(c.sphere_texture_name, "/Red");
         }},
        {{"nMyThing", "n", "Other"}, "", [](const Options& c) {
             // When an option is given twice the later value wins, whether it came in the same
             // word or the next.
             EXPECT_EQ(c.object_name, "Other");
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
        {{"v", "v"}, "", [](const Options& c) { EXPECT_EQ(c.target, Target::vivid); }},
        {{"p", "p"}, "", [](const Options& c) { EXPECT_EQ(c.target, Target::polyray); }},
        // The check order decides, and invalid words come first.
        {{"so", "co"}, conflict("so", "co")},
        {{"co", "so"}, conflict("so", "co")},
        {{"so", "co", "cx"}, invalid("cx")},
        {{"vxa"}, "", [](const Options& c) {
             // Besides its own flag, vxa must set the four single ones, so code that reads just
             // one of those also sees the exclusion.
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

// The expected values follow one reading: skip leading white space, take an optional sign, read
// digits up to the first other character, then drop the sign. So "  +7x" gives 7, "0x10" gives 0
// because the digits end at x, and "- 5" gives 0 because a space follows the sign. "-32769" and
// "40000" show that values beyond 16 bits are kept, and 400 nines stop at the largest signed
// 64-bit value.
TEST(Options, FudgeIsReadAsAnIntegerWithoutWrapping) {
    const std::vector<std::pair<std::string, double>> cases = {
        {"10", 10.0},     {"-10", 10.0},       {"2.5", 2.0},        {"  +7x", 7.0}, {"\t-3", 3.0},
        {"abc", 0.0},     {"", 0.0},           {"- 5", 0.0},        {"0x10", 0.0},  {"40000", 40000.0},
        {"-32769", 32769.0}, {"12345678901234", 12345678901234.0},
        {std::string(400, '9'), 9223372036854775807.0},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        Options ctx;
        // ASSERT leaves the whole test on a refusal, since ctx would then hold no value worth
        // comparing.
        ASSERT_EQ(parse({"f", text}, ctx), "");
        EXPECT_EQ(ctx.fudge_percent, expected);
        // With empty text the joined word would be just "f", which is refused for its missing
        // argument, so only the two-word form can carry an empty value.
        if (text.empty()) continue;
        ASSERT_EQ(parse({"f" + text}, ctx), "") << "same word";
        EXPECT_EQ(ctx.fudge_percent, expected);
    }
}

// These fields each sum up several options. Any of b, bs and bv makes the scene bounded, while f
// alone does not. For the layout, m outranks both g and so: {"m", "g"} gives multi, not grouped.
TEST(Options, DerivedOnceFromTheWords) {
    struct Row {
        Words words;
        SphereForm form;
        bool bounded;
        LayoutForm layout;
    };
    const std::vector<Row> rows = {
        {{}, SphereForm::basic, false, LayoutForm::single},
        {{"sv", "b"}, SphereForm::verbose, true, LayoutForm::single},
        {{"sv1", "bs"}, SphereForm::polar, true, LayoutForm::single},
        {{"sv2", "bv"}, SphereForm::cylindrical, true, LayoutForm::single},
        {{"so"}, SphereForm::basic, false, LayoutForm::spheres_only},
        {{"co"}, SphereForm::basic, false, LayoutForm::cones_only},
        {{"g"}, SphereForm::basic, false, LayoutForm::grouped},
        {{"m", "g"}, SphereForm::basic, false, LayoutForm::multi},
        {{"m", "so"}, SphereForm::basic, false, LayoutForm::multi},
        {{"f", "10"}, SphereForm::basic, false, LayoutForm::single},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.words));
        // Made anew for each row, so that a form or layout set by an earlier row cannot make a
        // later one pass.
        Options o;
        ASSERT_EQ(parse(row.words, o), "");
        EXPECT_EQ(o.sphere_form, row.form);
        EXPECT_EQ(o.bounded, row.bounded);
        EXPECT_EQ(o.layout, row.layout);
    }
    Options o;
    ASSERT_EQ(parse({"vxa"}, o), "");
    EXPECT_TRUE(o.exclude_common_x && o.exclude_common_y && o.exclude_common_z && o.exclude_common_r);
}

// The values not given take their defaults where the run is made, some
// from other options.
TEST(Options, DefaultsOfWhatWasNotGiven) {
    // The field named tells whether an object name is present at all, not what it is.
    struct Row {
        Words words;
        std::string output;
        int sphere_segments;
        bool named;
    };
    // The default file name follows the target, but a given name is kept as it is, even "x.inc"
    // with glb. Sphere segments come from gss, else from gs, else are 24: "gss5" with "gs8" gives
    // 5, "gs 8" alone gives 8. The order of the two words does not matter, as the row with gss
    // first shows.
    const std::vector<Row> rows = {
        {{}, "VORN.INC", 24, false},
        {{"glb"}, "VORN.GLB", 24, false},
        {{"glb", "o", "x.inc", "nA"}, "x.inc", 24, true},
        {{"glb", "gs", "8"}, "VORN.GLB", 8, false},
        {{"glb", "gss5", "gs8"}, "VORN.GLB", 5, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.words));
        // No RunFailure is caught here, so a row that is refused fails the test and the rows after
        // it do not run.
        const CommandLine line = read_command_line(row.words);
        EXPECT_EQ(line.options.output_name, row.output);
        EXPECT_EQ(line.options.glb_sphere_segments, row.sphere_segments);
        // A missing name must stay an empty optional instead of being filled with a default text,
        // so later code can tell that none was given.
        EXPECT_EQ(line.options.object_name.has_value(), row.named);
    }
}

// Every row of the conflict table, in its order; the texture rows also
// through the other spelling of the option.
TEST(Options, ConflictTable) {
    // Texture options carry a dummy argument such as X, because without one they would be refused
    // as incomplete. Rows with several clashing pairs list the words against the table order on
    // purpose: {"g", "co", "so"} contains so with g and co with g as well, yet so with co must be
    // reported.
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

// Only one refusal is reported per run, so the order of the checks shows only by taking options
// away. In the Vivid rows, each drops the option that the row before it reported: qs, then qc, bs,
// bv, sc and at last f.
TEST(Options, TargetChecksInTheirOrder) {
    // The refused option is usually written last, so a reader that reported the first refused word
    // it met would fail. A fudge value counts only once read as a whole number: "f-1" becomes 1
    // and is refused for Vivid, while "f0.9" becomes 0 and passes. With no target word the target
    // is POV-Ray, which refuses glTF options such as gs. Of the digits 7 and 3, the later one is
    // named.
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
        {{"v", "gs8", "f1"}, unsupported("f", "Vivid")},
        {{"p", "gc", "bs"}, unsupported("bs", "Polyray")},
        {{"gc", "gf", "gss8", "gn", "gs8"}, unsupported("gs", "POV-Ray")},
        {{"gc", "gf", "gss8", "gn"}, unsupported("gn", "POV-Ray")},
        {{"gc", "gf", "gss8"}, unsupported("gss", "POV-Ray")},
        {{"gc", "gf"}, unsupported("gf", "POV-Ray")},
        {{"glb", "f5", "bv", "bs", "b", "3", "vxr", "d", "sc", "qc", "qs", "cv", "sv2"}, unsupported("sv2", "glTF")},
        {{"glb", "f5", "bv", "bs", "b", "3", "vxr", "d", "sc", "qc", "qs", "cv"}, unsupported("cv", "glTF")},
        {{"glb", "f5", "bv", "bs", "b", "3", "vxr", "d", "sc"}, unsupported("sc", "glTF")},
        {{"glb", "f5", "bv", "bs", "b", "3", "vxr"}, unsupported("vxr", "glTF")},
        {{"glb", "f5", "bv", "bs", "b", "7", "3"}, unsupported("3", "glTF")},
        {{"glb", "f5", "bv", "bs", "b"}, unsupported("b", "glTF")},
        {{"glb", "f5", "bv"}, unsupported("bv", "glTF")},
        {{"glb", "f0", "gc", "gss8"}, ""},
    });
}

// The line on standard error that follows an option's message: the word
// and why, with the options a wrong word comes close to.
std::string explanation_of(const Words& words) {
    try {
        // The parsed options are dropped, as only the exception matters here.
        parse_options(words);
    } catch (const RunFailure& failure) {
        return failure.explanation;
    }
    // Matches no real explanation, so a row that is unexpectedly accepted fails with a readable
    // difference.
    return "<accepted>";
}

// Checks the explanation text of a failure, which is separate from the message that the tests
// above compare.
TEST(Options, EveryRefusalNamesItsOption) {
    // Ends the explanation of an unknown word. The rows for "--c" and "help" go without it, since
    // their text already says what to type.
    const std::string all = " (vorn --help lists every option)";
    // The typed word is quoted with its prefix and case, while suggestions are given in plain
    // table spelling: "-Q" is met with 'qc', 'qs' or 'qt'. For a conflict, the subject is the
    // second option of the pair in the message, not the later word: {"co", "so"} explains 'co'
    // against 'so', matching conflict("so", "co").
    const std::vector<std::pair<Words, std::string>> cases = {
        {{"q"}, "option 'q': no such option; did you mean 'qc', 'qs' or 'qt'?" + all},
        {{"-Q"}, "option '-Q': no such option; did you mean 'qc', 'qs' or 'qt'?" + all},
        {{"sv3"}, "option 'sv3': no such option; did you mean 'sv', 'sv1' or 'sv2'?" + all},
        {{"glbx"}, "option 'glbx': no such option; did you mean 'glb'?" + all},
        {{"vxw"}, "option 'vxw': no such option; did you mean 'vxa', 'vxr', 'vxx', 'vxy' or 'vxz'?" + all},
        {{"--c"}, "option '--c': at most one - or / goes before an option word; did you mean 'c'?"},
        {{"help"}, "option 'help': no such option; vorn --help shows the help"},
        {{"zz"}, "option 'zz': no such option" + all},
        {{"gnn"}, "option 'gnn': no such option; did you mean 'gn'?" + all},
        {{"c", "m"}, "option 'm': cannot be combined with 'c': c joins the last dot to the first in one chain, m "
                     "keeps every cluster apart"},
        {{"co", "so"}, "option 'co': cannot be combined with 'so': each leaves out what the other keeps; give "
                       "neither for both"},
        {{"v", "p"}, "option 'p': cannot be combined with 'v': each names the kind of file to write; give one of v, "
                     "p and glb"},
        {{"v", "qc"}, "option 'qc': not available for Vivid 2.0 scene text; leave it out, or write for another ray "
                      "tracer"},
        {{"glb", "3"}, "option '3': it shapes only scene text, and glb writes a glTF file; leave it out"},
        {{"o"}, "option 'o': needs a file name, in the same word (ofile.inc) or as the next word"},
        {{"c", "st"}, "option 'st': needs a texture name, in the same word (stGold) or as the next word"},
        {{"gs"}, "option 'gs': needs a number, in the same word (gs12) or as the next word"},
        {{"glb", "gss", "2"}, "option 'gss': takes the number of segments around each glTF sphere, a whole number "
                              "from 3 to 256; without gss, the spheres take the count of gs"},
        {{"j", "0"}, "option 'j': takes the number of threads to convert with, a whole number from 1 to 1024; "
                     "without j, vorn uses every core"},
    };
    for (const auto& [words, explanation] : cases) {
        SCOPED_TRACE(::testing::PrintToString(words));
        EXPECT_EQ(explanation_of(words), explanation);
    }
}

// These words are accepted, but the run may not do what was meant. Names are judged by the
// target's own language: 'union' is reported for POV-Ray and 'cone' for Vivid, while with glb even
// a name with spaces brings no warning.
TEST(Options, WarningsForWordsTakenOtherwiseThanMeant) {
    // An empty list means no warning at all. Repeats count only when the value changes: in {"n",
    // "A", "nA", "n", "B"} the second A is passed over, leaving 'A' and 'B'. The digits count as
    // one option, and so do st and ts. Warnings need not follow the words: {"5", "3", "j", "2",
    // "j", "3"} expects the one for j before the one for the digits.
    const std::vector<std::pair<Words, std::vector<std::string>>> cases = {
        {{"n", "Thing", "ts", "Red", "tc", "Gold_2", "b", "f", "10", "o", "x.inc"}, {}},
        {{"n", "9bad"},
         {"option 'n': warning: '9bad' is not a name POV-Ray can read: a name is a letter or _ followed by letters, "
          "digits and _"}},
        {{"n", "a-b", "ts", "union"},
         {"option 'n': warning: 'a-b' is not a name POV-Ray can read: a name is a letter or _ followed by letters, "
          "digits and _",
          "option 'ts': warning: 'union' is a reserved word of POV-Ray, which cannot read it as a name"}},
        {{"ts", "my.tex"},
         {"option 'ts': warning: 'my.tex' is not a name POV-Ray can read: a name is a letter or _ followed by "
          "letters, digits and _"}},
        {{"v", "tc", "cone"}, {"option 'tc': warning: 'cone' is a reserved word of Vivid, which cannot read it as a name"}},
        {{"p", "tu", "object"},
         {"option 'tu': warning: 'object' is a reserved word of PolyRay, which cannot read it as a name"}},
        {{"glb", "n", "any name at all", "o", "x.glb"}, {}},
        {{"o", "x.glb"},
         {"option 'o': warning: 'x.glb' names a glTF file, but the run writes POV-Ray 2.0 scene text; add glb to "
          "write glTF"}},
        {{"glb", "o", "x.POV"},
         {"option 'o': warning: 'x.POV' names scene text, but glb writes a binary glTF file; name it .glb, or leave "
          "out glb for scene text"}},
        {{"f", "5"},
         {"option 'f': warning: f enlarges the bounding objects, and only b, bs or bv writes them; here it changes "
          "nothing"}},
        {{"b", "f", "abc"}, {"option 'f': warning: 'abc' is not a whole number; the run uses 0"}},
        {{"b", "f1e2"}, {"option 'f': warning: '1e2' is not a whole number; the run uses 1"}},
        {{"bs", "f", "-10"}, {"option 'f': warning: '-10' is negative; the run uses 10"}},
        {{"n", "A", "nA", "n", "B", "5", "3", "j", "2", "j2"},
         {"option 'n': warning: given twice, as 'A' and 'B'; the run uses 'B'",
          "option '3': warning: given twice, as '5' and '3'; the run uses '3'"}},
        {{"5", "3", "j", "2", "j", "3"},
         {"option 'j': warning: given twice, as '2' and '3'; the run uses '3'",
          "option '3': warning: given twice, as '5' and '3'; the run uses '3'"}},
        {{"st", "Red", "ts", "Blue", "i", "a", "i", "b"},
         {"option 'i': warning: given twice, as 'a' and 'b'; the run uses 'b'",
          "option 'ts': warning: given twice, as 'Red' and 'Blue'; the run uses 'Blue'"}},
    };
    for (const auto& [words, warnings] : cases) {
        SCOPED_TRACE(::testing::PrintToString(words));
        // Whole lists are compared, so an extra, missing or reordered warning fails too. A refusal
        // is not caught and would end the test.
        EXPECT_EQ(read_command_line(words).warnings, warnings);
    }
}

// A request for help counts only where an option word could stand, and it then wins over errors in
// other words, before or after it.
TEST(Options, HelpWhereverAnOptionWordStands) {
    using Ask = CommandLine::Ask;
    // In {"ts", "-h", "ofile", "-h"} the first -h is the texture name and the second asks for
    // help. In {"tu", "-h", "f", "--version"} both are arguments, so nothing is asked. The
    // spelling is matched by case here, unlike other options: "-H" is no request.
    const std::vector<std::pair<Words, Ask>> cases = {
        {{"i", "x.vrn", "-h"}, Ask::help},
        {{"--help", "q"}, Ask::help},
        {{"zz", "b", "--help"}, Ask::help},  // even after a word that is no option
        {{"c", "--version"}, Ask::version},
        {{"n", "--help"}, Ask::run},  // an argument word names the object
        {{"gss", "-h"}, Ask::run},
        {{"ts", "-h", "ofile", "-h"}, Ask::help},
        {{"tu", "-h", "f", "--version"}, Ask::run},
        {{"-H"}, Ask::run},
    };
    for (const auto& [words, ask] : cases) {
        SCOPED_TRACE(::testing::PrintToString(words));
        try {
            EXPECT_EQ(read_command_line(words).ask, ask);
        } catch (const RunFailure&) {
            // A refusal means that no help was asked for, so it satisfies rows that expect run. If
            // a help or version row throws, the comparison fails.
            EXPECT_EQ(ask, Ask::run);
        }
    }
    // The table only shows that no help was given; this confirms that the word really arrived as
    // the object name, dashes included.
    EXPECT_EQ(parse_options({"n", "--help"}).object_name, "--help");
}

}  // namespace
}  // namespace vorn
