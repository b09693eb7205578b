#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "hardening/process_support.h"
#include "support/run_helpers.h"

namespace vorn::testing {
namespace {

// A node per cluster (m) keeps nothing per cluster: ten times the clusters
// of two dots, the same peak memory. (It grew by about 40 bytes a cluster.)
// The lines the survey keeps, within their own room, are left out.
TEST(GlbMemory, ClusterNodesKeepMemoryFlat) {
    TempDir dir;
    long peak[2] = {0, 0};
    const long clusters[2] = {20000, 200000};
    for (int i = 0; i < 2; ++i) {
        const std::string dots = dir.file("in" + std::to_string(i) + ".vrn");
        const std::string make = std::string(VORN_MAKE_DOTS) + " " + std::to_string(2 * clusters[i]) + " " +
                                 std::to_string(clusters[i]) + " > " + dots;
        ASSERT_EQ(std::system(make.c_str()), 0);
        const hardening::ProcessResult r =
            hardening::run_process({"i", dots, "o", dir.file("out.glb"), "qt", "glb", "m", "gs", "3", "so", "j", "1"},
                                   [] { ::setenv("VORN_KEEP_BYTES", "0", 1); });
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        peak[i] = r.peak_kib;
    }
    EXPECT_LT(peak[1] - peak[0], 1024) << "peak " << peak[0] << " KiB at " << clusters[0] << " clusters, " << peak[1]
                                       << " KiB at " << clusters[1];
}

// On a crew each task in flight holds what it makes of its pieces, and a
// task is cut by its bytes as well as its dots: with spheres merged into
// the pieces (5 KB of vertices a dot) four threads stay within a few
// megabytes a thread of the run in one thread. (Cut by dots alone they
// held about 40 MB each.)
TEST(GlbMemory, TasksOnACrewStayWithinAFewMegabytesAThread) {
    TempDir dir;
    const std::string dots = dir.file("in.vrn");
    const std::string make = std::string(VORN_MAKE_DOTS) + " 40000 40 > " + dots;
    ASSERT_EQ(std::system(make.c_str()), 0);
    long peak[2] = {0, 0};
    const char* threads[2] = {"1", "4"};
    for (int i = 0; i < 2; ++i) {
        const hardening::ProcessResult r =
            hardening::run_process({"i", dots, "o", "/dev/null", "qt", "glb", "gm", "j", threads[i]});
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        peak[i] = r.peak_kib;
    }
    EXPECT_LT(peak[1] - peak[0], 48 * 1024) << "peak " << peak[0] << " KiB in one thread, " << peak[1]
                                            << " KiB on four";
}

}  // namespace
}  // namespace vorn::testing
