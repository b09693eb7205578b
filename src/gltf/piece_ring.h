#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gltf/byte_sink.h"
#include "gltf/glb_jobs.h"
#include "gltf/glb_json_parts.h"
#include "gltf/glb_plan.h"
#include "gltf/piece_cutter.h"
#include "gltf/piece_encoder.h"

namespace vorn {

// Bytes kept in memory.
class StringSink : public ByteSink {
public:
    explicit StringSink(std::string& text) : text_(text) {}
    void write(const void* bytes, std::size_t size) override { text_.append(static_cast<const char*>(bytes), size); }

private:
    std::string& text_;
};

// A piece held by a task, with the numbers the walk gave it.
struct HeldPiece {
    Piece piece;  // over the task's own copy of its dots
    PieceParts parts;
    PieceSlots slots;
    Point3 parent;
    LeafKind kind = LeafKind::both;
};

// Consecutive pieces' share of a pass, done away from the walk: the task's
// own copy of them, and what the work makes of them in file order.
class PieceTask : public GlbJob {
public:
    PieceTask() = default;
    PieceTask(const PieceTask&) = delete;
    PieceTask& operator=(const PieceTask&) = delete;

    void clear();
    // Without `dots` the piece is held with none, for work that reads only
    // its numbers and frame.
    void add(const Piece& piece, const PieceParts& parts, const PieceSlots& slots, const Point3& parent,
             LeafKind kind, bool dots);
    std::size_t dots() const { return counted_; }
    // The bytes its pieces add to the binary chunk.
    std::uint64_t piece_bytes() const { return piece_bytes_; }
    bool empty() const { return held_.empty(); }
    const std::vector<HeldPiece>& pieces() const { return held_; }
    void run() noexcept override;

    // What the work makes: text, bytes, measured sizes.
    std::string text;
    std::vector<unsigned char> bytes;
    std::uint64_t sizes[3] = {0, 0, 0};
    std::exception_ptr failure;
    // The work's own encoder, made on its first piece: an encoder keeps
    // scratch room, so no two tasks share one.
    std::unique_ptr<PieceEncoder> encoder;
    const std::function<void(PieceTask&)>* work = nullptr;

private:
    std::vector<HeldPiece> held_;
    std::size_t counted_ = 0;  // the dots of the pieces held
    std::uint64_t piece_bytes_ = 0;
    std::vector<std::size_t> first_dot_;  // of each piece held, in dots_
    std::vector<DotRecord> dots_;
    std::vector<std::uint8_t> owned_;
};

// A pass's pieces worked on at once: consecutive pieces gathered into
// tasks of a few thousand dots, a couple of tasks for each thread, and
// what each made taken in file order on the thread that walks. Memory
// stays a few tasks whatever the file holds, and the first failure in file
// order is the one thrown.
class PieceRing {
public:
    using Work = std::function<void(PieceTask&)>;
    // Tasks kept from one ring to the next, with the room they grew.
    using Spare = std::vector<std::unique_ptr<PieceTask>>;
    // `work` runs on any thread, on the task alone; `take` on this one.
    // The tasks come from `spare` and go back there.
    PieceRing(GlbJobs& jobs, Spare& spare, Work work, Work take);
    ~PieceRing();
    PieceRing(const PieceRing&) = delete;
    PieceRing& operator=(const PieceRing&) = delete;

    // A copy of `piece` into the task being filled, which starts once it
    // holds enough dots (counted whether copied or not); the oldest task's
    // result is taken first when every task is in flight.
    void add(const Piece& piece, const PieceParts& parts, const PieceSlots& slots, const Point3& parent = {},
             LeafKind kind = LeafKind::both, bool dots = true);
    // Every result taken; the ring is empty again.
    void finish();

    // A task starts once it holds this many dots, or its pieces this many
    // bytes of the binary chunk: what a task makes stays well under a
    // megabyte or two, whatever the layout.
    static constexpr std::size_t task_dots = 4096;
    static constexpr std::uint64_t task_bytes = std::uint64_t{512} << 10;

private:
    void start_filling();
    void take_oldest();

    GlbJobs& jobs_;
    Spare& spare_;
    Work work_;
    Work take_;
    std::vector<std::unique_ptr<PieceTask>> tasks_;
    std::size_t oldest_ = 0;     // the first in flight
    std::size_t in_flight_ = 0;
    PieceTask* filling_ = nullptr;  // the one after those in flight
};

}  // namespace vorn
