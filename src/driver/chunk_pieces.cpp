#include "driver/chunk_pieces.h"

#include <algorithm>
#include <stdexcept>
#include <thread>
#include <utility>

#include "base/dialect.h"
#include "input/dot_reader.h"
#include "scene/dot_writer.h"
#include "scene/emit.h"
#include "scene/link_writer.h"
#include "scene/scene_sink.h"

namespace vorn {
namespace {

// A piece's text buffer, at most; a small room takes a smaller one.
constexpr std::size_t writer_buffer = std::size_t{64} << 10;

// The first cut at or after `from` as walk_rest_until finds it with `cut`:
// two dots both at or past `from`, with no blank line between or, at a
// cluster's start, with a break between; the reader stands after the
// second. False when there is none before `before` (the next piece's
// bound), where this piece has nothing to walk.
bool find_cut(FileLines& lines, std::uint64_t before, RestCut cut, RestStep& step) {
    LineKind kind = LineKind::comment;
    read_next_dot(lines, kind, step.previous);
    while (kind == LineKind::data && step.previous.offset < before) {
        kind = LineKind::comment;
        skip_notes(lines, kind, step.dot);
        if (kind == LineKind::data) {
            if (cut == RestCut::in_cluster) {
                step.status = kind;
                return true;
            }
            step.previous = step.dot;
            continue;
        }
        if (kind != LineKind::blank) return false;
        if (cut == RestCut::in_cluster) {
            skip_non_data(lines, kind, step.previous);
            continue;
        }
        skip_non_data(lines, kind, step.dot);
        if (kind != LineKind::data) return false;
        step.status = kind;
        return true;
    }
    return false;
}

// The screen hears of a piece's progress about this often.
constexpr std::int64_t steps_between_marks = 1024;

// Thrown into a piece's walk when the owner gave up on the pieces.
struct PiecesStopped {};

}  // namespace

// A piece's primitives written into its own text, counted for the screen;
// when the text nears its room, it is offered to the owner.
class ChunkPieces::Sink final : public SceneSink {
public:
    Sink(ChunkPieces& pieces, Slot& slot) : pieces_(pieces), slot_(slot), writer_(*slot.writer) {}
    SceneWriter& text() override { return writer_; }
    void dot(const DotRecord& dot, const Place& place) override {
        write_dot(writer_, dot, place);
        ++slot_.dots;
        stepped();
    }
    void link(const DotRecord& first, const DotRecord& second, const Place& place) override {
        write_link(writer_, first, second, place);
        ++slot_.links;
        stepped();
    }
    void tick() override { ++slot_.ticks; }

private:
    void stepped() {
        // The buffer empties into the text a block at a time: the text
        // never grows past its room, as long as a step writes less than a
        // block.
        // A task the crew could not queue runs on the owner, which cannot
        // wait for itself: its text grows instead.
        if (slot_.out.size() + 2 * pieces_.buffer_bytes_ > pieces_.room_ &&
            std::this_thread::get_id() != pieces_.owner_) {
            pieces_.offer(slot_);
            until_mark_ = steps_between_marks;
            return;
        }
        if (--until_mark_ > 0) return;
        until_mark_ = steps_between_marks;
        slot_.marks.push_back(Mark{slot_.out.size() + writer_.file.buffered(), slot_.dots, slot_.links, slot_.ticks});
    }

    ChunkPieces& pieces_;
    Slot& slot_;
    SceneWriter& writer_;
    std::int64_t until_mark_ = steps_between_marks;
};

ChunkPieces::ChunkPieces(const InputFile& file, const InputChunks& chunks, int decimal_places,
                         const VariableTable& values, WorkCrew& crew, SceneWriter& scene, std::size_t slots,
                         std::size_t room)
    : file_(file), chunks_(chunks), decimal_places_(decimal_places), values_(values), crew_(crew), scene_(scene),
      sphere_ticks_(dialect_of(scene.options.target).sphere_ticks),
      buffer_bytes_(std::max(std::min(writer_buffer, room / 4), largest_reserve)),
      room_(std::max(room, 2 * buffer_bytes_)), owner_(std::this_thread::get_id()),
      slots_(std::max<std::size_t>(slots, 2)) {
    for (Slot& slot : slots_) {
        slot.lines = std::make_unique<FileLines>();
        if (!slot.lines->file.open_stretch(file, 0, 0)) throw std::logic_error("a piece of a file that is not open");
        slot.writer = std::make_unique<SceneWriter>(scene.options, buffer_bytes_);
        slot.writer->file.attach_string(slot.out);
        slot.out.reserve(room_);
        slot.marks.reserve(64);
    }
}

// The tasks still walking write into the slots and read the walk; one
// waiting for its turn to hand over its text stops.
void ChunkPieces::stop_pieces() {
    {
        const std::lock_guard<std::mutex> lock(hand_mutex_);
        stopping_ = true;
    }
    hand_over_.notify_all();
    crew_.settle([&] { return pending_ == 0; });
}

ChunkPieces::~ChunkPieces() { stop_pieces(); }

std::uint64_t ChunkPieces::bound(const Walk& walk, std::size_t index) const {
    if (index >= chunks_.count()) return UINT64_MAX;
    return std::max(chunks_.start(index), walk.start_offset);
}

void ChunkPieces::walk_piece(const Walk& walk, Slot& slot, std::size_t index) {
    slot.out.clear();
    slot.marks.clear();
    slot.walked = false;
    slot.dots = slot.links = slot.ticks = 0;
    std::exception_ptr failure;
    try {
        FileLines& lines = *slot.lines;
        lines.decimal_places = decimal_places_;
        lines.variables = values_;
        const std::uint64_t from = index == 0 ? walk.start_offset : bound(walk, index);
        const std::uint64_t stop = bound(walk, index + 1);
        if (!lines.file.open_stretch(file_, from, chunks_.end(chunks_.count() - 1))) {
            throw std::logic_error("a piece of a file that is not open");
        }
        RestStep step = walk.start;
        const bool begins = index == 0 || find_cut(lines, stop, walk.piece.cut(), step);
        if (index > 0 && begins) {
            step.ended_at_break = false;
            walk.piece.begin(step);
        }
        if (begins) {
            Sink sink(*this, slot);
            LayoutWalk piece_walk{walk.owner.options, walk.owner.survey, lines, sink, WalkState{}, nullptr};
            slot.walked = true;
            walk.piece.walk(piece_walk, step, stop);
            slot.end = step;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // What came before a failure stands, up to the byte it stopped at.
    try {
        slot.writer->file.flush();
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    crew_.finished([&] {
        slot.failure = std::move(failure);  // no reference stays with this thread
        slot.pending = false;
        --pending_;
    });
}

void ChunkPieces::offer(Slot& slot) {
    slot.writer->file.flush();
    slot.marks.push_back(Mark{slot.out.size(), slot.dots, slot.links, slot.ticks});
    crew_.finished([&] { slot.offered = true; });
    std::unique_lock<std::mutex> lock(hand_mutex_);
    hand_over_.wait(lock, [&] { return slot.taken || stopping_; });
    if (!slot.taken) throw PiecesStopped{};
    slot.taken = false;
}

void ChunkPieces::send(Slot& slot) {
    // The screen is told a stretch of text at once: its ticks, then its
    // last counts, each once that stretch is in the file.
    ProgressDisplay* const screen = scene_.progress;
    std::size_t from = 0;
    const auto send_to = [&](std::size_t end, std::int64_t dots, std::int64_t links, std::int64_t ticks) {
        if (end > from) scene_.file.write_long(std::string_view(slot.out).substr(from, end - from));
        from = end;
        const std::int64_t new_dots = dots - slot.sent_dots;
        const std::int64_t new_links = links - slot.sent_links;
        const std::int64_t new_ticks = new_dots * sphere_ticks_ + new_links + ticks - slot.sent_ticks;
        scene_.dots_written += new_dots;
        scene_.links_written += new_links;
        slot.sent_dots = dots;
        slot.sent_links = links;
        slot.sent_ticks = ticks;
        if (screen == nullptr) return;
        if (new_ticks > 0) screen->tick_progress_times(new_ticks);
        if (new_dots > 0) screen->show_dot_count(scene_.dots_written);
        if (new_links > 0) screen->show_link_count(scene_.links_written);
    };
    for (const Mark& mark : slot.marks) send_to(mark.text_end, mark.dots, mark.links, mark.ticks);
    if (!slot.offered) send_to(slot.out.size(), slot.dots, slot.links, slot.ticks);
    slot.marks.clear();
}

void ChunkPieces::walk_rest(const RestPiece& piece, LayoutWalk& walk, RestStep& step) {
    const Walk job{piece, walk, step, walk.source.mark().offset};
    // The header is written by now: the common-value names are known.
    for (Slot& slot : slots_) slot.writer->names = scene_.names;
    const std::size_t count = chunks_.count();
    std::size_t submitted = 0;
    const auto submit_next = [&] {
        Slot& slot = slots_[submitted % slots_.size()];
        const std::size_t index = submitted++;
        crew_.with_lock([&] {
            slot.pending = true;
            ++pending_;
        });
        // Not on the owner: a piece that waits for its turn to hand over
        // its text waits for the owner.
        crew_.submit([this, &job, &slot, index] { walk_piece(job, slot, index); }, true);
    };
    try {
        for (std::size_t index = 0; index < count; ++index) {
            while (submitted < count && submitted < index + slots_.size()) submit_next();
            Slot& slot = slots_[index % slots_.size()];
            slot.sent_dots = slot.sent_links = slot.sent_ticks = 0;
            for (;;) {
                crew_.wait_until([&] { return !slot.pending || slot.offered; });
                if (!crew_.with_lock([&] { return slot.offered; })) break;
                // Its room is full: what it holds goes now, and it goes on.
                send(slot);
                slot.out.clear();
                crew_.with_lock([&] { slot.offered = false; });
                {
                    const std::lock_guard<std::mutex> lock(hand_mutex_);
                    slot.taken = true;
                }
                hand_over_.notify_all();
            }
            send(slot);
            if (slot.failure) std::rethrow_exception(slot.failure);
            if (slot.walked) {
                // A piece after the first began its overall extents afresh.
                const Extents before = step.extents;
                step = slot.end;
                if (index > 0) step.extents = joined_extents(before, step.extents);
            }
        }
    } catch (...) {
        stop_pieces();
        throw;
    }
    // The walk ended at the end of the input, and so does the layout's source.
    walk.source.go_to(InputMark{chunks_.end(count - 1)});
}

}  // namespace vorn
