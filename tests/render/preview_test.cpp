// The wrapper scene and the vorn-preview command.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "render/render_support.h"
#include "support/tmux_session.h"
#include "tools/preview/blender_runner.h"
#include "tools/preview/preview_options.h"
#include "tools/preview/text.h"

namespace vorn::render_testing {
namespace {

namespace fs = std::filesystem;
using preview::OutputFacts;
using preview::PreviewError;

// No column holds the same value on all six lines, so a conversion of these dots has no common
// value to name. The extents test and the "unequal radii" case below both rest on these numbers,
// so a changed dot changes their expected results.
const std::string kClusters =
    "0 0 0 0.5\n"
    "2 0 0 0.5\n"
    "2 2 0 0.3\n"
    "\n"
    "-1 1 1 0.6\n"
    "-2 2.5 0.5 0.25\n"
    "-3 0 -1 0.4\n";

// Every z is 0 and every radius 0.3.
const std::string kFlat =
    "0 0 0 0.3\n"
    "1.5 0 0 0.3\n"
    "1.5 1.5 0 0.3\n"
    "\n"
    "-1 -1 0 0.3\n"
    "-2.5 -0.5 0 0.3\n";

// The file is read on the first call and kept for the life of the process. The reference stays
// good, which lets the cases below store &helix() as a pointer.
const std::string& helix() {
    static const std::string text = testing::read_file(VORN_SOURCE_DIR "/examples/helix.vrn");
    return text;
}

// EXPECT, not ASSERT, because a fatal assertion cannot leave a function that returns a value.
// After a failed conversion the caller goes on with whatever output there was, so a later failure
// in the same test may only follow from this one.
std::string converted(const std::string& dots, const std::vector<std::string>& words) {
    const testing::RunResult r = testing::convert(dots, words);
    EXPECT_EQ(r.status, 0) << r.messages;
    return r.output;
}

TEST(OutputFacts, ReadsExtentsNameAndTextures) {
    const OutputFacts facts = preview::read_output_facts(converted(kClusters, {"n", "Thing", "ts", "Red", "tc", "Blue"}));
    EXPECT_TRUE(preview::is_povray(facts));
    EXPECT_EQ(facts.raytracer, "POV-Ray 2.0");
    // Each bound is a centre moved out by its dot's own radius. The least x is -3 - 0.4 = -3.4,
    // the least y 0 - 0.5 = -0.5 and the least z -1 - 0.4 = -1.4; the greatest are 2 + 0.5, 2.5 +
    // 0.25 and 1 + 0.6. The arrays compare exactly, so the numbers read from the header must give
    // the same doubles as these literals.
    const std::array<double, 3> min{-3.4, -0.5, -1.4}, max{2.5, 2.75, 1.6};
    EXPECT_EQ(facts.extents.min, min);
    EXPECT_EQ(facts.extents.max, max);
    EXPECT_EQ(facts.object_name, "Thing");
    EXPECT_EQ(facts.textures, (std::vector<std::string>{"Red", "Blue"}));
    EXPECT_EQ(facts.sphere_texture, "Red");
    EXPECT_EQ(facts.cone_texture, "Blue");
    EXPECT_TRUE(facts.has_declarations);
    // The converted file brings its own declarations here, so the wrapper must add none; the cases
    // with option d further down cover the opposite.
    EXPECT_EQ(facts.supplied_declarations, "");

    const std::string wrapper = preview::build_wrapper(facts, {});
    EXPECT_TRUE(wrapper.starts_with("#version 3.7;\nglobal_settings { assumed_gamma 1.0 }\n")) << wrapper;
    EXPECT_NE(wrapper.find("#declare Red = texture {"), std::string::npos) << wrapper;
    EXPECT_NE(wrapper.find("#declare Blue = texture {"), std::string::npos) << wrapper;
    // The included text is parsed under version 2.0 and the wrapper's own under 3.7, so the switch
    // has to stand on both sides of the include. A named object is merely declared by the file,
    // and without the closing object statement the scene would show nothing.
    EXPECT_TRUE(wrapper.ends_with("#version 2.0;\n#include \"vorn_object.inc\"\n#version 3.7;\nobject { Thing }\n"))
        << wrapper;
}

TEST(OutputFacts, UnnamedObjectStandsInTheFileItself) {
    // The placeholder comments of the bounded layouts name no texture.
    const OutputFacts facts = preview::read_output_facts(converted(kClusters, {"b", "m"}));
    // With no name the file places its object itself. The wrapper must therefore end right after
    // the version switch, with no object statement that would refer to an empty name.
    EXPECT_EQ(facts.object_name, "");
    EXPECT_TRUE(facts.textures.empty());
    EXPECT_TRUE(preview::build_wrapper(facts, {}).ends_with("#include \"vorn_object.inc\"\n#version 3.7;\n"));
}

TEST(OutputFacts, RefusesWhatItCannotRender) {
    // Refusal comes in two steps. Reading the facts succeeds for Vivid and PolyRay output, so that
    // a caller can say which raytracer the file is for, and building the wrapper is what throws.
    for (const char* target : {"v", "p"}) {
        const OutputFacts facts = preview::read_output_facts(converted(kClusters, {target, "n", "Thing"}));
        EXPECT_FALSE(preview::is_povray(facts)) << target;
        EXPECT_THROW(preview::build_wrapper(facts, {}), PreviewError) << target;
    }
    EXPECT_EQ(preview::read_output_facts(converted(kClusters, {"v"})).raytracer, "Vivid 2.0");
    EXPECT_EQ(preview::read_output_facts(converted(kClusters, {"p"})).raytracer, "PolyRay");
    // Text without the converter's header fails earlier, in the reading itself, because there is
    // nothing to take the facts from.
    EXPECT_THROW(preview::read_output_facts("sphere { <0,0,0>, 1 }\n"), PreviewError);
    // A header whose extents cannot be read.
    std::string broken = converted(kClusters, {});
    // The label is 16 characters long, so the four replaced characters begin 15 columns after its
    // end, inside the number. The offset follows the header's column layout and has to move with
    // it.
    broken.replace(broken.find("//    Maximum y:") + 31, 4, "oops");
    EXPECT_THROW(preview::read_output_facts(broken), PreviewError);
}

// "#declare NAME = (value)" lines by name, and every other line as it is.
std::map<std::string, std::string> declarations_by_name(const std::string& text) {
    // Lines of any other form add nothing to the map, and a name declared twice keeps its last
    // value.
    std::map<std::string, std::string> found;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        // A last line without a line break ends at the end of the text; the position then moves
        // one past it and the loop stops.
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.starts_with("#declare ") && line.find(" = (") != std::string::npos) {
            // The name starts after the nine characters of "#declare " and runs to the next space.
            // The value keeps its closing parenthesis: "#declare RR = (0.35)" is stored as RR with
            // "0.35)". That does no harm, as atof stops at the first character that is not part of
            // the number.
            found[line.substr(9, line.find(' ', 9) - 9)] = line.substr(line.find(" = (") + 4);
        }
    }
    return found;
}

// With option d the wrapper declares what the file uses, with the values
// that the declarations block of the same conversion holds.
TEST(SuppliedDeclarations, AreWhatTheMissingBlockWouldHold) {
    struct Case {
        const char* what;
        const std::string* dots;
        std::vector<std::string> words;
        std::vector<std::string> names;  // the values the wrapper must supply
    };
    // The flat dots share z and radius, so ZZ and RR are expected, unless vxr takes RR out. The
    // helix cases all expect RR alone but vary the words, so that the radius has to be recovered
    // from a different form of scene text each time. The names may be listed in any order, as they
    // are sorted before the comparison.
    const Case cases[] = {
        {"flat, shapes and transforms", &kFlat, {"qs", "qc", "sc"},
         {"ZZ", "RR", "transx1", "transy1", "transz1", "scalex1", "scaley1", "scalez1", "transx2", "transy2", "transz2"}},
        {"flat, polar spheres", &kFlat, {"sv1"}, {"ZZ", "RR"}},
        {"flat, no radius name", &kFlat, {"vxr"}, {"ZZ"}},
        {"helix: radius from the sphere centres", &helix(), {}, {"RR"}},
        {"helix: from polar placements", &helix(), {"sv1"}, {"RR"}},
        {"helix: from cylindrical placements", &helix(), {"sv2", "qs"}, {"RR"}},
        {"helix: from the verbose connectors alone", &helix(), {"co", "cv"}, {"RR"}},
        {"helix: from the basic connectors alone", &helix(), {"co"}, {"RR"}},
        {"unequal radii", &kClusters, {"qs", "qc"}, {}},
    };
    for (const Case& c : cases) {
        // Both conversions use the same words apart from d, so the full one shows exactly which
        // values and shapes the wrapper has to make up for.
        std::vector<std::string> with_d = c.words;
        with_d.push_back("d");
        const OutputFacts facts = preview::read_output_facts(converted(*c.dots, with_d));
        const std::string full = converted(*c.dots, c.words);
        EXPECT_FALSE(facts.has_declarations) << c.what;

        const auto supplied = declarations_by_name(facts.supplied_declarations);
        // Cutting at the data marker keeps the map to the declarations block; a declaration in the
        // scene text behind it cannot pass for one of the block's.
        const auto block = declarations_by_name(full.substr(0, full.find("// *--[ VORN DATA FOLLOW ]--*")));
        std::vector<std::string> names;
        for (const auto& [name, value] : supplied) names.push_back(name);
        std::vector<std::string> expected = c.names;
        // The supplied names come out of a std::map in sorted order, so the expected ones are
        // sorted to match. Comparing the whole lists catches a value supplied without need as well
        // as a missing one.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected) << c.what << "\n" << facts.supplied_declarations;
        for (const auto& [name, value] : supplied) {
            // This has to be fatal, because block.at(name) below would throw for a name the block
            // does not hold.
            ASSERT_TRUE(block.contains(name)) << c.what << ": " << name;
            // Recovered through rotations the last digit may differ.
            EXPECT_NEAR(std::atof(value.c_str()), std::atof(block.at(name).c_str()), 2e-6) << c.what << ": " << name;
        }
        // The shapes the scene text uses, word for word as the block has them.
        const std::string data = full.substr(full.find("// *--[ VORN DATA FOLLOW ]--*"));
        for (const std::string shape : {"Dot", "Connector_1", "Connector_2"}) {
            const std::string head = preview::join("#declare ", shape, " =");
            const std::size_t ours = facts.supplied_declarations.find(head);
            // The check works both ways: a shape is supplied exactly when the scene text uses its
            // name. The spaces around the name keep "Dot" from matching inside a longer word.
            ASSERT_EQ(ours != std::string::npos, data.find(preview::join(" ", shape, " ")) != std::string::npos) << c.what << shape;
            if (ours == std::string::npos) continue;
            const std::string theirs = full.substr(full.find(head));
            const std::string mine = facts.supplied_declarations.substr(ours);
            // Dot's declaration is compared as one line. A connector's runs over several, up to a
            // brace indented by three spaces; adding 5 to the position of that break takes in the
            // break, the indent and the brace, but not the line break after it.
            auto declaration = [](const std::string& text) {
                return text.substr(0, text.starts_with("#declare Dot") ? text.find('\n') : text.find("\n   }\n") + 5);
            };
            EXPECT_EQ(declaration(mine), declaration(theirs)) << c.what;
        }
    }
}

TEST(SuppliedDeclarations, RefuseARadiusTheFileDoesNotShow) {
    // Quadric connectors only: no line shows a dot's centre and no
    // coordinate is common.
    try {
        // The call itself must throw. If it returns, the next line records the failure, and
        // ADD_FAILURE does not throw, so the handler is not entered by mistake.
        preview::read_output_facts(converted(helix(), {"d", "co", "qc"}));
        ADD_FAILURE() << "no refusal";
    } catch (const PreviewError& e) {
        // The message must name both the value that could not be found and the option that left it
        // out, so that the user knows to convert again without d.
        EXPECT_NE(std::string(e.what()).find("RR"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("option d"), std::string::npos) << e.what();
    }
}

TEST(SceneComplaints, KeepEverythingButTheHarmlessUnionNotes) {
    const std::string log =
        "  Warning Stream to console.......On \n"
        "File 'a.inc' line 3: Parse Warning: CSG union unnecessarily bounded.\n"
        "File 'a.inc' line 5: Parse Warning: Should have at least 2 objects in csg.\n"
        "File 'a.inc' line 7: Parse Warning: Suspicious expression after rotate.\n"
        "File 'a.inc' line 9: Parse Error: Expected 'numeric expression', undeclared\n"
        " identifier 'XX' found instead\n"
        "Fatal error in parser: Cannot parse input.\n"
        "Render failed\n";
    EXPECT_EQ(preview::scene_complaints(log),
              (std::vector<std::string>{
                  "File 'a.inc' line 7: Parse Warning: Suspicious expression after rotate.",
                  "File 'a.inc' line 9: Parse Error: Expected 'numeric expression', undeclared identifier 'XX' found "
                  "instead",
                  "Fatal error in parser: Cannot parse input."}));
}

// The render check is only as good as its reading of POV-Ray's report:
// scene text that is wrong must be seen to be wrong.
TEST(RenderCheck, NoticesBrokenSceneText) {
    SKIP_WITHOUT_POVRAY();
    const std::string good = converted(kClusters, {"n", "Thing"});
    // The untouched text must pass first; otherwise the failures below could come from the scene
    // or the setup and not from the damage done to it.
    const Rendered fine = render_vorn_output(good);
    EXPECT_EQ(fine.run.exit_status, 0) << describe(fine);
    EXPECT_TRUE(fine.complaints.empty()) << describe(fine);
    EXPECT_GT(fine.object_pixels, 0);

    std::string unclosed = good;
    // Taking out the last closing brace leaves a block open at the end of the file, an error the
    // parser meets only once it has read everything else.
    unclosed.erase(unclosed.rfind('}'));
    const Rendered a = render_vorn_output(unclosed);
    EXPECT_NE(a.run.exit_status, 0);
    EXPECT_FALSE(a.complaints.empty()) << a.run.log;

    std::string undeclared = good;
    // Three characters are replaced, so the first "0.5 }" becomes "XX }": still well formed, but
    // with a name that is declared nowhere.
    undeclared.replace(undeclared.find("0.5 }"), 3, "XX");
    const Rendered b = render_vorn_output(undeclared);
    EXPECT_NE(b.run.exit_status, 0);
    // Fatal, because front() on an empty list would be undefined behaviour.
    ASSERT_FALSE(b.complaints.empty()) << b.run.log;
    EXPECT_NE(b.complaints.front().find("'XX'"), std::string::npos) << b.complaints.front();

    // Parsed, but the object is not in view.
    const std::string lost = good + "#declare Thing = sphere { <1000, 1000, 1000>, 1 }\n";
    // The second declaration of Thing replaces the first, while the header's extents stay as they
    // were, so the camera still looks at the old place. POV-Ray exits with 0 and the picture is
    // empty, which is why the render tests count object pixels besides checking the exit status.
    const Rendered c = render_vorn_output(lost);
    EXPECT_EQ(c.run.exit_status, 0) << describe(c);
    EXPECT_EQ(c.object_pixels, 0);
}

// The vorn-preview program as a user runs it.
class PreviewCommand : public ::testing::Test {
protected:
    // The program is looked for in the folder of the converter's binary. A skip in SetUp keeps the
    // test body from running, so the tests below need not check for the program again.
    void SetUp() override {
        program_ = (fs::path(VORN_BINARY).parent_path() / "vorn-preview").string();
        if (!fs::exists(program_)) GTEST_SKIP() << "vorn-preview is not built (target vorn-preview)";
    }
    // The program runs in the test's own folder, so the words can name files there without a path.
    // The log holds printed paths and error messages alike, and the tests compare against that one
    // text.
    preview::ProgramRun run(const std::vector<std::string>& words) {
        return preview::run_program(dir_.path(), program_, words, "preview.log");
    }
    std::string program_;
    // GoogleTest builds a new fixture for each test, so each starts with a folder of its own and
    // cannot find a picture left by another.
    testing::TempDir dir_;
};

TEST_F(PreviewCommand, RendersAPngAndPrintsItsPath) {
    SKIP_WITHOUT_POVRAY();
    testing::write_file(dir_.file("helix.inc"), converted(helix(), {"n", "Helix", "ts", "Red", "tc", "Gold"}));
    const preview::ProgramRun named = run({"helix.inc", "picture.png"});
    EXPECT_EQ(named.exit_status, 0) << named.log;
    // The whole log is compared, so a successful run that does not write to a terminal must print
    // the image's name and nothing else.
    EXPECT_EQ(named.log, "picture.png\n");
    EXPECT_TRUE(testing::read_file(dir_.file("picture.png")).starts_with("\x89PNG\r\n"));

    const preview::ProgramRun defaulted = run({"helix.inc"});
    EXPECT_EQ(defaulted.exit_status, 0) << defaulted.log;
    // Without an image name the picture takes the input's name with .png in place of .inc.
    EXPECT_EQ(defaulted.log, "helix.png\n");
    EXPECT_TRUE(testing::read_file(dir_.file("helix.png")).starts_with("\x89PNG\r\n"));
}

TEST_F(PreviewCommand, RefusesVividAndPolyRayOutput) {
    for (const char* target : {"v", "p"}) {
        testing::write_file(dir_.file("other.inc"), converted(kClusters, {target}));
        const preview::ProgramRun r = run({"other.inc"});
        EXPECT_EQ(r.exit_status, 1) << r.log;
        // The std::string makes this a comparison of text; two plain char pointers would be
        // compared by address.
        EXPECT_NE(r.log.find(target == std::string("v") ? "Vivid 2.0 scene text" : "PolyRay scene text"),
                  std::string::npos)
            << r.log;
        EXPECT_NE(r.log.find("only POV-Ray output"), std::string::npos) << r.log;
        // A refused file must leave no picture behind, not even an empty one.
        EXPECT_FALSE(fs::exists(dir_.file("other.png")));
    }
}

TEST_F(PreviewCommand, SaysHowToInstallPovray) {
    testing::write_file(dir_.file("scene.inc"), converted(kClusters, {}));
    const char* saved = std::getenv("PATH");
    // The value is copied because the pointer from getenv may no longer be valid once setenv has
    // changed the variable.
    const std::string path = saved != nullptr ? saved : "";
    ::setenv("PATH", dir_.path().c_str(), 1);
    // PATH now names just the test's folder, which holds no povray. The preview program itself
    // still starts, since it is run by its path. PATH is put back straight after the run, before
    // any check, so that later tests in this process can find their programs.
    const preview::ProgramRun r = run({"scene.inc"});
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(r.exit_status, 1) << r.log;
    EXPECT_NE(r.log.find("povray is not installed"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("apt-get install povray"), std::string::npos) << r.log;
}

TEST_F(PreviewCommand, ExplainsItsUsageAndBadFiles) {
    const preview::ProgramRun bare = run({});
    // Running with no words is an error and gives 1, whereas asking for help gives 0, although
    // both print the usage.
    EXPECT_EQ(bare.exit_status, 1);
    EXPECT_TRUE(bare.log.starts_with("usage: vorn-preview [--size WIDTHxHEIGHT] VORN.INC [image.png]\n")) << bare.log;
    const preview::ProgramRun help = run({"--help"});
    EXPECT_EQ(help.exit_status, 0);
    EXPECT_EQ(help.log, preview::preview_usage());
    const preview::ProgramRun missing = run({"absent.inc"});
    EXPECT_EQ(missing.exit_status, 1);
    EXPECT_EQ(missing.log, "vorn-preview: cannot read absent.inc: No such file or directory\n");
    // A folder does exist under the name given, so testing for existence alone would not catch it;
    // the message has to give the reason the reading failed.
    fs::create_directory(dir_.file("folder.inc"));
    EXPECT_EQ(run({"folder.inc"}).log, "vorn-preview: cannot read folder.inc: Is a directory\n");
    testing::write_file(dir_.file("notes.txt"), "just some text\n");
    const preview::ProgramRun foreign = run({"notes.txt"});
    EXPECT_EQ(foreign.exit_status, 1);
    EXPECT_NE(foreign.log.find("not a VORN output file"), std::string::npos) << foreign.log;
}

// povray's complaints about the file name the user's file, never the copy
// it read in the preview's own folder.
TEST_F(PreviewCommand, ComplaintsNameTheUsersFile) {
    SKIP_WITHOUT_POVRAY();
    std::string text = converted(kClusters, {});
    // The eight characters of "sphere {" are put back with a stray word behind them, so the parser
    // stops inside the user's text and its complaint has to carry a file name and a line.
    text.replace(text.find("sphere {"), 8, "sphere { oops");
    testing::write_file(dir_.file("broken.inc"), text);
    const preview::ProgramRun r = run({"broken.inc", "broken.png"});
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_TRUE(r.log.starts_with("vorn-preview: povray could not render broken.inc:\n   File 'broken.inc' line "))
        << r.log;
    // The wrapper includes the object as vorn_object.inc, a name the user has never seen, so no
    // part of it may show in the messages.
    EXPECT_EQ(r.log.find("vorn_object"), std::string::npos) << r.log;
}

// The width and height a PNG file's header gives.
std::pair<int, int> png_size(const std::string& bytes) {
    // A PNG has 8 bytes of signature, then 4 of chunk length and 4 of chunk type, so the width
    // stands at byte 16 and the height at 20, and 24 bytes are needed. Shorter or foreign data
    // gives {0, 0}, which fails the callers' comparison without reading out of range.
    if (bytes.size() < 24 || !bytes.starts_with("\x89PNG\r\n")) return {0, 0};
    const auto word = [&](std::size_t at) {
        int value = 0;
        // The bytes are stored highest first: 2400 is 0, 0, 9, 96, and 9 * 256 + 96 = 2400.
        // Without the cast a byte above 127 would count as negative where char is signed; the 150
        // of a small picture's height would be read as -106.
        for (std::size_t i = at; i < at + 4; ++i) value = value * 256 + static_cast<unsigned char>(bytes[i]);
        return value;
    };
    return {word(16), word(20)};
}

TEST(PreviewOptions, WordsToRequest) {
    struct Case {
        std::vector<std::string> words;
        std::string error;  // a piece of it; "" when the words are fine
        std::string image;
        std::string scene;
        int width;
        int height;
    };
    // The good rows fix the defaults: 640 by 480, the input's name with .png, and no image name at
    // all when a scene is asked for. The ending is accepted in capitals too. For the size, 1 and
    // 16384 are allowed while 0 and 99999 are refused.
    const Case cases[] = {
        {{"a.inc"}, "", "a.png", "", 640, 480},
        {{"dir/a.inc", "b.PNG"}, "", "b.PNG", "", 640, 480},
        {{"--size", "800x600", "a.inc"}, "", "a.png", "", 800, 600},
        {{"a.inc", "--size", "1x16384"}, "", "a.png", "", 1, 16384},
        {{"--scene", "s.pov", "a.inc"}, "", "", "s.pov", 640, 480},
        {{"a.inc", "a.jpg"}, "must end in .png: a.jpg", "", "", 0, 0},
        {{"a.inc", "png"}, "must end in .png", "", "", 0, 0},
        {{"a.inc", "a.png.txt"}, "must end in .png", "", "", 0, 0},
        {{"--scene", "s.pov", "a.inc", "a.png"}, "give no image name", "", "", 0, 0},
        {{"--size", "800", "a.inc"}, "--size takes WIDTHxHEIGHT", "", "", 0, 0},
        {{"--size", "0x600", "a.inc"}, "--size takes", "", "", 0, 0},
        {{"--size", "800x600x2", "a.inc"}, "--size takes", "", "", 0, 0},
        {{"--size", "99999x2", "a.inc"}, "--size takes", "", "", 0, 0},
        {{"a.inc", "--size"}, "--size needs a value", "", "", 0, 0},
        {{"--scene"}, "--scene needs a value", "", "", 0, 0},
        {{"--width", "3", "a.inc"}, "unknown option --width", "", "", 0, 0},
        {{"a.inc", "b.png", "c.png"}, "one output file and one image name at most", "", "", 0, 0},
        {{}, "no output file", "", "", 0, 0},
    };
    for (const Case& c : cases) {
        const preview::ParsedOptions p = preview::parse_preview_options(c.words);
        std::string shown;
        for (const std::string& w : c.words) shown += w + " ";
        // A row with an error is checked for its message alone; the empty names and zero sizes it
        // carries are fillers that are never compared.
        if (!c.error.empty()) {
            EXPECT_NE(p.error.find(c.error), std::string::npos) << shown << "-> " << p.error;
            continue;
        }
        EXPECT_EQ(p.error, "") << shown;
        EXPECT_EQ(p.options.image, c.image) << shown;
        EXPECT_EQ(p.options.scene, c.scene) << shown;
        EXPECT_EQ(p.options.width, c.width) << shown;
        EXPECT_EQ(p.options.height, c.height) << shown;
    }
    // Help is recognised even after a file name, so it need not be the first word.
    EXPECT_TRUE(preview::parse_preview_options({"a.inc", "--help"}).show_help);
    EXPECT_TRUE(preview::parse_preview_options({"--version"}).show_version);
}

TEST(RenderStatus, IsTheLastLineEndedByACarriageReturn) {
    EXPECT_EQ(preview::last_status(""), "");
    // A line ended by a line break is ordinary output and no status, so the result is empty.
    EXPECT_EQ(preview::last_status("Parsing\n"), "");
    // The status starts after the last line break before it, which cuts off the banner. The "Rend"
    // at the end has no carriage return yet and is passed over, so a log read while POV-Ray is
    // still writing never yields half a line.
    EXPECT_EQ(preview::last_status("==== [Rendering...] ====\nRendered 1 of 9 pixels (11%)\rRendered 2 of 9 pixels (22%)\rRend"),
              "Rendered 2 of 9 pixels (22%)");
    EXPECT_EQ(preview::last_status("Rendered 9 of 9 pixels (100%)\r"), "Rendered 9 of 9 pixels (100%)");
}

TEST_F(PreviewCommand, RendersAtTheSizeAsked) {
    SKIP_WITHOUT_POVRAY();
    testing::write_file(dir_.file("helix.inc"), converted(helix(), {"n", "Helix"}));
    const preview::ProgramRun r = run({"--size", "200x150", "helix.inc", "small.png"});
    EXPECT_EQ(r.exit_status, 0) << r.log;
    EXPECT_EQ(png_size(testing::read_file(dir_.file("small.png"))), (std::pair<int, int>{200, 150}));
}

TEST_F(PreviewCommand, RefusesAnImageNameThatIsNotPng) {
    testing::write_file(dir_.file("helix.inc"), converted(helix(), {"n", "Helix"}));
    // A name with the wrong ending and one with no ending are refused alike. The test does not
    // skip without POV-Ray, so the refusal must not depend on its being installed.
    for (const char* name : {"picture.jpg", "picture"}) {
        const preview::ProgramRun r = run({"helix.inc", name});
        EXPECT_EQ(r.exit_status, 1) << r.log;
        EXPECT_NE(r.log.find("must end in .png"), std::string::npos) << r.log;
        EXPECT_FALSE(fs::exists(dir_.file(name)));
    }
}

// The scene it would render, written for the user: complete, including the
// conversion from where the scene stands, and made without POV-Ray.
TEST_F(PreviewCommand, WritesTheSceneItWouldRender) {
    testing::write_file(dir_.file("helix.inc"), converted(helix(), {"n", "Helix", "ts", "Red", "tc", "Gold"}));
    fs::create_directory(dir_.file("scenes"));
    const char* saved = std::getenv("PATH");
    const std::string path = saved != nullptr ? saved : "";
    ::setenv("PATH", dir_.path().c_str(), 1);
    // PATH again names just the test's folder, so a successful run shows that writing the scene
    // does not call for POV-Ray.
    const preview::ProgramRun r = run({"--scene", "scenes/helix.pov", "helix.inc"});
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(r.exit_status, 0) << r.log;
    EXPECT_EQ(r.log, "scenes/helix.pov\n");
    // Asking for the scene replaces the render; no picture may appear under the default name.
    EXPECT_FALSE(fs::exists(dir_.file("helix.png")));
    const std::string scene = testing::read_file(dir_.file("scenes/helix.pov"));
    EXPECT_TRUE(scene.starts_with("#version 3.7;\n")) << scene;
    EXPECT_NE(scene.find("#declare Red = texture {"), std::string::npos) << scene;
    // The file by its absolute name while it is there, by the name from
    // the scene's folder after both were moved.
    const std::string absolute = fs::canonical(dir_.file("helix.inc")).string();
    EXPECT_NE(scene.find("#if (file_exists(\"" + absolute + "\"))\n   #declare Vorn_Include = \"" + absolute +
                         "\";\n#else\n   #declare Vorn_Include = \"../helix.inc\";\n#end\n"),
              std::string::npos)
        << scene;
    EXPECT_NE(scene.find("#version 2.0;\n#include Vorn_Include\n#version 3.7;\nobject { Helix }\n"),
              std::string::npos)
        << scene;

    // The skip stands after the checks that need no POV-Ray, so they count on each machine; a
    // failure among them is still reported as a failure, not as a skip.
    if (!preview::povray_installed()) GTEST_SKIP() << "povray is not installed: the scene is not rendered";
    // From the scene's folder, from the folder above it and from one far
    // off: povray finds includes from where it runs, never from the scene.
    fs::create_directories(dir_.file("elsewhere/deeper"));
    for (const std::string& folder : {std::string("scenes"), std::string("."), std::string("elsewhere/deeper")}) {
        SCOPED_TRACE(folder);
        // The name has to be absolute because POV-Ray is started in a different folder each time
        // round the loop, and a relative one would then point elsewhere.
        const std::string scene_name = fs::absolute(dir_.file("scenes/helix.pov")).string();
        const preview::ProgramRun rendered = preview::run_povray(
            dir_.file(folder), preview::povray_arguments(scene_name, "helix.ppm", test_settings()));
        EXPECT_EQ(rendered.exit_status, 0) << rendered.log;
        EXPECT_TRUE(preview::scene_complaints(rendered.log).empty()) << rendered.log;
        const preview::Image image = preview::read_ppm(dir_.file(folder + "/helix.ppm"));
        // Fatal, because the corner pixel read next does not exist in an empty image.
        ASSERT_GT(image.width, 0);
        const std::uint8_t* corner = image.pixel(0, 0);  // the background
        const std::uint8_t background[3] = {corner[0], corner[1], corner[2]};
        // More than a fiftieth of the pixels must differ from the corner's colour; in a picture of
        // 160 by 120 that would be more than 384. A scene that parses but fails to bring in the
        // object would stay below this.
        EXPECT_GT(preview::count_unlike(image, background, 6), image.width * image.height / 50);
    }
}

// A texture named as a colour is that colour; other names share the
// preview's palette.
TEST(TextureDeclarations, ColourNamesAreTheirColours) {
    // The facts are filled in by hand, so the colours are tested without a conversion, and with
    // names that no single conversion here would bring together.
    OutputFacts facts;
    facts.textures = {"Red", "Blue", "Gold", "forest_green", "Thing"};
    facts.sphere_texture = "Red";
    facts.cone_texture = "Blue";
    const std::string text = preview::texture_declarations(facts);
    const std::string plain = " } finish { ambient 0.12 diffuse 0.75 specular 0.35 roughness 0.02 } }\n";
    // Red and Blue consist of 0 and 255 alone, which come out as 0 and 1 with or without the
    // conversion to linear light; Gold and forest_green below are what test that conversion.
    EXPECT_NE(text.find("#declare Red = texture { pigment { rgb <1, 0, 0>" + plain), std::string::npos) << text;
    EXPECT_NE(text.find("#declare Blue = texture { pigment { rgb <0, 0, 1>" + plain), std::string::npos) << text;
    // sRGB (255, 215, 0) as the linear light the scene mixes, and metal.
    EXPECT_NE(text.find("#declare Gold = texture { pigment { rgb <1, 0.679542, 0> } finish { ambient 0.1 diffuse "
                        "0.55 specular 0.8 roughness 0.01 metallic } }\n"),
              std::string::npos)
        << text;
    // The name is found in spite of its underscore. It stands for sRGB (34, 139, 34), and 34 / 255
    // = 0.1333 becomes ((0.1333 + 0.055) / 1.055) ^ 2.4 = 0.015996 in linear light.
    EXPECT_NE(text.find("#declare forest_green = texture { pigment { rgb <0.015996, 0.258183, 0.015996>"),
              std::string::npos)
        << text;
    // This name is no colour, so it gets one from the palette.
    EXPECT_NE(text.find("#declare Thing = texture { pigment { rgb <0.35, 0.6, 0.95>"), std::string::npos) << text;
    // Pictures compared for their shapes alone keep one texture for all.
    EXPECT_EQ(preview::texture_declarations(facts, true).find("rgb <1, 0, 0>"), std::string::npos);
}

// The size options reach the Blender render of a .glb too; --scene, which
// writes POV-Ray scenes, refuses one.
TEST_F(PreviewCommand, GlbTakesTheSizeButNoScene) {
    testing::write_file(dir_.file("helix.glb"), converted(helix(), {"glb", "n", "Helix"}));
    const preview::ProgramRun scene = run({"--scene", "helix.pov", "helix.glb"});
    EXPECT_EQ(scene.exit_status, 1) << scene.log;
    EXPECT_NE(scene.log.find("is a .glb file"), std::string::npos) << scene.log;
    EXPECT_FALSE(fs::exists(dir_.file("helix.pov")));

    // The refusal of --scene is checked before this point, as it needs no Blender.
    if (!preview::blender_installed()) GTEST_SKIP() << "blender is not installed: the .glb is not rendered";
    const preview::ProgramRun r = run({"--size", "120x90", "helix.glb", "small.png"});
    EXPECT_EQ(r.exit_status, 0) << r.log;
    EXPECT_EQ(png_size(testing::read_file(dir_.file("small.png"))), (std::pair<int, int>{120, 90}));
}

// On a terminal a render that takes a while shows POV-Ray's progress on one
// line, which is gone when the image's name is printed.
TEST_F(PreviewCommand, ShowsPovrayProgressOnATerminal) {
    SKIP_WITHOUT_POVRAY();
    if (!testing::have_program("tmux")) GTEST_SKIP() << "tmux is not installed (apt-get install tmux)";
    testing::write_file(dir_.file("helix.inc"), converted(helix(), {"n", "Helix"}));
    testing::TmuxSession tmux(100, 20, dir_.path());
    // The large picture keeps POV-Ray busy long enough for its progress to be seen; a small one
    // could be done before the screen is first looked at.
    tmux.type_line(testing::shell_quoted(program_) + " --size 2400x1800 helix.inc big.png");
    // The progress line is gone by the end, so it has to be noted while waiting. The flag lives
    // outside the condition and keeps a sighting from an earlier look at the screen.
    bool saw_progress = false;
    ASSERT_TRUE(tmux.wait_for(
        [&](const std::vector<std::string>& screen) {
            for (const std::string& line : screen) {
                saw_progress = saw_progress || line.starts_with("vorn-preview: povray: Rendered ");
            }
            // The run is over when the prompt is back on the last line with the image's name right
            // above it. The size is tested first, so that the index of the line before the last
            // cannot wrap round on a nearly empty screen.
            return screen.size() >= 3 && screen[screen.size() - 2] == "big.png" && screen.back() == "$";
        },
        240));
    EXPECT_TRUE(saw_progress);
    // Checked on the final screen: the progress must have been wiped, not scrolled up or left
    // beside the image's name.
    for (const std::string& line : tmux.screen()) EXPECT_EQ(line.find("Rendered"), std::string::npos) << line;
    EXPECT_EQ(png_size(testing::read_file(dir_.file("big.png"))), (std::pair<int, int>{2400, 1800}));
}

}  // namespace
}  // namespace vorn::render_testing
