// The POV-Ray 3.7 scene that the README and the manual page show renders
// the conversion they describe.
#include <sstream>
#include <string>
#include <vector>

#include "render/render_support.h"

namespace vorn::render_testing {
namespace {

// Renders the helix example through POV-Ray from two documented scenes, the example file and the
// listing in the manual page, and checks that each draws the object without complaints and inside
// the frame. Both tests convert in a temporary directory and hand the resulting helix.inc to
// render_scene along with the scene text. The last test needs no renderer: it only compares the
// README with the example file.
const std::string scene_path = VORN_SOURCE_DIR "/examples/helix_scene.pov";

// The vorn command in the scene's opening comment, as words after "vorn".
std::vector<std::string> documented_words(const std::string& scene) {
    // The marker is 10 characters long, hence the 10 below: the words begin right after it and end
    // with that line.
    const std::size_t at = scene.find("//   vorn ");
    EXPECT_NE(at, std::string::npos);
    std::istringstream line(scene.substr(at + 10, scene.find('\n', at) - at - 10));
    std::vector<std::string> words;
    for (std::string word; line >> word;) {
        // The test runs in a temporary directory, where the relative path of the example would not
        // be found.
        words.push_back(word == "examples/helix.vrn" ? VORN_SOURCE_DIR "/examples/helix.vrn" : word);
    }
    return words;
}

TEST(DocumentedScene, RendersTheWholeObject) {
    SKIP_WITHOUT_POVRAY();
    const std::string scene = testing::read_file(scene_path);
    testing::TempDir dir;
    // Declared after dir, so it is destroyed before the directory object is.
    testing::ChangeDir here(dir.path());
    std::vector<std::string> words = documented_words(scene);
    words.push_back("qt");
    const testing::RunResult converted = testing::run_words(words);
    ASSERT_EQ(converted.status, 0) << converted.messages;

    // Against black, so that every pixel of the object counts.
    std::string on_black = scene;
    const std::size_t background = on_black.find("background {");
    ASSERT_NE(background, std::string::npos);
    // Replaces up to the end of the line, so the background statement has to stand on one line in
    // the scene.
    on_black.replace(background, on_black.find('\n', background) - background, "background { color rgb 0 }");
    // helix.inc is read relative to the temporary directory, where the conversion has just written
    // it.
    const Rendered r = render_scene(on_black, {{"helix.inc", testing::read_file("helix.inc")}});
    EXPECT_EQ(r.run.exit_status, 0) << describe(r);
    EXPECT_TRUE(r.complaints.empty()) << describe(r);
    // The object must cover more than a twentieth of the image, so an empty or nearly empty
    // picture fails even when POV-Ray reports success.
    EXPECT_GT(r.object_pixels, r.image.width * r.image.height / 20) << describe(r);
    EXPECT_EQ(r.edge_pixels, 0) << "the object runs out of the frame: " << describe(r);
}

// The scene in the manual page, as man shows it, renders the same object.
TEST(DocumentedScene, TheManualPageSceneRenders) {
    SKIP_WITHOUT_POVRAY();
    const std::string page = testing::read_file(VORN_SOURCE_DIR "/docs/vorn.1");
    const std::size_t section = page.find(".SH USING THE OUTPUT IN POV-RAY 3.7");
    ASSERT_NE(section, std::string::npos);
    // The searches are chained: the first .nf after the section heading opens the listing and the
    // next .fi closes it. The 4 below is the length of ".nf" with its line break.
    const std::size_t start = page.find(".nf\n", section);
    const std::size_t end = page.find(".fi\n", start);
    ASSERT_NE(end, std::string::npos);
    std::string scene = page.substr(start + 4, end - start - 4);
    // The page's source writes a minus sign as a backslash and a hyphen. Erasing just the
    // backslash leaves the hyphen at the same index, where the search goes on.
    for (std::size_t at = scene.find("\\-"); at != std::string::npos; at = scene.find("\\-", at)) scene.erase(at, 1);
    const std::size_t background = scene.find("background {");
    ASSERT_NE(background, std::string::npos);
    scene.replace(background, scene.find('\n', background) - background, "background { color rgb 0 }");

    testing::TempDir dir;
    testing::ChangeDir here(dir.path());
    // These words are spelled out here, not read from the page, so a change to the command shown
    // there must be made here too.
    const testing::RunResult converted = testing::run_words(
        {"i", VORN_SOURCE_DIR "/examples/helix.vrn", "o", "helix.inc", "n", "Helix", "ts", "Red", "tc", "Gold", "m", "qt"});
    ASSERT_EQ(converted.status, 0) << converted.messages;
    const Rendered r = render_scene(scene, {{"helix.inc", testing::read_file("helix.inc")}});
    EXPECT_EQ(r.run.exit_status, 0) << describe(r) << "\n" << scene;
    EXPECT_TRUE(r.complaints.empty()) << describe(r);
    EXPECT_GT(r.object_pixels, r.image.width * r.image.height / 20) << describe(r);
    EXPECT_EQ(r.edge_pixels, 0) << describe(r);
}

TEST(DocumentedScene, IsTheOneTheReadmeShows) {
    const std::string scene = testing::read_file(scene_path);
    std::string indented;
    std::istringstream lines(scene);
    // getline drops each line break, so it is put back, after four spaces of indent for lines with
    // text. Empty lines get no indent, and the README must leave them bare too, because the whole
    // block is searched for as one string.
    for (std::string line; std::getline(lines, line);) indented += line.empty() ? "\n" : "    " + line + "\n";
    EXPECT_NE(testing::read_file(VORN_SOURCE_DIR "/README.md").find(indented), std::string::npos)
        << "README.md does not show examples/helix_scene.pov as it stands";
}

}  // namespace
}  // namespace vorn::render_testing
