/*
 * Writes a binary glTF file in repeated passes over the input, so that the whole of it need not be
 * in memory. write_glb checks and counts the input, completes the plan, measures the JSON, since
 * its length stands before it, and then writes the JSON and the binary chunk. The passes get their
 * pieces from PieceWalk and number them from the plan, so they fit together only if the same
 * pieces come in the same order. With more than one job, a PieceRing spreads the work on pieces
 * and hands back the results; counts kept along the way throw where passes disagree.
 */
#include "gltf/glb_writer.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "gltf/cone_frustum.h"
#include "gltf/glb_container.h"
#include "gltf/glb_document.h"
#include "gltf/glb_json_parts.h"
#include "gltf/glb_materials.h"
#include "gltf/glb_plan.h"
#include "gltf/glb_viewpoint.h"
#include "gltf/json_text.h"
#include "gltf/piece_encoder.h"
#include "gltf/piece_ring.h"
#include "gltf/piece_walk.h"
#include "gltf/unit_sphere.h"

namespace vorn {

namespace {

Point3 centre_of(const Box3& b) {
    return {b.min[0] + (b.max[0] - b.min[0]) * 0.5, b.min[1] + (b.max[1] - b.min[1]) * 0.5,
            b.min[2] + (b.max[2] - b.min[2]) * 0.5};
}

Point3 minus(const Point3& a, const Point3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// With `first` set, b is taken over whole, so what `box` held before does not matter.
void widen(Box3& box, const Box3& b, bool first) {
    for (int k = 0; k < 3; ++k) {
        if (first || b.min[k] < box.min[k]) box.min[k] = b.min[k];
        if (first || b.max[k] > box.max[k]) box.max[k] = b.max[k];
    }
}

// Everything a pass over the input needs, made once.
struct Run {
    // write_glb fills these members by position, so their order must match the braces there.
    DotStream& source;
    const GlbSettings& settings;
    GlbPlan plan;
    ChainRules chains;
    CutRules cuts;
    RingAngles angles;
    UnitSphere sphere;
    Point3 root;  // the root node's origin: the centre of the extents, in the file's frame
    // Null without a scratch folder.
    PieceLog* log;
    GlbJobs& jobs;
    PieceRing::Spare spare;  // the rings' tasks, from pass to pass

    PieceWalk walk(bool checks) { return PieceWalk(source, chains, cuts, checks, log); }
    // Whether the pieces' work is spread over the jobs, or done in the walk.
    bool spread() const { return jobs.width() > 1; }
    // Made when a task first needs it and then kept in the task, so that tasks at work at the same
    // time do not share an encoder.
    PieceEncoder& encoder_of(PieceTask& task) {
        if (!task.encoder) task.encoder = std::make_unique<PieceEncoder>(plan, sphere, angles);
        return *task.encoder;
    }
};

// Elements of meshes or accessors made with the array's `first` false, so
// each with its comma, taken where the array may still be empty: then the
// first drops its comma.
void take_elements(JsonText& j, bool& first, const std::string& text) {
    // An empty text leaves `first` as it is, so the comma is dropped from the first text that has
    // an element.
    if (text.empty()) return;
    if (text[0] != ',') throw std::logic_error("glb element without its comma");
    // The text ",{..},{..}" loses its leading comma alone; the commas between its own elements
    // stay.
    j.raw(first ? std::string_view(text).substr(1) : std::string_view(text));
    first = false;
}

// The same for sizes only.
void take_measured(JsonText& j, bool& first, std::uint64_t size) {
    if (size == 0) return;
    // One byte less for the dropped comma, so that the measured size matches what take_elements
    // writes.
    j.add_measured(first ? size - 1 : size);
    first = false;
}

// One section's elements for each piece, in file order.
class SectionSink : public PieceSink {
public:
    // The counter copies the plan's first indices here, so the plan must be finished before a
    // section is made.
    explicit SectionSink(const GlbPlan& plan) : plan_(plan), slots_(plan) {}
    void piece(const Piece& piece) override {
        const PieceParts parts = plan_.parts(piece);
        // Taken for each piece, even one whose element writes nothing, or the numbers of all later
        // pieces would shift.
        const PieceSlots slots = slots_.next(parts);
        element(piece, parts, slots);
    }
    // The slots after the last piece must be those the first pass counted.
    void check_end() const {
        const PieceSlots& s = slots_.now();
        const GlbTotals& t = plan_.totals;
        // Each number must have moved on by just what Counter added up. A difference means that
        // indices and offsets already written no longer fit the pieces.
        if (s.mesh != plan_.first_piece_mesh + t.meshes || s.accessor != plan_.first_piece_accessor + t.accessors ||
            s.view != plan_.first_piece_view + t.views || s.byte != plan_.first_piece_byte + t.piece_bytes) {
            throw std::logic_error("glb pieces changed between passes");
        }
    }

protected:
    virtual void element(const Piece& piece, const PieceParts& parts, const PieceSlots& slots) = 0;
    const GlbPlan& plan_;

private:
    SlotCounter slots_;
};

template <typename Each>
class LambdaSection : public SectionSink {
public:
    // Lets a section be given as a callable. The callable is copied, but what it captured by
    // reference must outlive the walk.
    LambdaSection(const GlbPlan& plan, Each each) : SectionSink(plan), each_(each) {}

protected:
    void element(const Piece& piece, const PieceParts& parts, const PieceSlots& slots) override {
        each_(piece, parts, slots);
    }

private:
    Each each_;
};


template <typename Each>
void walk_section(Run& run, Each each) {
    // One whole pass from the first cluster, without the input checks that check_input has already
    // made, and with the slots compared at its end.
    LambdaSection<Each> section(run.plan, each);
    PieceWalk walk = run.walk(false);
    walk.restart();
    while (walk.next_cluster()) walk.walk_cluster(section);
    section.check_end();
}

// A section written by the ring: `each(run, json, held)` writes a piece's
// elements; `first` is the array's, for meshes and accessors; `dots`:
// whether the elements read the piece's dots.
template <typename Each>
void spread_section(Run& run, JsonText& j, bool* first, bool dots, Each each) {
    // The first callable does the work of one task and writes into that task's own text; the
    // second appends finished texts to j. So j and `first` stay out of the spread work and need no
    // lock there.
    PieceRing ring(
        run.jobs, run.spare,
        [&run, &each](PieceTask& t) {
            StringSink text(t.text);
            JsonText json(&text);
            // The slots were fixed when the piece was added, so the text comes out the same
            // whichever job makes it.
            for (const HeldPiece& h : t.pieces()) each(run, t, json, h);
        },
        [&j, first](PieceTask& t) {
            if (first != nullptr) {
                take_elements(j, *first, t.text);
            } else {
                j.raw(t.text);
            }
        });
    // Runs in the walk itself, where the slots are counted in file order before any work is handed
    // out.
    walk_section(run, [&ring, dots](const Piece& piece, const PieceParts& parts, const PieceSlots& slots) {
        ring.add(piece, parts, slots, {}, LeafKind::both, dots);
    });
    // Tasks may still be waiting when the walk ends; their text has to reach j before the caller
    // writes on.
    ring.finish();
}

// The first pass: every check of the input, and the totals.
class Counter : public PieceSink {
public:
    // The plan is not finished yet at this point. The counter may use its settings part, as parts
    // and the leaf counts do, but no offsets or first indices.
    explicit Counter(const GlbPlan& plan) : plan_(plan) {}
    GlbTotals totals;
    void piece(const Piece& piece) override {
        const PieceParts parts = plan_.parts(piece);
        ++totals.pieces;
        totals.spheres += piece.spheres;
        totals.links += piece.links;
        totals.sphere_leaves += plan_.sphere_leaves(parts, piece);
        totals.cone_leaves += plan_.cone_leaves(parts);
        totals.meshes += parts.meshes();
        totals.accessors += parts.accessors();
        totals.views += parts.views();
        totals.piece_bytes += parts.vertex_bytes() + parts.instance_bytes();
        // This sizes the shared index run, so spheres count only where they are part of a mesh.
        // Links need no such test, as a piece's links go into its mesh in each layout.
        if (parts.sphere_primitive) totals.most_spheres = std::max(totals.most_spheres, piece.spheres);
        totals.most_links = std::max(totals.most_links, piece.links);
    }

private:
    const GlbPlan& plan_;
};

// A cluster's leaves and the box of what its pieces touch.
class LeafCounter : public PieceSink {
public:
    explicit LeafCounter(const GlbPlan& plan) : plan_(plan) {}
    std::int64_t spheres = 0;
    std::int64_t cones = 0;
    Box3 box;
    void piece(const Piece& piece) override {
        const PieceParts parts = plan_.parts(piece);
        spheres += plan_.sphere_leaves(parts, piece);
        cones += plan_.cone_leaves(parts);
        for (const DotRecord& d : piece.dots) {
            // The first dot sets the box and the others widen it. A fresh counter is needed for
            // each cluster.
            widen(box, sphere_box(d), !touched_);
            touched_ = true;
        }
    }

private:
    const GlbPlan& plan_;
    bool touched_ = false;
};

// The walks that write the document's variable parts.
class Walks : public DocumentWalks {
public:
    Walks(Run& run, const GlbJsonParts& parts, PieceEncoder& encoder)
        : run_(run), plan_(run.plan), parts_(parts), encoder_(encoder) {}

    void cluster_nodes(JsonText& j) override {
        PieceWalk walk = run_.walk(false);
        walk.restart();
        // Leaves are numbered through all clusters. If the first cluster has 2 cone leaves and 5
        // sphere leaves, it takes first_leaf to first_leaf + 6 and the next one starts at
        // first_leaf + 7.
        std::int64_t first = plan_.first_leaf;
        while (walk.next_cluster()) {
            LeafCounter counted(plan_);
            walk.walk_cluster(counted);
            const LeafRange leaves{first, counted.spheres, counted.cones};
            // This centre must equal the one scan_cluster gives in leaf_nodes and in the measuring
            // pass. Otherwise the leaves would be placed against another origin than their
            // parent's, and the text could differ in length from what was measured.
            parts_.cluster_node(j, walk.cluster(), minus(centre_of(counted.box), run_.root), leaves);
            // The groups follow their cluster's node at once, as GlbPlan::cluster_node reckons
            // with 1 + groups_per_cluster nodes a cluster.
            if (plan_.grouped) parts_.group_nodes(j, leaves);
            first += counted.spheres + counted.cones;
        }
    }

    void leaf_nodes(JsonText& j) override {
        PieceWalk walk = run_.walk(false);
        walk.restart();
        SlotCounter slots(plan_);
        // One ring serves all clusters: every held piece carries its own parent and kind, so
        // pieces of different clusters need not be kept apart.
        std::unique_ptr<PieceRing> ring;
        if (run_.spread()) {
            ring = std::make_unique<PieceRing>(
                run_.jobs, run_.spare,
                [this](PieceTask& t) {
                    StringSink text(t.text);
                    JsonText json(&text);
                    for (const HeldPiece& h : t.pieces()) {
                        parts_.leaves(json, h.piece, h.parts, h.slots, h.parent, h.kind);
                    }
                },
                [&j](PieceTask& t) { j.raw(t.text); });
        }
        while (walk.next_cluster()) {
            // With m the leaves hang from their cluster's node and are placed from its centre,
            // which has to be known before the first leaf is written. Without m they are placed
            // from the root's origin.
            const Point3 parent = plan_.per_cluster ? centre_of(walk.scan_cluster()) : run_.root;
            const auto kind_walk = [&](LeafKind kind) {
                Leaves leaves(plan_, parts_, j, slots, parent, kind, ring.get());
                walk.walk_cluster(leaves);
            };
            // Both walks below cover the same pieces and must give them the same slots. Without
            // this copy the sphere walk would go on from the numbers of the next cluster.
            const SlotCounter at_start = slots;
            kind_walk(LeafKind::cones);
            // When merged spheres are not grouped, the one node a piece has was written in the
            // first walk, so a second would add nothing.
            if (plan_.sphere_leaves_apart()) {
                // Goes back and enters the same cluster again, so that all its cone leaves stand
                // before its sphere leaves, the order LeafRange describes.
                walk.walk_back();
                walk.next_cluster();
                slots = at_start;
                kind_walk(LeafKind::spheres);
            }
        }
        // Brings out the node texts still held in tasks, before the document writes what follows
        // the leaves.
        if (ring) ring->finish();
    }

    void piece_meshes(JsonText& j, bool& first) override {
        if (run_.spread()) {
            // The `false` for dots says that a mesh's text needs only the piece's parts and slots.
            spread_section(run_, j, &first, false, [this](Run&, PieceTask&, JsonText& json, const HeldPiece& h) {
                // Each piece writes as if others came before it, since a task cannot tell whether
                // it is the first; take_elements settles that when the texts are joined.
                bool not_first = false;
                parts_.meshes(json, not_first, h.piece, h.parts, h.slots);
            });
            return;
        }
        walk_section(run_, [&](const Piece& piece, const PieceParts& parts, const PieceSlots& slots) {
            parts_.meshes(j, first, piece, parts, slots);
        });
    }

    void piece_accessors(JsonText& j, bool& first) override {
        if (run_.spread()) {
            spread_section(run_, j, &first, true, [this](Run& run, PieceTask& t, JsonText& json, const HeldPiece& h) {
                PositionBounds spheres, cones;
                // Uses the task's own encoder, not encoder_, which belongs to the walk. The bounds
                // come from the dots, hence the `true` above.
                run.encoder_of(t).bounds(h.piece, h.parts, spheres, cones);
                bool not_first = false;
                parts_.accessors(json, not_first, h.piece, h.parts, h.slots, spheres, cones);
            });
            return;
        }
        walk_section(run_, [&](const Piece& piece, const PieceParts& parts, const PieceSlots& slots) {
            PositionBounds spheres, cones;
            encoder_.bounds(piece, parts, spheres, cones);
            parts_.accessors(j, first, piece, parts, slots, spheres, cones);
        });
    }

    void piece_views(JsonText& j) override {
        // Not spread, even with several jobs: a view takes just the parts and slots, which the
        // walk has at hand.
        walk_section(run_, [&](const Piece&, const PieceParts& parts, const PieceSlots& slots) {
            parts_.views(j, parts, slots);
        });
    }

private:
    class Leaves : public PieceSink {
    public:
        Leaves(const GlbPlan& plan, const GlbJsonParts& parts, JsonText& j, SlotCounter& slots, const Point3& parent,
               LeafKind kind, PieceRing* ring)
            : plan_(plan), parts_(parts), json_(j), slots_(slots), parent_(parent), kind_(kind), ring_(ring) {}
        void piece(const Piece& piece) override {
            const PieceParts parts = plan_.parts(piece);
            if (ring_ != nullptr) {
                // A cone leaf is the piece's frame alone.
                ring_->add(piece, parts, slots_.next(parts), parent_, kind_, kind_ != LeafKind::cones);
                return;
            }
            parts_.leaves(json_, piece, parts, slots_.next(parts), parent_, kind_);
        }

    private:
        const GlbPlan& plan_;
        const GlbJsonParts& parts_;
        JsonText& json_;
        // A reference, because a new Leaves is made for each walk of a cluster while the numbers
        // have to run on from one cluster to the next.
        SlotCounter& slots_;
        Point3 parent_;
        LeafKind kind_;
        PieceRing* ring_;
    };

    Run& run_;
    const GlbPlan& plan_;
    const GlbJsonParts& parts_;
    PieceEncoder& encoder_;
};

// The walked parts measured in one pass, element by element as they will
// be written (the order within a section does not change its size).
class Measurer : public PieceSink {
public:
    Measurer(const GlbPlan& plan, const GlbJsonParts& parts, PieceEncoder& encoder, PieceRing* ring)
        : plan_(plan), parts_(parts), encoder_(encoder), ring_(ring), slots_(plan), json(nullptr) {
        // The unit sphere's mesh and accessors come first in their arrays. Where it exists, no
        // piece's element is the first, and each keeps its comma.
        first_mesh_ = !plan.unit_sphere();
        first_accessor_ = !plan.unit_sphere();
    }
    // A cluster begins whose leaves hang from `origin`.
    void parent(const Point3& origin) {
        // To be called before each cluster is walked: it also sets the leaf counts back, which the
        // caller reads for the cluster's node after the walk.
        parent_ = origin;
        sphere_leaves = 0;
        cone_leaves = 0;
    }
    std::int64_t sphere_leaves = 0;
    std::int64_t cone_leaves = 0;
    void piece(const Piece& piece) override {
        const PieceParts parts = plan_.parts(piece);
        const PieceSlots slots = slots_.next(parts);
        // Counted in the walk and not in the tasks, so the counts are complete when the cluster
        // ends, even if its pieces are still being measured.
        sphere_leaves += plan_.sphere_leaves(parts, piece);
        cone_leaves += plan_.cone_leaves(parts);
        if (ring_ != nullptr) {
            ring_->add(piece, parts, slots, parent_);
            return;
        }
        parts_.leaves(json, piece, parts, slots, parent_, LeafKind::both);
        parts_.meshes(json, first_mesh_, piece, parts, slots);
        // Quantised bounds are written in a fixed width: any will do.
        PositionBounds spheres, cones;
        if (parts.layout.float_positions) encoder_.bounds(piece, parts, spheres, cones);
        parts_.accessors(json, first_accessor_, piece, parts, slots, spheres, cones);
        parts_.views(json, parts, slots);
    }

    // What a piece's task measured (measure_task), in file order.
    void take(const PieceTask& t) {
        // Leaves and views start with a comma wherever they stand, so their size is added whole;
        // meshes and accessors may have to give up one byte.
        json.add_measured(t.sizes[0]);
        take_measured(json, first_mesh_, t.sizes[1]);
        take_measured(json, first_accessor_, t.sizes[2]);
    }

    // Pieces' parts measured away from the walk: their leaves and views,
    // then their meshes and their accessors each as if others came before.
    static void measure_task(Run& run, const GlbJsonParts& parts, PieceTask& t) {
        // A null sink makes JsonText count without writing. Three counters are kept because the
        // comma must be taken off meshes and accessors separately.
        JsonText fixed(nullptr);
        JsonText meshes(nullptr);
        JsonText accessors(nullptr);
        for (const HeldPiece& h : t.pieces()) {
            parts.leaves(fixed, h.piece, h.parts, h.slots, h.parent, LeafKind::both);
            parts.views(fixed, h.parts, h.slots);
            bool not_first = false;
            parts.meshes(meshes, not_first, h.piece, h.parts, h.slots);
            PositionBounds spheres, cones;
            if (h.parts.layout.float_positions) run.encoder_of(t).bounds(h.piece, h.parts, spheres, cones);
            not_first = false;
            parts.accessors(accessors, not_first, h.piece, h.parts, h.slots, spheres, cones);
        }
        t.sizes[0] = fixed.size();
        t.sizes[1] = meshes.size();
        t.sizes[2] = accessors.size();
    }

private:
    const GlbPlan& plan_;
    const GlbJsonParts& parts_;
    PieceEncoder& encoder_;
    PieceRing* ring_;
    SlotCounter slots_;
    Point3 parent_;
    bool first_mesh_ = true;
    bool first_accessor_ = true;

public:
    JsonText json;
};

// Leaves the walked sections empty, so that write_glb_document measures just the text around them.
// The sections themselves are measured by Measurer and added to that size.
class NoWalks : public DocumentWalks {
public:
    void cluster_nodes(JsonText&) override {}
    void leaf_nodes(JsonText&) override {}
    void piece_meshes(JsonText&, bool&) override {}
    void piece_accessors(JsonText&, bool&) override {}
    void piece_views(JsonText&) override {}
};

// Counts what passes through, to prove the measured sizes were kept.
class CountingSink : public ByteSink {
public:
    explicit CountingSink(ByteSink& out) : out_(out) {}
    void write(const void* bytes, std::size_t size) override {
        out_.write(bytes, size);
        written += size;
    }
    std::uint64_t written = 0;

private:
    ByteSink& out_;
};

class BinaryPieces : public PieceSink {
public:
    BinaryPieces(const GlbPlan& plan, PieceEncoder& encoder, ByteSink& out)
        : plan_(plan), encoder_(encoder), out_(out) {}
    void piece(const Piece& piece) override {
        const PieceParts parts = plan_.parts(piece);
        // Vertices first, then instances. The spread version in write_binary_chunk must keep the
        // same order, or the offsets in the JSON would point at the wrong bytes.
        if (parts.has_vertices()) {
            // Empties the buffer but keeps its memory for the next piece.
            bytes_.clear();
            encoder_.encode(piece, parts, bytes_);
            out_.write(bytes_.data(), bytes_.size());
            written += bytes_.size();
        }
        if (parts.instances) {
            bytes_.clear();
            encoder_.encode_instances(piece, bytes_);
            out_.write(bytes_.data(), bytes_.size());
            written += bytes_.size();
        }
    }
    std::uint64_t written = 0;

private:
    const GlbPlan& plan_;
    PieceEncoder& encoder_;
    ByteSink& out_;
    std::vector<unsigned char> bytes_;
};

// The first pass: every check of the input, and the plan's totals.
void check_input(Run& run) {
    Counter counter(run.plan);
    PieceWalk walk = run.walk(true);
    walk.restart();
    while (walk.next_cluster()) {
        walk.walk_cluster(counter);
        // Counted here because the sink sees pieces and not where a cluster ends.
        ++counter.totals.clusters;
    }
    // From here on the first indices and offsets are valid; a pass that uses slots must not run
    // earlier.
    finish_glb_plan(run.plan, counter.totals);
}

// The size of the document's parts that walk the input.
std::uint64_t measure_walked_parts(Run& run, const GlbJsonParts& parts, PieceEncoder& encoder) {
    const GlbPlan& plan = run.plan;
    std::unique_ptr<PieceRing> ring;
    // The ring needs the measurer and the measurer the ring. The ring therefore gets a reference
    // to this pointer, which is set before the first piece is added.
    Measurer* measured = nullptr;
    if (run.spread()) {
        ring = std::make_unique<PieceRing>(
            run.jobs, run.spare, [&run, &parts](PieceTask& t) { Measurer::measure_task(run, parts, t); },
            [&measured](PieceTask& t) { measured->take(t); });
    }
    Measurer measurer(plan, parts, encoder, ring.get());
    measured = &measurer;
    PieceWalk walk = run.walk(false);
    walk.restart();
    std::int64_t first = plan.first_leaf;
    while (walk.next_cluster()) {
        // Must be the parent that leaf_nodes will use: the leaves' numbers are written relative to
        // it, and their length in digits depends on it.
        const Point3 centre = plan.per_cluster ? centre_of(walk.scan_cluster()) : run.root;
        measurer.parent(centre);
        const std::int64_t k = walk.cluster();
        walk.walk_cluster(measurer);
        if (plan.per_cluster) {
            // Built as in cluster_nodes, with the same running `first`, since the number of digits
            // in the indices is part of the size.
            const LeafRange leaves{first, measurer.sphere_leaves, measurer.cone_leaves};
            parts.cluster_node(measurer.json, k, minus(centre, run.root), leaves);
            if (plan.grouped) parts.group_nodes(measurer.json, leaves);
            first += leaves.spheres + leaves.cones;
        }
    }
    // The last tasks' sizes arrive only now, so the total must not be read before.
    if (ring) ring->finish();
    return measurer.json.size();
}

// The binary chunk: the unit sphere, every piece's vertices and
// instances, the shared index runs.
void write_binary_chunk(Run& run, PieceEncoder& encoder, ByteSink& out) {
    const GlbPlan& plan = run.plan;
    // The cast loses nothing, as write_glb has already made sure that the whole file's size fits
    // 32 bits.
    write_chunk_header(out, static_cast<std::uint32_t>(plan.bin_size), glb_bin_chunk);
    std::vector<unsigned char> bytes;
    if (plan.unit_sphere()) {
        encoder.encode_unit_sphere(bytes);
        out.write(bytes.data(), bytes.size());
        write_u16s(out, run.sphere.indices.data(), run.sphere.indices.size());
        // Matches padded_to_4 in finish_glb_plan, which decides where the first piece's bytes
        // start.
        write_bin_padding(out, run.sphere.indices.size() * 2);
    }
    if (run.spread()) {
        std::uint64_t written = 0;
        PieceRing ring(
            run.jobs, run.spare,
            [&run](PieceTask& t) {
                // Each task encodes into its own buffer with its own encoder; the second callable
                // then writes the buffers out one after another.
                PieceEncoder& own = run.encoder_of(t);
                // Room for all at once, not grown by doubling.
                t.bytes.reserve(t.piece_bytes());
                for (const HeldPiece& h : t.pieces()) {
                    if (h.parts.has_vertices()) own.encode(h.piece, h.parts, t.bytes);
                    if (h.parts.instances) own.encode_instances(h.piece, t.bytes);
                }
            },
            [&out, &written](PieceTask& t) {
                out.write(t.bytes.data(), t.bytes.size());
                written += t.bytes.size();
            });
        walk_section(run, [&ring](const Piece& piece, const PieceParts& parts, const PieceSlots& slots) {
            ring.add(piece, parts, slots);
        });
        ring.finish();
        // The slots were compared in walk_section, but they follow from the parts alone. This
        // compares the bytes the encoders really gave.
        if (written != plan.totals.piece_bytes) throw std::logic_error("glb pieces changed between passes");
    } else {
        BinaryPieces pieces(plan, encoder, out);
        PieceWalk walk = run.walk(false);
        walk.restart();
        while (walk.next_cluster()) walk.walk_cluster(pieces);
        if (pieces.written != plan.totals.piece_bytes) throw std::logic_error("glb pieces changed between passes");
    }
    if (plan.view_sphere_indices >= 0) {
        // The same most_spheres that sized this view in the plan, so the run fills the space set
        // aside for it.
        const std::vector<std::uint16_t> run_of = sphere_index_run(run.sphere, plan.totals.most_spheres);
        write_u16s(out, run_of.data(), run_of.size());
        write_bin_padding(out, run_of.size() * 2);
    }
    if (plan.view_cone_indices >= 0) {
        const std::vector<std::uint16_t> run_of =
            cone_index_run(run.settings.segments, plan.caps, plan.totals.most_links);
        write_u16s(out, run_of.data(), run_of.size());
        write_bin_padding(out, run_of.size() * 2);
    }
}

}  // namespace

GlbCounts write_glb(DotStream& source, const GlbSettings& settings, const GlbHeader& header, ByteSink& sink) {
    InPlaceJobs here;
    return write_glb(source, settings, header, here, sink);
}

GlbCounts write_glb(DotStream& source, const GlbSettings& settings, const GlbHeader& header, GlbJobs& jobs,
                    ByteSink& sink) {
    // Declared before the Run that points to it, and kept until the last pass is done.
    PieceLog log(settings.scratch_folder);
    // The root's z is negated for the file's frame: extents in z from 2 to 4 give -3. The cut
    // rules start out empty because they are derived from the plan, which has to be in place
    // first.
    Run run{source,
            settings,
            start_glb_plan(settings),
            ChainRules{settings.per_cluster, settings.connect_ends, settings.spheres, settings.cones},
            CutRules{},
            make_ring_angles(settings.segments),
            make_unit_sphere(settings.sphere_segments),
            Point3{(header.min.x + header.max.x) * 0.5, (header.min.y + header.max.y) * 0.5,
                   0.0 - (header.min.z + header.max.z) * 0.5},
            settings.scratch_folder.empty() ? nullptr : &log,
            jobs,
            {}};
    // Has to be done before the first walk. All passes then cut by the same rules, without which
    // they would not get the same pieces.
    run.cuts = cut_rules(run.plan);

    // Every check before the first byte.
    check_input(run);
    const GlbPlan& plan = run.plan;
    const GlbMaterials materials = make_glb_materials(settings);
    GlbViewpoint viewpoint;
    if (settings.camera) viewpoint = make_glb_viewpoint(header.min, header.max);
    PieceEncoder encoder(plan, run.sphere, run.angles);
    const PositionBounds unit_bounds = encoder.unit_sphere_bounds();
    const GlbJsonParts parts(plan, materials);
    // The same document object is used for measuring and for writing, so the text around the
    // walked parts comes out alike both times.
    const GlbDocument document{settings, header, plan, materials, settings.camera ? &viewpoint : nullptr,
                               unit_bounds, run.root};

    // The walked parts, then the rest.
    const std::uint64_t walked = measure_walked_parts(run, parts, encoder);
    JsonText measure(nullptr);
    NoWalks none;
    write_glb_document(measure, document, none);
    const std::uint64_t json_size = measure.size() + walked;
    const std::uint64_t file_size = glb_file_size(json_size, plan.bin_size);
    // A GLB header holds the file's length in 32 bits, so 4294967295 bytes is the most it can
    // state. Tested here, while the sink has received nothing and before the casts below.
    if (file_size > std::numeric_limits<std::uint32_t>::max()) source.too_large();

    CountingSink out(sink);
    write_glb_header(out, static_cast<std::uint32_t>(file_size));
    // The chunk's length includes its padding: 101 bytes of JSON are announced as 104. The
    // comparison after writing uses the size without padding.
    write_chunk_header(out, static_cast<std::uint32_t>(padded_to_4(json_size)), glb_json_chunk);
    JsonText json(&out);
    Walks walks(run, parts, encoder);
    write_glb_document(json, document, walks);
    // The header with the sizes is already written and cannot be corrected, so a difference has to
    // end the run.
    if (json.size() != json_size) throw std::logic_error("glb document changed between passes");
    write_json_padding(out, json_size);

    write_binary_chunk(run, encoder, out);
    // Covers header, chunk headers, both chunks and padding in one comparison, as everything
    // passed through `out`.
    if (out.written != file_size) throw std::logic_error("glb size differs from its header");

    GlbCounts counts;
    counts.spheres = plan.totals.spheres;
    counts.cones = plan.totals.links;
    counts.file_size = file_size;
    return counts;
}

// Tells the number of passes from the settings alone, without a plan, so `apart` repeats the test
// of GlbPlan::sphere_leaves_apart. Whoever adds or drops a walk in the writer must change the sum
// here too.
int glb_dot_passes(const GlbSettings& s) {
    // The first pass, the measure, the nodes (with m the clusters' nodes
    // first; each cluster's cones, then its spheres where they have nodes
    // of their own), the meshes, the accessors, the views and the binary
    // chunk.
    const bool apart = s.spheres && (s.sphere_layout != SphereLayout::merged || s.group_by_kind);
    // The default settings, a node per dot and no m, give 7 + 0 + 1 = 8; merged spheres without m
    // or g give 7.
    return 7 + (s.per_cluster ? 1 : 0) + (apart ? 1 : 0);
}

}  // namespace vorn
