#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "input/file_lines.h"
#include "input/input_file.h"
#include "input/variable_table.h"
#include "layouts/rest_pieces.h"
#include "parallel/input_chunks.h"
#include "parallel/work_crew.h"
#include "scene/scene_writer.h"

namespace vorn {

// The rest of a layout's walk on the crew, a piece for every chunk: each
// piece from the first cut at or after its chunk's start (the first
// piece from where the layout stands) to the next piece's, walked by a
// helper on its own reader of the file, which reads on past the chunk for
// look-aheads and breaks, into its own text. The owner sends the pieces'
// text to the file in order and plays their screen calls. Valid only for a
// file whose variables keep one value wherever they are read.
class ChunkPieces final : public RestPieces {
public:
    // Makes all that the pieces in flight hold: `slots` of them, each with
    // `room` bytes for its text (as a rule a chunk's whole scene; a piece
    // that outgrows it is sent in parts). The crew must have helpers: they
    // walk, the owner sends.
    ChunkPieces(const InputFile& file, const InputChunks& chunks, int decimal_places, const VariableTable& values,
                WorkCrew& crew, SceneWriter& scene, std::size_t slots, std::size_t room);
    ~ChunkPieces() override;
    ChunkPieces(const ChunkPieces&) = delete;
    ChunkPieces& operator=(const ChunkPieces&) = delete;

    // `walk` writes into the scene writer straight, and its source is a
    // reader of the same file.
    void walk_rest(const RestPiece& piece, LayoutWalk& walk, RestStep& step) override;

private:
    // What a piece had written at a point of its text, for the screen: the
    // owner tells it the counts as it sends the text up to there.
    struct Mark {
        std::size_t text_end;
        std::int64_t dots;
        std::int64_t links;
        std::int64_t ticks;
    };
    struct Slot {
        bool pending = false;
        // Its text filled the room it has: the owner, once every piece
        // before it is sent, sends what it holds and hands the room back.
        bool offered = false;  // under the crew's lock
        bool taken = false;    // under hand_mutex_
        std::vector<Mark> marks;
        std::unique_ptr<FileLines> lines;
        std::unique_ptr<SceneWriter> writer;
        std::string out;
        // What the walk of its piece left: where it ended (the end of the
        // input when it got there), what it wrote, and how it failed.
        bool walked = false;
        RestStep end;
        std::int64_t dots = 0;
        std::int64_t links = 0;
        std::int64_t ticks = 0;
        // What of it the screen has been told, on the owner's thread.
        std::int64_t sent_dots = 0;
        std::int64_t sent_links = 0;
        std::int64_t sent_ticks = 0;
        std::exception_ptr failure;
    };
    struct Walk {
        const RestPiece& piece;
        LayoutWalk& owner;
        RestStep start;
        std::uint64_t start_offset;
    };

    // Where piece `index` may begin: its chunk's start, or the first
    // piece's own, whichever is later.
    std::uint64_t bound(const Walk& walk, std::size_t index) const;
    void walk_piece(const Walk& walk, Slot& slot, std::size_t index);
    // On the piece's thread: its room is full.
    void offer(Slot& slot);
    // On the owner's: the slot's text and its screen calls.
    void send(Slot& slot);
    // Ends the pieces in flight: none walks or waits once it returns.
    void stop_pieces();
    class Sink;

    const InputFile& file_;
    const InputChunks& chunks_;
    int decimal_places_;
    VariableTable values_;
    WorkCrew& crew_;
    SceneWriter& scene_;
    int sphere_ticks_;
    std::size_t buffer_bytes_;
    std::size_t room_;
    std::thread::id owner_;
    std::vector<Slot> slots_;
    std::size_t pending_ = 0;
    std::mutex hand_mutex_;
    std::condition_variable hand_over_;
    bool stopping_ = false;  // under hand_mutex_: the owner gave up on the pieces
};

}  // namespace vorn
