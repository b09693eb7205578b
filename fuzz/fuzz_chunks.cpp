// The conversion over chunks against the one in file order, in-process.
//
// Input: one byte k, then k % 8 bytes that each pick an option word, then
// one byte that picks the chunk size (1 to 64 bytes) and the thread count
// (2, 3, 5 or 6), then, when k has bit 3 set, one byte of forms, then the dots
// file, at most 4 KiB of it. The forms reshape the dots as files from the
// field do (bit 0: CRLF line ends; bit 1: empty lines made of a space and
// a tab; bit 2: a bare CR inside every fifth line; bit 3: spaces between
// fields made comma forms, after assignments of A and B at the top; bits 4
// and 5: the whole taken 1 to 4 times, so that a failure early in the file
// stands in the first chunk while many later ones are read; bit 6: the run
// in one thread keeps none of the lines its survey parsed and reads the
// file again, bit 7: it has room to keep only a few, so that it lets go of
// them half-way; without either it writes from the lines it kept). The
// file is converted with j 1 and again with those threads and chunks (on
// five or six threads the crew walks each chunk's piece of the layout,
// whatever the layout, and with chunks this small a piece's text outgrows
// its room and goes out in parts; on two or three the owner walks it into
// batches the crew writes); the exit
// statuses, standard output and standard error texts, and the output file
// (or its absence) must be the same. Both runs write the same output file
// name, which the header quotes, one after the other.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/run_main.h"
#include "message_check.h"
#include "option_words.h"
#include "scratch_files.h"

namespace {

using vorn::fuzzing::option_word_count;
using vorn::fuzzing::option_words;
using vorn::fuzzing::report;
using vorn::fuzzing::write_whole;

constexpr std::size_t largest_dots = 4096;

const vorn::fuzzing::ScratchFiles& paths() { return vorn::fuzzing::scratch_files("vornfc-", "s.inc"); }

std::optional<std::string> read_whole(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return std::nullopt;
    std::string out;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
    return out;
}

struct Outcome {
    int status = 0;
    std::string standard_output;
    std::string standard_error;
    std::optional<std::string> scene;
};

Outcome convert(std::vector<std::string> args) {
    const vorn::fuzzing::ScratchFiles& p = paths();
    std::remove(p.output.c_str());
    Outcome outcome;
    vorn::RunEnvironment env;
    env.standard_output = &outcome.standard_output;
    env.standard_error = &outcome.standard_error;
    env.use_terminal = false;
    outcome.status = vorn::run_main(args, env);
    outcome.scene = read_whole(p.output);
    return outcome;
}

// The first byte where two texts part, with a little of each around it.
std::string first_difference(std::string_view what, std::string_view one, std::string_view many) {
    std::size_t at = 0;
    while (at < one.size() && at < many.size() && one[at] == many[at]) ++at;
    const std::size_t from = at < 80 ? 0 : at - 80;
    std::string text = std::string(what) + " part at byte " + std::to_string(at) + " (sizes " +
                       std::to_string(one.size()) + " and " + std::to_string(many.size()) + ")\n--- j 1 ---\n";
    text.append(one.substr(from, 240));
    text += "\n--- chunks ---\n";
    text.append(many.substr(from, 240));
    return text;
}

// The dots as the forms byte reshapes them.
std::string reshape(std::string_view dots, std::uint8_t forms) {
    std::string body;
    if ((forms & 8) != 0) body = "A = 0.5\nB = A * 2\n";
    std::size_t line = 0;
    std::size_t column = 0;
    for (const char c : dots) {
        if (c == '\n') {
            if ((forms & 2) != 0 && column == 0) body += " \t";
            if ((forms & 1) != 0) body += '\r';
            body += '\n';
            ++line;
            column = 0;
            continue;
        }
        if ((forms & 8) != 0 && c == ' ' && column > 0) {
            body += ", ";
        } else {
            body += c;
        }
        if ((forms & 4) != 0 && column == 0 && line % 5 == 4) body += '\r';
        ++column;
    }
    std::string whole;
    for (int copy = 0; copy <= (forms >> 4 & 3); ++copy) whole += body;
    return whole;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t count = data[0] % 8;
    const bool formed = (data[0] & 8) != 0;
    const std::size_t head = 2 + count + (formed ? 1 : 0);
    if (size < head) return 0;
    const std::uint8_t shape = data[1 + count];
    const std::size_t chunk_bytes = 1 + shape % 64;
    // Batches on one or two helpers, pieces on four or five.
    constexpr int thread_counts[] = {2, 3, 5, 6};
    const int threads = thread_counts[shape / 64];
    const std::string_view given(reinterpret_cast<const char*>(data + head), size - head);
    if (given.size() > largest_dots) return 0;
    const std::string dots = formed ? reshape(given, data[2 + count]) : std::string(given);
    const vorn::fuzzing::ScratchFiles& p = paths();
    write_whole(p.input, dots);

    // The thread count comes first, where no option word before it can
    // take it for its argument.
    std::vector<std::string> args{"vorn", "j", "1", "i", p.input, "o", p.output};
    for (std::size_t k = 0; k < count; ++k) args.emplace_back(option_words[data[1 + k] % option_word_count]);

    ::unsetenv("VORN_CHUNK_BYTES");
    const std::uint8_t keeping = formed ? data[2 + count] >> 6 : 0;
    if (keeping != 0) ::setenv("VORN_KEEP_BYTES", (keeping & 1) != 0 ? "0" : "400", 1);
    const Outcome one = convert(args);
    ::unsetenv("VORN_KEEP_BYTES");
    args[2] = std::to_string(threads);
    ::setenv("VORN_CHUNK_BYTES", std::to_string(chunk_bytes).c_str(), 1);
    const Outcome many = convert(args);
    ::unsetenv("VORN_CHUNK_BYTES");

    if (one.status != many.status) {
        report("exit status " + std::to_string(one.status) + " with j 1, " + std::to_string(many.status) +
                   " over chunks",
               one.standard_output + "\n--- chunks ---\n" + many.standard_output);
    }
    if (one.standard_output != many.standard_output) {
        report("standard output differs", first_difference("the texts", one.standard_output, many.standard_output));
    }
    if (one.standard_error != many.standard_error) {
        report("standard error differs", first_difference("the texts", one.standard_error, many.standard_error));
    }
    if (one.scene.has_value() != many.scene.has_value()) {
        report(one.scene ? "only j 1 left an output file" : "only the run over chunks left an output file",
               one.standard_output);
    }
    if (one.scene && *one.scene != *many.scene) {
        report("output files differ", first_difference("the files", *one.scene, *many.scene));
    }
    return 0;
}
