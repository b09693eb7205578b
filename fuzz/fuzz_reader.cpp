// The line reader and the expression evaluator on arbitrary bytes.
//
// Input: one mode byte, one seed byte, then the bytes of a dots file. The
// seed drives a mix of reads, look-aheads, saves, restores, jumps and
// rewinds; every line the reader hands out is checked against a plain
// model of the line breaks, and every failure must be one well-formed
// message. One mode in eight writes the bytes, repeated past the reader's
// buffer, to a real file, so that refills and long lines are exercised.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "base/run_failure.h"
#include "input/dot_reader.h"
#include "input/expression.h"
#include "layouts/run_context.h"
#include "message_check.h"

namespace {

using namespace vorn;
using vorn::fuzzing::report;

struct ModelLine {
    std::string_view text;
    bool had_break = false;
    std::size_t next = 0;
};

// A line ends at "\n"; a "\r" right before it, or a lone "\r" at the very
// end of the input, belongs to the break.
bool model_next_line(std::string_view bytes, std::size_t pos, ModelLine& out) {
    if (pos >= bytes.size()) return false;
    const std::size_t nl = bytes.find('\n', pos);
    if (nl != std::string_view::npos) {
        std::size_t size = nl - pos;
        if (size > 0 && bytes[nl - 1] == '\r') --size;
        out = {bytes.substr(pos, size), true, nl + 1};
        return true;
    }
    std::size_t size = bytes.size() - pos;
    bool had_break = false;
    if (bytes.back() == '\r') {
        --size;
        had_break = true;
    }
    out = {bytes.substr(pos, size), had_break, bytes.size()};
    return true;
}

// What the first characters of a line say it is: blank, note, assignment
// or (possibly malformed) data.
// The kind of the line that starts at `start`; a byte order mark before
// the first line is not part of it.
LineKind model_kind(std::string_view line, std::size_t start) {
    constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
    if (start == 0 && line.substr(0, byte_order_mark.size()) == byte_order_mark) {
        line.remove_prefix(byte_order_mark.size());
    }
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i == line.size()) return LineKind::blank;
    if (line[i] == ';') return LineKind::comment;
    if (line[i] >= 'A' && line[i] <= 'Z') {
        std::size_t j = i + 1;
        while (j < line.size() && (line[j] == ' ' || line[j] == '\t')) ++j;
        if (j < line.size() && line[j] == '=') return LineKind::assignment;
    }
    return LineKind::data;
}

struct Rng {
    std::uint32_t state;
    std::uint32_t next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
};

void check_expression(std::string_view text) {
    VariableTable variables{};
    variables.fill(0.0);
    try {
        const ExpressionValue v = evaluate_expression(variables, text);
        static_cast<void>(v);
    } catch (const RunFailure& failure) {
        if (failure.clear_screen) report("an expression error cleared the screen", failure.text);
        if (failure.text.find("Ooops, ") == std::string::npos) {
            // The only other way out is running out of memory.
            if (failure.text != "\nVORN ERR: Unable to allocate string memory\n") {
                report("expression ended with a foreign message", failure.text);
            }
            return;
        }
        fuzzing::check_failure_text(failure.text, text, fuzzing::Shown::suffix_of_input, false);
    }
}

const std::string& temp_path() {
    static const std::string path = "/tmp/vornfz-reader-" + std::to_string(::getpid()) + ".vrn";
    // Registered after `path` is made, so that it runs before `path` goes.
    static const bool cleanup = std::atexit([] { std::remove(temp_path().c_str()); }) == 0;
    static_cast<void>(cleanup);
    return path;
}

void exercise_reader(std::string_view bytes, bool from_file, std::uint32_t seed) {
    // One context for the whole process: a fresh one per input would cost
    // two large buffers each time. The reader keeps nothing of its own.
    static const Options& options = *new Options;
    static RunContext& ctx = *new RunContext(options);
    ctx.input.variables.fill(0.0);
    if (from_file) {
        const std::string& path = temp_path();
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr) report("cannot write the temporary file", path);
        if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
            report("cannot write the temporary file", path);
        }
        std::fclose(f);
        if (!ctx.input.file.open(path)) report("cannot open the temporary file", path);
    } else {
        ctx.input.file.open_memory(bytes);
    }

    Rng rng{seed * 2654435761u + 1};
    std::vector<std::size_t> starts{0};  // line starts met so far
    std::size_t pos = 0;                 // where the model says the reader stands
    bool have_saved = false;
    std::size_t saved = 0;
    InputMark saved_mark;
    int peeks_left = from_file ? 8 : 400;
    std::size_t max_steps = 400;
    if (!from_file) {
        std::size_t lines = 1;
        for (const char* p = bytes.data(); !bytes.empty() && (p = static_cast<const char*>(std::memchr(
                 p, '\n', static_cast<std::size_t>(bytes.data() + bytes.size() - p)))) != nullptr;
             ++p) {
            ++lines;
        }
        max_steps = 64 + 4 * lines;
    }

    for (std::size_t step = 0; step < max_steps; ++step) {
        const std::uint32_t op = rng.next() % 100;
        ModelLine expected;
        const bool more = model_next_line(bytes, pos, expected);
        if (op < 40) {
            DotRecord dot{-1.0, -1.0, -1.0, -1.0};
            const DotRecord before = dot;
            try {
                const LineKind kind = read_dot_line(ctx.input, dot);
                if (!more) {
                    if (kind != LineKind::end_of_input) report("a read past the end found a line", "");
                    if (rng.next() % 4 == 0) break;
                    continue;
                }
                if (kind == LineKind::end_of_input) report("a line was missed", expected.text);
                if (kind != model_kind(expected.text, pos)) report("a line read as the wrong kind", expected.text);
                if (kind == LineKind::data) {
                    if (!std::isfinite(dot.x) || !std::isfinite(dot.y) || !std::isfinite(dot.z) ||
                        !std::isfinite(dot.r) || !(dot.r > 0.0)) {
                        report("a data line gave a dot that is not finite or has no positive radius",
                               expected.text);
                    }
                } else if (dot.x != before.x || dot.y != before.y || dot.z != before.z || dot.r != before.r) {
                    report("a line that is no dot changed the record", expected.text);
                }
            } catch (const RunFailure& failure) {
                if (!more) report("a read past the end failed", failure.text);
                const LineKind kind = model_kind(expected.text, pos);
                if (kind == LineKind::blank || kind == LineKind::comment) {
                    report("a blank line or a note failed", failure.text);
                }
                if (kind == LineKind::assignment && failure.text.find("Ooops, ") == std::string::npos) {
                    report("an assignment failed with a message of a data line", failure.text);
                }
                // What a message shows comes from the line just read.
                fuzzing::check_failure_text(failure.text, expected.text, fuzzing::Shown::substring_of_input, false);
            }
            // The reader stands after the line it read, even when it
            // failed; the next raw read or save checks that. (Asking for
            // the position here would move the reader's look-ahead anchor
            // and hide the refills that keep a saved window.)
            if (more) pos = expected.next;
            starts.push_back(pos);
        } else if (op < 50) {
            // One of the read loops, against the model of where it stops.
            const int loop = static_cast<int>(rng.next() % 4);
            LineKind kind = loop == 0 ? LineKind::comment
                            : loop == 1 ? LineKind::blank
                                        : LineKind::data;
            const LineKind entry = kind;
            DotRecord dot;
            const auto stops = [&](LineKind k) {
                switch (loop) {
                    case 0: return k != LineKind::comment && k != LineKind::assignment;  // skip_notes
                    case 1: return k == LineKind::data || k == LineKind::end_of_input;      // skip_non_data
                    case 2: return k == LineKind::data || k == LineKind::blank ||     // read_to_break
                                   k == LineKind::end_of_input;
                    default: return k == LineKind::data || k == LineKind::end_of_input;    // read_next_dot
                }
            };
            // The model: skip_notes and skip_non_data read only while their
            // entry kind is one they pass over; the others always read.
            std::size_t model_pos = pos;
            LineKind model = entry;
            if (loop >= 2 || !stops(entry)) {
                ModelLine line;
                do {
                    if (!model_next_line(bytes, model_pos, line)) {
                        model = LineKind::end_of_input;
                        break;
                    }
                    model = model_kind(line.text, model_pos);
                    model_pos = line.next;
                } while (!stops(model));
            }
            try {
                if (loop == 0) skip_notes(ctx.input, kind, dot);
                if (loop == 1) skip_non_data(ctx.input, kind, dot);
                if (loop == 2) {  // the read to a cluster break of the layouts
                    do {
                        kind = read_dot_line(ctx.input, dot);
                    } while (kind != LineKind::data && kind != LineKind::blank &&
                             kind != LineKind::end_of_input);
                }
                if (loop == 3) read_next_dot(ctx.input, kind, dot);
            } catch (const RunFailure& failure) {
                fuzzing::check_failure_text(failure.text, bytes, fuzzing::Shown::substring_of_input, false);
                // Somewhere on the way: start again from the top.
                pos = 0;
                ctx.input.file.set_position(0);
                continue;
            }
            if (kind != model) report("a read loop stopped on the wrong kind of line", "");
            pos = model_pos;
            starts.push_back(pos);
        } else if (op < 65) {
            std::string_view text;
            bool had_break = false;
            const bool got = ctx.input.file.next_line(text, had_break);
            if (got != more) report(got ? "a line beyond the end" : "a line was missed", text);
            if (!got) continue;
            // A line that goes on past the buffer may lose leading blanks,
            // and one too long to hold comes as its start only.
            const std::string_view want = expected.text;
            const auto blanks = [](std::string_view t) {
                std::size_t n = 0;
                while (n < t.size() && (t[n] == ' ' || t[n] == '\t')) ++n;
                return n;
            };
            const std::size_t want_blanks = blanks(want);
            const std::size_t text_blanks = blanks(text);
            std::size_t dropped = std::string_view::npos;
            if (text_blanks == text.size() && want.size() >= text.size()) {
                dropped = want.size() - text.size();
            } else if (text_blanks < text.size() && want_blanks >= text_blanks) {
                dropped = want_blanks - text_blanks;
            }
            const bool cut = ctx.input.file.line_was_cut();
            const bool same_start =
                dropped != std::string_view::npos && dropped <= want_blanks && want.substr(dropped, text.size()) == text;
            const bool whole = dropped + text.size() == want.size() && had_break == expected.had_break;
            if (!same_start || (!whole && !(cut && text.size() >= (std::size_t{1} << 20)))) {
                report("next_line differs from the model", text);
            }
            pos = expected.next;
            starts.push_back(pos);
        } else if (op < 75) {
            if (peeks_left <= 0) continue;
            --peeks_left;
            try {
                const LineKind kind = peek_for_data(ctx.input);
                if (kind != LineKind::data && kind != LineKind::end_of_input) {
                    report("peek_for_data gave a kind that is neither data nor end", "");
                }
            } catch (const RunFailure& failure) {
                fuzzing::check_failure_text(failure.text, bytes, fuzzing::Shown::substring_of_input, false);
                // The look-ahead stopped where the failure was met.
                ctx.input.file.set_position(pos);
            }
        } else if (op < 83) {
            saved_mark = ctx.input.mark();
            if (saved_mark.offset != pos) report("a mark differs from the model", "");
            saved = pos;
            have_saved = true;
        } else if (op < 90) {
            if (!have_saved) continue;
            ctx.input.go_to(saved_mark);
            pos = saved;
        } else if (op < 97) {
            // A line start met before, or any offset at all: in a big
            // file, often just before the end of the first buffer, so
            // that the next reads cross it.
            const std::uint32_t how = rng.next() % 4;
            if (how < 2 || bytes.empty()) {
                pos = starts[rng.next() % starts.size()];
            } else if (how == 2 && from_file) {
                const std::size_t back = rng.next() % 8192;
                pos = (std::size_t{1} << 20) > back ? (std::size_t{1} << 20) - back : 0;
                if (pos > bytes.size()) pos = bytes.size();
            } else {
                pos = (static_cast<std::size_t>(rng.next()) * 4099u) % (bytes.size() + 1);
            }
            ctx.input.file.set_position(pos);
        } else {
            try {
                ctx.input.rewind();
            } catch (const RunFailure& failure) {
                report("rewinding an unchanged input failed", failure.text);
            }
            pos = 0;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::uint8_t mode = data[0];
    const std::uint8_t seed = data[1];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);

    check_expression(bytes);

    if (mode % 8 == 7 && !bytes.empty()) {
        // Past the reader's first buffer, so refills, kept look-ahead
        // windows and, when the bytes hold no line break, one line longer
        // than the buffer.
        constexpr std::size_t past_buffer = (std::size_t{1} << 20) + 4096;
        static std::string big;
        big.clear();
        big.assign(bytes);
        while (big.size() < past_buffer) big.append(big, 0, std::min(big.size(), past_buffer - big.size() + bytes.size()) / bytes.size() * bytes.size());
        exercise_reader(big, true, seed);
    } else {
        exercise_reader(bytes, false, seed + 256u * mode);
    }
    return 0;
}
