/*
 * Batches pieces into tasks, runs the tasks as jobs, and hands their results on in the order the
 * pieces were added. The tasks form a ring: those in flight start at `oldest_`, and the one being
 * filled comes right after them. When all are in flight, adding waits for the oldest, which bounds
 * the memory in use. `finish` must be called at the end, since it starts the part-filled task and
 * takes what remains; the destructor only waits.
 */
#include "gltf/piece_ring.h"

#include <stdexcept>

namespace vorn {

void PieceTask::clear() {
    // clear() keeps the room of earlier pieces.
    held_.clear();
    counted_ = 0;
    piece_bytes_ = 0;
    first_dot_.clear();
    dots_.clear();
    owned_.clear();
    text.clear();
    bytes.clear();
    for (std::uint64_t& s : sizes) s = 0;
    // Tasks are reused, so a failure left here would be thrown again for later pieces.
    failure = nullptr;
}

void PieceTask::add(const Piece& piece, const PieceParts& parts, const PieceSlots& slots, const Point3& parent,
                    LeafKind kind, bool dots) {
    // A position rather than a pointer, since `dots_` may move as it grows. Pieces of 5 and 3 dots
    // start at 0 and 5.
    first_dot_.push_back(dots_.size());
    // Counted even when the dots are not kept, because the count stands for the work and not for
    // the memory.
    counted_ += piece.dots.size();
    piece_bytes_ += parts.vertex_bytes() + parts.instance_bytes();
    held_.push_back(HeldPiece{piece, parts, slots, parent, kind});
    if (dots) {
        dots_.insert(dots_.end(), piece.dots.begin(), piece.dots.end());
        owned_.insert(owned_.end(), piece.owned.begin(), piece.owned.end());
    } else {
        // Nothing was copied, so the spans are emptied rather than left pointing at the caller's
        // memory.
        held_.back().piece.dots = {};
        held_.back().piece.owned = {};
    }
}

void PieceTask::run() noexcept {
    try {
        // The copies stand still now: the pieces look at them.
        for (std::size_t i = 0; i < held_.size(); ++i) {
            // Only the span's length is used here; its old pointer may no longer be valid.
            const std::size_t n = held_[i].piece.dots.size();
            held_[i].piece.dots = std::span<const DotRecord>(dots_.data() + first_dot_[i], n);
            held_[i].piece.owned = std::span<const std::uint8_t>(owned_.data() + first_dot_[i], n);
        }
        (*work)(*this);
    } catch (...) {
        // Kept for `take_oldest` to throw again on the thread that owns the ring.
        failure = std::current_exception();
    }
}

PieceRing::PieceRing(GlbJobs& jobs, Spare& spare, Work work, Work take)
    : jobs_(jobs), spare_(spare), work_(std::move(work)), take_(std::move(take)) {
    // Two for each thread, one running while the other waits to be taken,
    // and the one being filled.
    const std::size_t count = 2 * static_cast<std::size_t>(jobs.width() > 1 ? jobs.width() : 1) + 1;
    tasks_.reserve(count);
    spare_.reserve(count);
    while (tasks_.size() < count) {
        if (spare_.empty()) {
            tasks_.push_back(std::make_unique<PieceTask>());
        } else {
            // A spare task brings the buffers it has already grown, which saves allocating them
            // again.
            tasks_.push_back(std::move(spare_.back()));
            spare_.pop_back();
        }
    }
}

PieceRing::~PieceRing() {
    // Nothing in flight may outlive the tasks it works on.
    for (; in_flight_ > 0; --in_flight_) {
        // Results still in flight are dropped here and not passed to `take_`.
        jobs_.wait(*tasks_[oldest_]);
        oldest_ = (oldest_ + 1) % tasks_.size();
    }
    // The room reserved above takes them all.
    for (std::unique_ptr<PieceTask>& task : tasks_) spare_.push_back(std::move(task));
}

void PieceRing::take_oldest() {
    PieceTask& task = *tasks_[oldest_];
    jobs_.wait(task);
    // The ring moves on before anything below can throw, so the destructor does not wait for this
    // task a second time.
    oldest_ = (oldest_ + 1) % tasks_.size();
    --in_flight_;
    if (!task.ran) throw std::logic_error("glb piece lost");
    if (task.failure) std::rethrow_exception(task.failure);
    take_(task);
}

void PieceRing::add(const Piece& piece, const PieceParts& parts, const PieceSlots& slots, const Point3& parent,
                    LeafKind kind, bool dots) {
    if (filling_ == nullptr) {
        if (in_flight_ == tasks_.size()) take_oldest();
        // With 9 tasks all in flight from slot 4, taking the oldest leaves 8 from slot 5, and (5 +
        // 8) % 9 is slot 4, the one just freed.
        filling_ = tasks_[(oldest_ + in_flight_) % tasks_.size()].get();
        filling_->clear();
        filling_->work = &work_;
    }
    filling_->add(piece, parts, slots, parent, kind, dots);
    // Checked after the piece is in, so a task holds at least one piece and may pass a limit by
    // its last one.
    if (filling_->dots() >= task_dots || filling_->piece_bytes() >= task_bytes) start_filling();
}

void PieceRing::start_filling() {
    PieceTask& task = *filling_;
    filling_ = nullptr;
    task.ran = false;
    ++in_flight_;
    jobs_.start(task);
}

void PieceRing::finish() {
    if (filling_ != nullptr) start_filling();
    while (in_flight_ > 0) take_oldest();
}

}  // namespace vorn
