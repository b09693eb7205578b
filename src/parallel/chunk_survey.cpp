#include "parallel/chunk_survey.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <vector>

#include "base/run_failure.h"
#include "geometry/extents.h"
#include "input/dot_reader.h"
#include "input/file_lines.h"

namespace vorn {
namespace {

// One chunk's part of the survey. Its clusters are told apart from those
// it shares with its neighbours: the dots before its first blank line
// close the cluster open before it, the dots after its last open the next.
struct ChunkPart {
    std::int64_t dots = 0;
    DotRecord first;
    DotRecord last;
    Extents extents;
    std::array<bool, 4> same{true, true, true, true};
    std::int64_t leading = 0;  // dots before its first blank line
    bool has_break = false;
    std::int64_t trailing = 0;  // dots after its last blank line
    std::int64_t unions = 0;    // clusters wholly inside it
    std::int64_t singles = 0;
    VariableWatch watch;
    // Numbered from the chunk's first line; which variables count as
    // assigned comes from the chunks before it, as its values do.
    ReadingWarnings warnings;
    std::int64_t lines = 0;
    bool failed = false;       // a line failed; what came before it stands
    // A failure that no reading in file order reads around: the file could
    // not be read, or an exception of no kind a line gives.
    std::exception_ptr fatal;
};

// What the chunks before one leave it: the variables' values, and which
// of them were ever assigned.
struct ChunkSeed {
    VariableTable values{};
    std::uint32_t assigned = 0;
};

void survey_chunk(const InputFile& file, std::uint64_t start, std::uint64_t end, int decimal_places,
                  const ChunkSeed& seed, ChunkPart& part) {
    part = ChunkPart{};
    try {
        FileLines source;
        source.decimal_places = decimal_places;
        source.variables = seed.values;
        source.watch = &part.watch;
        part.warnings.assigned = seed.assigned;
        if (!source.file.open_stretch(file, start, end)) {
            part.failed = true;
            return;
        }
        DotRecord dot;
        for (;;) {
            ++part.warnings.line;
            const LineKind kind = read_dot_line(source, dot, part.warnings);
            if (kind == LineKind::end_of_input) {
                part.lines = part.warnings.line - 1;
                break;
            }
            if (kind == LineKind::data_line) {
                if (part.dots == 0) {
                    part.first = dot;
                    reset_extents(part.extents, dot);
                } else {
                    add_dot_to_extents(dot, part.extents);
                    compare_members(part.last, dot, part.same);
                }
                part.last = dot;
                ++part.dots;
                if (part.has_break) {
                    ++part.trailing;
                } else {
                    ++part.leading;
                }
            } else if (kind == LineKind::blank_line) {
                if (part.has_break && part.trailing > 0) {
                    ++(part.trailing >= 2 ? part.unions : part.singles);
                }
                part.has_break = true;
                part.trailing = 0;
            }
        }
    } catch (const RunFailure& failure) {
        // A line's failure is read again in file order, and so is a
        // shortage of memory, in one thread then.
        part.failed = true;
        if (failure.fault == FaultKind::input_file) part.fatal = std::current_exception();
    } catch (const std::bad_alloc&) {
        part.failed = true;
    } catch (...) {
        part.failed = true;
        part.fatal = std::current_exception();
    }
}

// The first failure in file order that ends the run as it stands.
void throw_fatal(const std::vector<ChunkPart>& parts) {
    for (const ChunkPart& part : parts) {
        if (part.fatal) std::rethrow_exception(part.fatal);
    }
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof(double)) == 0; }

// Whether every variable keeps one value wherever it is read.
bool values_fixed(const std::vector<ChunkPart>& parts) {
    std::uint32_t assigned = 0;
    std::array<std::uint64_t, 26> first{};
    VariableTable value{};
    for (const ChunkPart& part : parts) {
        const VariableWatch& w = part.watch;
        if (w.varies) return false;
        for (std::uint32_t bits = w.assigned; bits != 0; bits &= bits - 1) {
            const auto v = static_cast<std::size_t>(__builtin_ctz(bits));
            const std::uint32_t bit = std::uint32_t{1} << v;
            if ((assigned & bit) == 0) {
                assigned |= bit;
                first[v] = w.first_assignment[v];
                value[v] = w.first_value[v];
            } else if (!same_bits(value[v], w.first_value[v])) {
                return false;
            }
        }
    }
    for (const ChunkPart& part : parts) {
        for (std::uint32_t bits = part.watch.read_before_own & assigned; bits != 0; bits &= bits - 1) {
            const auto v = static_cast<std::size_t>(__builtin_ctz(bits));
            // A read in the line of the first assignment comes before it.
            if (part.watch.first_read_before_own[v] <= first[v]) return false;
        }
    }
    return true;
}

void close_cluster(std::int64_t dots, SurveyResult& s) {
    if (dots >= 2) ++s.union_count;
    if (dots == 1) ++s.single_count;
}

}  // namespace

std::optional<ChunkSurvey> survey_in_chunks(const InputFile& file, const InputChunks& chunks, int decimal_places,
                                            bool multi_unions, WorkCrew& crew, ProgressDisplay* progress) {
    const std::size_t count = chunks.count();
    std::vector<ChunkPart> parts(count);
    std::vector<ChunkSeed> seeds(count);
    std::vector<bool> to_read(count, true);
    ChunkSeed incoming;
    // What a chunk leaves for those after it.
    const auto leave = [&](const VariableWatch& w) {
        for (std::uint32_t bits = w.assigned; bits != 0; bits &= bits - 1) {
            const auto v = static_cast<std::size_t>(__builtin_ctz(bits));
            incoming.values[v] = w.last_value[v];
        }
        incoming.assigned |= w.assigned;
    };
    // The first chunk is read first, alone, and the first round reads every
    // other chunk from the values it leaves: where assignments sit at the
    // top of the file, that round settles every chunk. A chunk that read a
    // value other than the one the chunks before it leave is read again
    // from that value, in the next round.
    if (count > 0) {
        survey_chunk(file, chunks.start(0), chunks.end(0), decimal_places, seeds[0], parts[0]);
        throw_fatal(parts);
        to_read[0] = false;
        leave(parts[0].watch);
        for (std::size_t c = 1; c < count; ++c) seeds[c] = incoming;
    }
    // The share of the file read by the first reading of every chunk.
    std::uint64_t bytes_read = count > 0 ? chunks.end(0) - chunks.start(0) : 0;
    const std::uint64_t file_size = count > 0 ? chunks.end(count - 1) : 0;
    if (progress != nullptr) progress->show_survey(bytes_read, file_size);
    constexpr int most_rounds = 8;
    for (int round = 0;; ++round) {
        if (round == most_rounds) return std::nullopt;
        // Counted before the first task starts, since tasks count down.
        std::size_t pending = static_cast<std::size_t>(std::count(to_read.begin(), to_read.end(), true));
        for (std::size_t c = 0; c < count; ++c) {
            if (!to_read[c]) continue;
            to_read[c] = false;
            const std::uint64_t bytes = round == 0 ? chunks.end(c) - chunks.start(c) : 0;
            crew.submit([&, c, bytes] {
                survey_chunk(file, chunks.start(c), chunks.end(c), decimal_places, seeds[c], parts[c]);
                crew.finished([&] {
                    --pending;
                    bytes_read += bytes;
                });
            });
        }
        // The screen is the owner's: it shows each share as chunks finish.
        for (std::uint64_t shown = crew.with_lock([&] { return bytes_read; });;) {
            bool all = false;
            std::uint64_t now = 0;
            crew.wait_until([&] {
                all = pending == 0;
                now = bytes_read;
                return all || (progress != nullptr && now != shown);
            });
            if (progress != nullptr && now != shown) progress->show_survey(now, file_size);
            shown = now;
            if (all) break;
        }
        throw_fatal(parts);

        bool settled = true;
        incoming = ChunkSeed{};
        for (std::size_t c = 0; c < count; ++c) {
            const VariableWatch& w = parts[c].watch;
            // A variable read before its first assignment in the chunk
            // warns as the chunks before it left it, assigned or not.
            if (((seeds[c].assigned ^ incoming.assigned) & w.read_before_own) != 0) {
                to_read[c] = true;
                settled = false;
            }
            for (std::uint32_t bits = w.read_before_own; bits != 0 && !to_read[c]; bits &= bits - 1) {
                const auto v = static_cast<std::size_t>(__builtin_ctz(bits));
                if (!same_bits(seeds[c].values[v], incoming.values[v])) {
                    to_read[c] = true;
                    settled = false;
                    break;
                }
            }
            if (to_read[c]) {
                seeds[c] = incoming;
            } else if (parts[c].failed && settled) {
                return std::nullopt;  // read as in file order, and it fails
            }
            // What a chunk still to be read again leaves is a guess; the
            // next round checks every chunk after it again.
            leave(w);
        }
        if (settled) break;
    }

    ChunkSurvey survey;
    SurveyResult& s = survey.result;
    std::array<bool, 4> same{true, true, true, true};
    Extents extents;
    std::int64_t open = 0;  // dots of the cluster still open
    std::int64_t lines = 0;
    for (const ChunkPart& part : parts) {
        survey.warnings.append(part.warnings, lines);
        lines += part.lines;
        survey.most_lines = std::max(survey.most_lines, static_cast<std::size_t>(part.lines));
        if (part.dots > 0) {
            if (s.dot_count == 0) {
                extents = part.extents;
            } else {
                add_later_extents(part.extents, extents);
                compare_members(s.last_dot, part.first, same);
            }
            for (int axis = 0; axis < 4; ++axis) same[axis] = same[axis] && part.same[axis];
            s.dot_count += part.dots;
            s.last_dot = part.last;
        }
        if (!part.has_break) {
            open += part.leading;
            continue;
        }
        close_cluster(open + part.leading, s);
        s.union_count += part.unions;
        s.single_count += part.singles;
        open = part.trailing;
    }
    close_cluster(open, s);
    if (s.dot_count < 2) return std::nullopt;
    if (multi_unions && (s.single_count > 0 || s.union_count < 2)) return std::nullopt;
    s.overall_min = extents.overall_min;
    s.overall_max = extents.overall_max;
    s.common = same;
    survey.values = incoming.values;
    survey.values_fixed = values_fixed(parts);
    return survey;
}

}  // namespace vorn
