// vorn-preview renders .glb files through Blender, and says so when it cannot.
#include <cstdlib>
#include <filesystem>

#include "clients/client_support.h"
#include "tools/preview/text.h"

namespace vorn::client_testing {
namespace {

namespace fs = std::filesystem;

// Every test starts from its own temporary folder holding helix.vrn and the helix.glb made from
// it, so a render problem cannot come from a shared file.
class GlbPreview : public ::testing::Test {
protected:
    void SetUp() override {
        program_ = (fs::path(VORN_BINARY).parent_path() / "vorn-preview").string();
        if (!fs::exists(program_)) GTEST_SKIP() << "vorn-preview is not built (target vorn-preview)";
        fs::copy_file(VORN_SOURCE_DIR "/examples/helix.vrn", dir_.file("helix.vrn"));
        run_vorn(dir_.file("helix.vrn"), dir_.file("helix.glb"), {kGlbWord, "ts", "Red", "tc", "Gold"});
    }
    // The program runs inside dir_, so the tests pass bare file names and the log shows them
    // without a folder.
    preview::ProgramRun run(const std::vector<std::string>& words) {
        return preview::run_program(dir_.path(), program_, words, "preview.log");
    }
    std::string program_;
    testing::TempDir dir_;
};

TEST_F(GlbPreview, RendersAPngThroughBlender) {
    SKIP_UNLESS_READY(blender_missing());
    const preview::ProgramRun r = run({"helix.glb"});
    EXPECT_EQ(r.exit_status, 0) << r.log;
    EXPECT_EQ(r.log, "helix.png\n");
    const std::string png = testing::read_file(dir_.file("helix.png"));
    // Must hold before the header is read. The eight bytes from offset 16 are the big-endian width
    // and height: 0x0280 is 640 and 0x01e0 is 480.
    ASSERT_TRUE(png.starts_with("\x89PNG\r\n")) << r.log;
    // 640 by 480, as the width and height in the PNG header say.
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x02\x80\0\0\x01\xe0", 8));
}

TEST_F(GlbPreview, SaysHowToInstallBlender) {
    const char* saved = std::getenv("PATH");
    // Copied at once, because setenv may invalidate the text getenv returned.
    const std::string path = saved != nullptr ? saved : "";
    ::setenv("PATH", dir_.path().c_str(), 1);
    // PATH now names only the test folder, which holds no blender, while vorn-preview itself is
    // started by its own path. PATH is put back before the checks.
    const preview::ProgramRun r = run({"helix.glb", "out.png"});
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(r.exit_status, 1) << r.log;
    EXPECT_NE(r.log.find("blender is not installed"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("apt-get install blender"), std::string::npos) << r.log;
    EXPECT_FALSE(fs::exists(dir_.file("out.png")));
}

TEST_F(GlbPreview, ReportsAFileBlenderCannotRead) {
    SKIP_UNLESS_READY(blender_missing());
    // The first 200 bytes keep the 12-byte .glb header, whose declared length the cut file no
    // longer reaches.
    testing::write_file(dir_.file("cut.glb"), testing::read_file(dir_.file("helix.glb")).substr(0, 200));
    const preview::ProgramRun r = run({"cut.glb"});
    EXPECT_EQ(r.exit_status, 1) << r.log;
    EXPECT_TRUE(r.log.starts_with("vorn-preview: blender could not render cut.glb:\n")) << r.log;
    EXPECT_FALSE(fs::exists(dir_.file("cut.png")));
}

}  // namespace
}  // namespace vorn::client_testing
