#include "parallel/chunk_survey.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <vector>

#include "base/run_failure.h"
#include "input/file_lines.h"
#include "survey/survey_merge.h"
#include "survey/survey_part.h"

namespace vorn {
namespace {

// How a chunk's reading ended, beside what it found.
struct ChunkOutcome {
    bool failed = false;  // a line failed, or a lone dot stopped it: what came before stands
    // A failure that no reading in file order reads around: the file could
    // not be read, or an exception of no kind a line gives.
    std::exception_ptr fatal;
};

void survey_chunk(const InputFile& file, std::uint64_t start, std::uint64_t end, int decimal_places,
                  const SurveySeed& seed, const StretchRules& rules, SurveyPart& part, ChunkOutcome& outcome) {
    part = SurveyPart{};
    outcome = ChunkOutcome{};
    try {
        FileLines lines;
        lines.decimal_places = decimal_places;
        if (!lines.file.open_stretch(file, start, end)) {
            outcome.failed = true;
            return;
        }
        survey_stretch(lines, seed, rules, part);
        // The survey in file order reports the lone dot.
        outcome.failed = part.lone;
    } catch (const RunFailure& failure) {
        // A line's failure is read again in file order, and so is a
        // shortage of memory, in one thread then.
        outcome.failed = true;
        if (failure.fault == FaultKind::input_file) outcome.fatal = std::current_exception();
    } catch (const std::bad_alloc&) {
        outcome.failed = true;
    } catch (...) {
        outcome.failed = true;
        outcome.fatal = std::current_exception();
    }
}

// The first failure in file order that ends the run as it stands.
void throw_fatal(const std::vector<ChunkOutcome>& outcomes) {
    for (const ChunkOutcome& outcome : outcomes) {
        if (outcome.fatal) std::rethrow_exception(outcome.fatal);
    }
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof(double)) == 0; }

// Whether chunk `c`, read from `seed`, read any variable's value or its
// being assigned otherwise than the chunks before it leave them.
bool read_from_another_seed(const SurveyPart& part, const SurveySeed& seed, const SurveySeed& incoming) {
    const VariableWatch& w = part.watch;
    // A variable read before its first assignment in the chunk warns as
    // the chunks before it left it, assigned or not.
    if (((seed.assigned ^ incoming.assigned) & w.read_before_own) != 0) return true;
    for (std::uint32_t bits = w.read_before_own; bits != 0; bits &= bits - 1) {
        const auto v = static_cast<std::size_t>(__builtin_ctz(bits));
        if (!same_bits(seed.values[v], incoming.values[v])) return true;
    }
    return false;
}

}  // namespace

std::optional<ChunkSurvey> survey_in_chunks(const InputFile& file, const InputChunks& chunks, int decimal_places,
                                            bool multi_unions, WorkCrew& crew, ProgressDisplay* progress) {
    const std::size_t count = chunks.count();
    std::vector<SurveyPart> parts(count);
    std::vector<ChunkOutcome> outcomes(count);
    std::vector<SurveySeed> seeds(count);
    std::vector<bool> to_read(count, true);
    const auto rules = [&](std::size_t c) { return StretchRules{multi_unions, c == 0, nullptr}; };
    // The first chunk is read first, alone, and the first round reads every
    // other chunk from the values it leaves: where assignments sit at the
    // top of the file, that round settles every chunk. A chunk that read a
    // value other than the one the chunks before it leave is read again
    // from that value, in the next round.
    if (count > 0) {
        survey_chunk(file, chunks.start(0), chunks.end(0), decimal_places, seeds[0], rules(0), parts[0], outcomes[0]);
        throw_fatal(outcomes);
        to_read[0] = false;
        const SurveySeed after_first = seed_after(SurveySeed{}, parts[0]);
        for (std::size_t c = 1; c < count; ++c) seeds[c] = after_first;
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
                survey_chunk(file, chunks.start(c), chunks.end(c), decimal_places, seeds[c], rules(c), parts[c],
                             outcomes[c]);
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
        throw_fatal(outcomes);

        bool settled = true;
        SurveySeed incoming;
        for (std::size_t c = 0; c < count; ++c) {
            if (read_from_another_seed(parts[c], seeds[c], incoming)) {
                to_read[c] = true;
                settled = false;
                seeds[c] = incoming;
            } else if (outcomes[c].failed && settled) {
                return std::nullopt;  // read as in file order, and it fails
            }
            // What a chunk still to be read again leaves is a guess; the
            // next round checks every chunk after it again.
            incoming = seed_after(incoming, parts[c]);
        }
        if (settled) break;
    }

    SurveyMerge merged = merge_parts(parts, multi_unions);
    // Whatever the survey in file order would end the run with, it reports.
    if (merged.verdict != SurveyMerge::Verdict::ok) return std::nullopt;
    ChunkSurvey survey;
    survey.result = merged.result;
    survey.values = merged.values;
    survey.values_fixed = merged.values_fixed;
    survey.warnings = std::move(merged.warnings);
    survey.most_lines = merged.most_lines;
    return survey;
}

}  // namespace vorn
