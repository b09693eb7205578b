// Cutting the input: every chunk begins at a line start, the chunks cover
// the file end to end, and each is cut at the first line start of its
// stretch of chunk_bytes, however long the lines.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "chunk_fixture.h"
#include "parallel/input_chunks.h"
#include "parallel/work_crew.h"

namespace vorn {
namespace {

using testing::DotsFile;
using testing::shown;

bool line_start(const std::string& bytes, std::uint64_t at) { return at == 0 || bytes[at - 1] == '\n'; }

void expect_cut(const std::string& bytes, std::uint64_t chunk_bytes, const InputChunks& chunks) {
    const std::uint64_t size = bytes.size();
    ASSERT_GE(chunks.starts.size(), 2u);
    EXPECT_EQ(chunks.starts.front(), 0u);
    EXPECT_EQ(chunks.starts.back(), size);
    for (std::size_t c = 0; c < chunks.count(); ++c) {
        SCOPED_TRACE("chunk " + std::to_string(c));
        const std::uint64_t start = chunks.start(c);
        const std::uint64_t end = chunks.end(c);
        EXPECT_TRUE(line_start(bytes, start));
        // Only an empty file has an empty chunk.
        if (size > 0) {
            EXPECT_LT(start, end);
        }
        // No line start is passed over: the ones inside a chunk share its
        // start's stretch, and the one before a chunk lies in an earlier one.
        for (std::uint64_t at = start + 1; at < end; ++at) {
            if (line_start(bytes, at)) {
                EXPECT_EQ(at / chunk_bytes, start / chunk_bytes) << "line at " << at;
            }
        }
        if (c > 0) {
            std::uint64_t before = start - 1;
            while (!line_start(bytes, before)) --before;
            EXPECT_LT(before / chunk_bytes, start / chunk_bytes);
        }
    }
    // chunk_at finds the chunk of every offset, the end of the file in the last.
    for (std::uint64_t at = 0; at <= size; ++at) {
        const std::size_t c = chunks.chunk_at(at);
        ASSERT_LT(c, chunks.count()) << at;
        if (at < size) {
            EXPECT_LE(chunks.start(c), at);
            EXPECT_LT(at, chunks.end(c));
        } else {
            EXPECT_EQ(c, chunks.count() - 1);
        }
    }
}

TEST(CutInput, ChunksBeginAtLineStartsAndCoverTheFile) {
    const std::string long_line = "0, 0, 0, 1" + std::string(40, ' ') + "; a note longer than a chunk\n";
    const std::vector<std::string> files = {
        "0 0 0 1\n1 1 1 1\n\n2 2 2 1\n3 3 3 1\n",
        "0 0 0 1\n" + long_line + "1 1 1 1\n" + long_line + long_line + "2 2 2 1\n",
        "0 0 0 1\n1 1 1 1\n2 2 2 1",                         // no final line break
        "0 0 0 1\r\n\r\n1 1 1 1\r\n; crlf\r\n2 2 2 1\r\n",  // the '\r' stays with its line
        "\n\n\n\n\n\n\n\n\n\n",                              // nothing but line starts
        "0 0 0 1 ; one line",
        "0 0 0 1\n",
        "",
    };
    for (const int threads : {1, 3}) {
        WorkCrew crew(threads);
        for (const std::string& bytes : files) {
            DotsFile input(bytes);
            for (std::uint64_t chunk_bytes = 1; chunk_bytes <= 12; ++chunk_bytes) {
                SCOPED_TRACE(shown(bytes) + " cut every " + std::to_string(chunk_bytes) + ", threads " +
                             std::to_string(threads));
                expect_cut(bytes, chunk_bytes, cut_input(input.file, chunk_bytes, crew));
            }
        }
    }
}

TEST(CutInput, ChunkCountsOfLinesLongAndShort) {
    WorkCrew crew(2);
    struct Case {
        std::string bytes;
        std::uint64_t chunk_bytes;
        std::vector<std::uint64_t> starts;
    };
    const std::vector<Case> cases = {
        {"", 4, {0, 0}},
        {"0 0 0 1 ; one line without a break", 4, {0, 34}},
        // A line as long as three chunks makes one chunk; the next line
        // starts the next.
        {"0 0 0 1 ;xxxx\n1 1 1 1\n", 5, {0, 14, 22}},
        // A line start on a stretch's first byte begins its chunk.
        {"0 0 0 1\n1 1 1 1\n", 8, {0, 8, 16}},
        // CRLF: the line after "\r\n" starts the chunk, not the '\n'.
        {"0 0 0 1\r\n1 1 1 1\r\n", 8, {0, 9, 18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(shown(c.bytes));
        DotsFile input(c.bytes);
        EXPECT_EQ(cut_input(input.file, c.chunk_bytes, crew).starts, c.starts);
    }
}

// Many stretches, more than one task's worth, each found apart.
TEST(CutInput, ManyStretchesAcrossTasks) {
    std::string bytes;
    for (int i = 0; i < 3000; ++i) bytes += std::to_string(i) + (i % 17 == 0 ? " 0 0 1 ;;;;;;;;;;;;;;;;;;;;;;\n" : " 0 0 1\n");
    DotsFile input(bytes);
    WorkCrew crew(4);
    for (const std::uint64_t chunk_bytes : {1u, 3u, 16u, 100u}) {
        SCOPED_TRACE(chunk_bytes);
        expect_cut(bytes, chunk_bytes, cut_input(input.file, chunk_bytes, crew));
    }
}

}  // namespace
}  // namespace vorn
