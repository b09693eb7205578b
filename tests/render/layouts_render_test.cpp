// Every POV-Ray layout and form of the converter, rendered by a real
// POV-Ray: the scene text must parse without complaint and show the
// object; forms that describe the same shape must give the same picture.
#include <optional>

#include "render/render_support.h"

namespace vorn::render_testing {
namespace {

// Three clusters: a chain that starts at the origin with links along +x,
// straight up and along -z, equal and unequal radii; an oblique chain with
// a vertical drop; a pair of equal radii along -x. Comments, an assignment
// and the comma form on the way.
const std::string kClusters =
    "; three clusters\n"
    "R = 0.35\n"
    "0 0 0 0.5\n"
    "2 0 0 0.5\n"
    "2 2 0 0.3\n"
    "2 2 -2 0.3\n"
    "0.5 2 -2 0.45\n"
    "\n"
    "-1 1 1 0.6\n"
    "; the drop follows\n"
    "-2, 2.5, 0.5, 0.25\n"
    "-2 0.5 0.5 0.4\n"
    "-3 0 -1 0.4\n"
    "\n"
    "1, -2, 1, R\n"
    "-1, -2, 1, R\n";

// One radius and one z for every dot: the common values ZZ and RR.
const std::string kFlat =
    "0 0 0 0.3\n"
    "1.5 0 0 0.3\n"
    "1.5 1.5 0 0.3\n"
    "0 1.5 0 0.3\n"
    "\n"
    "-1 -1 0 0.3\n"
    "-2.5 -0.5 0 0.3\n"
    "-2.5 -2 0 0.3\n";

// One cluster: with bounding there is no outer union.
const std::string kOneCluster =
    "0 0 0 0.5\n"
    "2 0 0 0.5\n"
    "2 2 0 0.3\n"
    "2 2 -2 0.3\n";

const std::string& helix() {
    static const std::string text = testing::read_file(VORN_SOURCE_DIR "/examples/helix.vrn");
    return text;
}

enum class Data { clusters, flat, one_cluster, helix };

const std::string& dots_of(Data data) {
    switch (data) {
        case Data::clusters: return kClusters;
        case Data::flat: return kFlat;
        case Data::one_cluster: return kOneCluster;
        case Data::helix: return helix();
    }
    return kClusters;
}

struct LayoutCase {
    const char* name;
    Data data;
    std::vector<std::string> words;
    // The words of a conversion of the same data that must give the same
    // picture (textures all plain for both), when there is one.
    std::optional<std::vector<std::string>> same_picture_as;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

using Words = std::vector<std::string>;
const Words kDefault{};

const LayoutCase kCases[] = {
    // The default layout and the spheres, cones and grouped layouts.
    {"plain", Data::clusters, {}, std::nullopt},
    {"so", Data::clusters, {"so"}, std::nullopt},
    {"co", Data::clusters, {"co"}, std::nullopt},
    {"g", Data::clusters, {"g"}, kDefault},
    {"g_b", Data::clusters, {"g", "b"}, kDefault},
    {"so_b", Data::clusters, {"so", "b"}, Words{"so"}},
    {"co_b_c", Data::clusters, {"co", "b", "c"}, Words{"co", "c"}},
    {"g_sc_ts_tc", Data::clusters, {"g", "sc", "ts", "Red", "tc", "Blue"}, kDefault},
    // Multi unions: chains and a pair, alone and with g, so, co.
    {"m", Data::clusters, {"m"}, std::nullopt},
    {"m_g", Data::clusters, {"m", "g"}, Words{"m"}},
    {"m_so", Data::clusters, {"m", "so"}, Words{"so"}},
    {"m_co", Data::clusters, {"m", "co"}, std::nullopt},
    {"m_g_ts_tc", Data::clusters, {"m", "g", "ts", "Red", "tc", "Blue"}, Words{"m"}},
    {"m_b_bs", Data::clusters, {"m", "b", "bs"}, Words{"m"}},
    // Quadric connectors are open tubes whose ends the spheres cover; with
    // co the ends show, so that picture is not the plain cones' picture.
    {"m_co_qc", Data::clusters, {"m", "co", "qc"}, std::nullopt},
    {"m_qc_qs", Data::clusters, {"m", "qc", "qs"}, Words{"m"}},
    {"m_n_tu", Data::clusters, {"m", "n", "Thing", "tu", "Gold"}, Words{"m"}},
    // Bounding.
    {"b", Data::clusters, {"b"}, kDefault},
    {"bs", Data::clusters, {"bs"}, kDefault},
    {"bv", Data::clusters, {"bv"}, kDefault},
    {"b_bs_bv", Data::clusters, {"b", "bs", "bv"}, kDefault},
    {"b_f", Data::clusters, {"b", "f", "10"}, kDefault},
    {"bs_f", Data::clusters, {"bs", "f", "25"}, kDefault},
    {"one_cluster_b", Data::one_cluster, {"b"}, kDefault},
    {"one_cluster_b_n_tu_sc", Data::one_cluster, {"b", "n", "Thing", "tu", "Gold", "sc"}, kDefault},
    // Closing link, names, textures, transforms.
    {"c", Data::clusters, {"c"}, std::nullopt},
    {"b_c", Data::clusters, {"b", "c"}, Words{"c"}},
    {"n", Data::clusters, {"n", "Thing"}, kDefault},
    {"n_g_tu", Data::clusters, {"n", "Thing", "g", "tu", "Gold"}, kDefault},
    {"n_b_c", Data::clusters, {"n", "Thing", "b", "c"}, Words{"c"}},
    {"tu", Data::clusters, {"tu", "Gold"}, kDefault},
    {"ts_tc", Data::clusters, {"ts", "Red", "tc", "Blue"}, kDefault},
    {"sc", Data::clusters, {"sc"}, kDefault},
    // Sphere and connector forms.
    {"qs", Data::clusters, {"qs"}, kDefault},
    {"qc", Data::clusters, {"qc"}, kDefault},
    {"sv", Data::clusters, {"sv"}, kDefault},
    {"sv1", Data::clusters, {"sv1"}, kDefault},
    {"sv2", Data::clusters, {"sv2"}, kDefault},
    {"cv", Data::clusters, {"cv"}, kDefault},
    {"sv_cv_ts_tc", Data::clusters, {"sv", "cv", "ts", "Red", "tc", "Blue"}, kDefault},
    {"qs_qc_b_sc", Data::clusters, {"qs", "qc", "b", "sc"}, kDefault},
    {"so_sv1_ts", Data::clusters, {"so", "sv1", "ts", "Red"}, Words{"so"}},
    {"co_cv_tc", Data::clusters, {"co", "cv", "tc", "Blue"}, Words{"co"}},
    {"qc_cv_tc", Data::clusters, {"qc", "cv", "tc", "Blue"}, kDefault},
    // No declarations: the wrapper supplies what the file uses.
    {"d", Data::clusters, {"d"}, kDefault},
    {"d_n_qs_qc_sc", Data::clusters, {"d", "n", "Thing", "qs", "qc", "sc"}, kDefault},
    {"flat_d", Data::flat, {"d"}, kDefault},
    {"flat_d_sv1_qc", Data::flat, {"d", "sv1", "qc"}, kDefault},
    {"helix_d", Data::helix, {"d"}, kDefault},
    {"helix_d_sv2", Data::helix, {"d", "sv2"}, kDefault},
    {"helix_d_m_g_sv", Data::helix, {"d", "m", "g", "sv"}, Words{"m"}},
    // Common values and their exclusions.
    {"flat", Data::flat, {}, std::nullopt},
    {"flat_vxa", Data::flat, {"vxa"}, kDefault},
    {"flat_vxx", Data::flat, {"vxx"}, kDefault},
    {"flat_vxy", Data::flat, {"vxy"}, kDefault},
    {"flat_vxz", Data::flat, {"vxz"}, kDefault},
    {"flat_vxr_qs", Data::flat, {"vxr", "qs"}, kDefault},
    {"flat_cv_qc", Data::flat, {"cv", "qc"}, kDefault},
};

class PovrayLayout : public ::testing::TestWithParam<LayoutCase> {};

// The object fills a good part of the frame in every layout.
constexpr std::int64_t kMinimumObjectPixels = 160 * 120 / 50;
// Same-shape pictures may differ at a few edge pixels, from rounding of the
// numbers in different forms.
constexpr int kChannelTolerance = 16;
constexpr std::int64_t kAllowedDifferentPixels = 160 * 120 / 800;

TEST_P(PovrayLayout, RendersWithoutComplaint) {
    SKIP_WITHOUT_POVRAY();
    const LayoutCase& c = GetParam();
    const bool compare = c.same_picture_as.has_value();
    const Rendered r = convert_and_render(dots_of(c.data), c.words, compare);
    ASSERT_EQ(r.run.exit_status, 0) << describe(r);
    EXPECT_TRUE(r.complaints.empty()) << describe(r);
    EXPECT_GE(r.object_pixels, kMinimumObjectPixels) << describe(r);
    // The camera placed from the header's extents sees the whole object.
    EXPECT_EQ(r.edge_pixels, 0) << describe(r);
    if (!compare) return;
    const Rendered reference = convert_and_render(dots_of(c.data), *c.same_picture_as, true);
    ASSERT_EQ(reference.run.exit_status, 0) << describe(reference);
    EXPECT_LE(preview::count_different(r.image, reference.image, kChannelTolerance), kAllowedDifferentPixels)
        << "object pixels " << r.object_pixels << " against " << reference.object_pixels;
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, PovrayLayout, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorn::render_testing
