/*
 * Feeds made-up chains of spheres and links to the piece cutter and checks what comes out against
 * what went in. `shapes` builds the chains from fixed seeds, `cut` passes one of them to a new
 * cutter dot by dot, and `Collect` copies each piece when the cutter hands it over, so a test can
 * walk the whole result afterwards. The parameterised tests look at order, counts and frames with
 * quantised frames off and on; the plain ones look at how few pieces come out and whether a second
 * cut agrees.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "gltf/piece_cutter.h"

namespace vorn {
namespace {

// Read `dots` and `owned` from here: Collect empties the fields of the same names inside `piece`.
struct Cut {
    Piece piece;
    std::vector<DotRecord> dots;
    // Runs parallel to `dots`: nonzero where the piece has the dot's sphere, zero where the dot is
    // there only as the end of a link.
    std::vector<std::uint8_t> owned;
};

class Collect : public PieceSink {
public:
    std::vector<Cut> cuts;
    void piece(const Piece& p) override {
        cuts.push_back({p, {p.dots.begin(), p.dots.end()}, {p.owned.begin(), p.owned.end()}});
        cuts.back().piece.dots = {};
        cuts.back().piece.owned = {};
    }
};

// Compares exactly, with no tolerance, since the cutter must hand dots on unchanged. The fifth
// field of the record is left out.
bool same(const DotRecord& a, const DotRecord& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.r == b.r; }

struct Shape {
    const char* name;
    std::vector<DotRecord> dots;
    bool spheres = true;
    bool cones = true;
};

// Starts at the origin and moves each axis by at most `step`, so with 0.5 two neighbours are at
// most about 0.87 apart. Equal radius bounds give every dot that one radius.
std::vector<DotRecord> walk(int count, double step, double radius_low, double radius_high, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> move(-step, step), radius(radius_low, radius_high);
    std::vector<DotRecord> dots;
    double x = 0, y = 0, z = 0;
    for (int i = 0; i < count; ++i) {
        dots.push_back({x, y, z, radius(random), 0});
        x += move(random);
        y += move(random);
        z += move(random);
    }
    return dots;
}

// Tests below pick shapes by index (0, 1 and 3), so a new shape belongs at the end.
std::vector<Shape> shapes() {
    std::vector<Shape> s;
    s.push_back({"random_walk", walk(3000, 0.5, 0.1, 0.5, 1)});
    s.push_back({"thin_threads", walk(2000, 1.0, 0.001, 0.001, 2)});
    s.push_back({"far_out", walk(2000, 0.5, 0.3, 0.3, 3)});
    // Near 3e6 neighbouring single-precision values are 0.25 apart, almost the radius of 0.3, so
    // these dots keep their shape in such numbers only relative to an origin close by.
    for (DotRecord& d : s.back().dots) {
        d.x += 1e6;
        d.y += 2e6;
        d.z -= 3e6;
    }
    std::vector<DotRecord> jump = walk(400, 0.5, 0.2, 0.4, 4);
    for (std::size_t i = 200; i < jump.size(); ++i) jump[i].x += 1e5;  // one link far longer than any frame holds
    s.push_back({"one_long_link", jump});
    // A frame's reach goes by its smallest radius, so one tiny dot among large ones limits the
    // whole piece.
    s.push_back({"radii_apart", walk(500, 2.0, 1e-3, 10.0, 5)});
    s.push_back({"spheres_only", walk(3000, 0.5, 0.1, 0.5, 6), true, false});
    s.push_back({"cones_only", walk(3000, 0.5, 0.1, 0.5, 7), false, true});
    return s;
}

Collect cut(const Shape& shape, const CutRules& rules) {
    PieceCutter cutter(rules);
    Collect out;
    cutter.start_chain(0, 0);
    for (std::size_t i = 0; i < shape.dots.size(); ++i) {
        // The number before `out` is how many dots the call brings in for the first time. With
        // spheres, dot 0 comes in with its sphere and each later dot with its link; without them,
        // the first link brings both its ends. For 3000 dots and cones only that is 2 + 2998 =
        // 3000, the sum that `fresh` must reach.
        if (shape.cones && i > 0) cutter.link(shape.dots[i - 1], shape.dots[i], i == 1 && !shape.spheres ? 2 : 1, out);
        if (shape.spheres) cutter.sphere(shape.dots[i], i == 0 || !shape.cones, out);
    }
    // Pieces can still come out here, so `out` is complete only after this call.
    cutter.end_chain(out);
    return out;
}

class Cutting : public ::testing::TestWithParam<bool> {};

// The pieces, read in order, give back the chain: every sphere once and
// every link once, each piece's links joining its consecutive dots, each
// dot new to one piece.
TEST_P(Cutting, PiecesHoldTheChainInOrder) {
    CutRules rules;
    rules.quantised = GetParam();
    rules.sphere_vertices = 266;
    rules.link_vertices = 48;
    for (const Shape& shape : shapes()) {
        SCOPED_TRACE(shape.name);
        const Collect out = cut(shape, rules);
        // These run on across the pieces and are never reset, so a dot lost, repeated or out of
        // order shows as a mismatch.
        std::size_t sphere = 0, link = 0;
        std::int64_t number = 0, fresh = 0;
        for (const Cut& c : out.cuts) {
            EXPECT_EQ(c.piece.number, number++);
            fresh += c.piece.fresh_dots;
            std::int64_t spheres = 0;
            for (std::size_t i = 0; i < c.dots.size(); ++i) {
                if (c.owned[i] != 0) {
                    ASSERT_LT(sphere, shape.dots.size());
                    EXPECT_TRUE(same(c.dots[i], shape.dots[sphere])) << "sphere " << sphere;
                    if (spheres == 0) {
                        EXPECT_EQ(c.piece.first_sphere, static_cast<std::int64_t>(sphere));
                    }
                    ++sphere;
                    ++spheres;
                }
            }
            EXPECT_EQ(c.piece.spheres, spheres);
            if (shape.cones) {
                // Neighbouring pieces repeat the dot they join at: a piece with dots 0 to 4 has 4
                // links, `link` becomes 4, and the next piece must start with dot 4 again. Only
                // one of the two may own its sphere.
                EXPECT_EQ(c.piece.links, static_cast<std::int64_t>(c.dots.size()) - 1);
                for (std::size_t i = 0; i + 1 < c.dots.size(); ++i, ++link) {
                    ASSERT_LT(link + 1, shape.dots.size());
                    EXPECT_TRUE(same(c.dots[i], shape.dots[link]) && same(c.dots[i + 1], shape.dots[link + 1]))
                        << "link " << link;
                }
            } else {
                EXPECT_EQ(c.piece.links, 0);
            }
        }
        EXPECT_EQ(sphere, shape.spheres ? shape.dots.size() : 0u);
        // Each dot is new to exactly one piece: the progress counts it once.
        EXPECT_EQ(fresh, static_cast<std::int64_t>(shape.dots.size()));
        EXPECT_EQ(link, shape.cones ? shape.dots.size() - 1 : 0u);
    }
}

// Each frame holds its piece within reach of its smallest radius, and its
// piece within 16-bit indices; a link gets a frame of its own only when no
// other frame holds it alone.
TEST_P(Cutting, FramesHoldTheirPiecesWithinReach) {
    CutRules rules;
    rules.quantised = GetParam();
    rules.sphere_vertices = 266;
    rules.link_vertices = 48;
    for (const Shape& shape : shapes()) {
        SCOPED_TRACE(shape.name);
        for (const Cut& c : cut(shape, rules).cuts) {
            if (c.piece.frame == PieceFrame::along_link) {
                ASSERT_EQ(c.dots.size(), 2u);
                Box3 both = sphere_box(c.dots[0]);
                const Box3 b = sphere_box(c.dots[1]);
                for (int k = 0; k < 3; ++k) {
                    both.min[k] = std::min(both.min[k], b.min[k]);
                    both.max[k] = std::max(both.max[k], b.max[k]);
                }
                // Shows the frame was needed: even alone, the two ends reach too far for a
                // relative frame. The limits further down do not apply to such a piece.
                EXPECT_GT(half_widest_side(both), relative_reach * std::min(c.dots[0].r, c.dots[1].r));
                continue;
            }
            EXPECT_TRUE(rules.quantised || c.piece.frame == PieceFrame::relative);
            Box3 box = sphere_box(c.dots[0]);
            double smallest = c.dots[0].r;
            for (const DotRecord& d : c.dots) {
                const Box3 b = sphere_box(d);
                for (int k = 0; k < 3; ++k) {
                    box.min[k] = std::min(box.min[k], b.min[k]);
                    box.max[k] = std::max(box.max[k], b.max[k]);
                }
                smallest = std::min(smallest, d.r);
            }
            const double reach = c.piece.frame == PieceFrame::quantised ? quantised_reach : relative_reach;
            EXPECT_LE(half_widest_side(box), reach * smallest);
            for (int k = 0; k < 3; ++k) {
                // Exact equality, so the cutter has to round as this formula does; half of min +
                // max could differ in the last bit.
                EXPECT_EQ((&c.piece.origin.x)[k], box.min[k] + (box.max[k] - box.min[k]) * 0.5);
            }
            if (c.piece.frame == PieceFrame::quantised) {
                // The scale is half the widest side: a side from 2 to 6 gives origin 4 and scale
                // 2.
                EXPECT_EQ(c.piece.scale, half_widest_side(box));
            }
            // At 266 vertices a sphere, 246 spheres fit (65436); at 48 a link, 1365 links (65520).
            EXPECT_LE(c.piece.spheres * rules.sphere_vertices, 65535);
            EXPECT_LE(c.piece.links * rules.link_vertices, 65535);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Quantised, Cutting, ::testing::Bool());

// Threads far thinner than their spacing: no two primitives share a
// quantised frame, yet they are not cut one piece a primitive; a link
// longer than any frame holds gets one of its own and nothing else does.
TEST(Cutting, ThinThreadsAndLongLinksStayInFewPieces) {
    CutRules rules;
    rules.sphere_vertices = 266;
    rules.link_vertices = 48;
    const std::vector<Shape> all = shapes();
    const Collect thin = cut(all[1], rules);
    // 2000 dots make 3999 primitives, which must fit in fewer than 200 pieces.
    EXPECT_LT(thin.cuts.size(), all[1].dots.size() / 10);
    std::size_t relative = 0;
    for (const Cut& c : thin.cuts) relative += c.piece.frame == PieceFrame::relative ? 1 : 0;
    EXPECT_GT(relative, thin.cuts.size() / 2);

    const Collect jump = cut(all[3], rules);
    std::size_t along = 0;
    for (const Cut& c : jump.cuts) {
        if (c.piece.frame != PieceFrame::along_link) continue;
        ++along;
        EXPECT_TRUE(same(c.dots[0], all[3].dots[199]) && same(c.dots[1], all[3].dots[200]));
    }
    EXPECT_EQ(along, 1u);
}

// The same calls give the same pieces: each pass of the writer meets them again.
TEST(Cutting, CutsAgainAlike) {
    CutRules rules;
    rules.sphere_vertices = 266;
    rules.link_vertices = 48;
    const Shape shape = shapes()[0];
    // Each call makes its own cutter, so nothing can carry over from the first cut to the second.
    const Collect a = cut(shape, rules), b = cut(shape, rules);
    ASSERT_EQ(a.cuts.size(), b.cuts.size());
    for (std::size_t i = 0; i < a.cuts.size(); ++i) {
        EXPECT_EQ(a.cuts[i].dots.size(), b.cuts[i].dots.size());
        EXPECT_EQ(a.cuts[i].piece.frame, b.cuts[i].piece.frame);
        EXPECT_EQ(a.cuts[i].piece.scale, b.cuts[i].piece.scale);
    }
}

}  // namespace
}  // namespace vorn
