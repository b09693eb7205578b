#pragma once

#include <cstdint>

#include "gltf/dot_stream.h"
#include "gltf/piece_cutter.h"
#include "gltf/piece_log.h"

namespace vorn {

// How the dots of a file become chains. Without per-cluster chains every dot
// links to the next across blank lines, as the single-object layouts do;
// with them (option m) each cluster is a chain of its own.
struct ChainRules {
    bool per_cluster = false;
    bool connect_ends = false;  // the last dot links back to the first
    bool spheres = true;
    bool cones = true;
};

// The input as a sequence of clusters (one chain each, the whole file
// without per-cluster chains), each cut into pieces. Any cluster can be
// walked again, and its box read ahead, without keeping more than one
// piece in memory.
//
// The first pass reads and cuts the input and, given a log, writes every
// cluster and piece into it; a walk over a complete log reads the pieces
// back from there, neither reading the input nor cutting it again.
class PieceWalk {
public:
    // With `checks`, every dot and link is checked as the first pass must
    // check them, and a fault ends the run through the source.
    PieceWalk(DotStream& source, const ChainRules& chains, const CutRules& cuts, bool checks, PieceLog* log);

    // Before the first cluster.
    void restart();
    // Stands at the next cluster; false after the last.
    bool next_cluster();
    // From 0.
    std::int64_t cluster() const { return cluster_; }
    // The box of the cluster's spheres, read ahead; the cluster still stands.
    Box3 scan_cluster();
    // Its pieces to `sink` in file order; then the next cluster stands.
    void walk_cluster(PieceSink& sink);
    // The cluster just walked stands again, its pieces numbered as before.
    void walk_back();

private:
    enum class Mode { live, recording, replaying };
    void read_first();
    void replay_cluster(PieceSink& sink);
    void check_dot(const DotRecord& dot);
    void check_link(const DotRecord& first, const DotRecord& second);

    DotStream& source_;
    ChainRules chains_;
    PieceCutter cutter_;
    bool checks_;

    bool started_ = false;
    bool has_first_ = false;  // the first dot of the standing cluster is read
    DotRecord first_;
    StreamMark first_mark_;
    std::int64_t cluster_ = -1;
    // Numbers at the start of the standing cluster, and of the one walked.
    std::int64_t piece_ = 0;
    std::int64_t sphere_ = 0;
    std::int64_t walked_piece_ = 0;
    std::int64_t walked_sphere_ = 0;
    StreamMark walked_mark_;

    Mode mode_ = Mode::live;
    PieceLog* log_;
    std::uint64_t at_ = 0;          // replaying: the next byte of the log
    std::uint64_t cluster_at_ = 0;  // where the standing cluster's record starts
    std::int64_t cluster_pieces_ = 0;
    Box3 cluster_box_;
    std::vector<DotRecord> dots_;   // of the piece read back
    std::vector<double> logged_;    // its dots as the log holds them
    std::vector<std::uint8_t> owned_;
};

}  // namespace vorn
