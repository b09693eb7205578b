// The whole conversion in-process on an arbitrary dots file.
//
// Input: one byte k, then k % 8 bytes that each pick an option word from a
// fixed list (names are fixed too, so that no letters of theirs can pass
// for "inf" or "nan"), then the dots file. Each run must end with status 0
// and no message, or with status 1 and exactly one well-formed message; the
// scene text must hold no non-finite number; the input must be unchanged;
// a completed scene must be well formed (balanced braces, PolyRay sums,
// Vivid macro lines), as the layout tests' checkers see it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/run_main.h"
#include "layouts/structure_check.h"
#include "layouts/vivid_structure_check.h"
#include "message_check.h"
#include "option_words.h"
#include "scratch_files.h"

namespace {

using vorn::fuzzing::option_word_count;
using vorn::fuzzing::option_words;
using vorn::fuzzing::report;
using vorn::fuzzing::write_whole;

const vorn::fuzzing::ScratchFiles& paths() { return vorn::fuzzing::scratch_files("vornfz-", "s.inc"); }

bool read_whole(const std::string& path, std::string& out) {
    out.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
    return true;
}

bool holds_non_finite(std::string_view text) {
    for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
        const char a = static_cast<char>(text[i] | 0x20);
        const char b = static_cast<char>(text[i + 1] | 0x20);
        const char c = static_cast<char>(text[i + 2] | 0x20);
        if ((a == 'i' && b == 'n' && c == 'f') || (a == 'n' && b == 'a' && c == 'n')) return true;
    }
    return false;
}

// The value of a header line, "" when it is missing.
std::string_view header_value(std::string_view scene, std::string_view label) {
    const std::size_t at = scene.find(label);
    if (at == std::string_view::npos) return {};
    const std::size_t from = at + label.size();
    const std::size_t end = scene.find('\n', from);
    std::string_view value = scene.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
    return value;
}

void check_structure(const std::string& scene) {
    const std::string_view tracer = header_value(scene, "//    Raytracer:");
    if (tracer == "Vivid 2.0") {
        // The body follows the data marker, or (option d: no declarations
        // block, no marker) the header's comment lines.
        static const std::string marker = "// *--[ VORN DATA FOLLOW ]--*\n\n";
        std::size_t at = scene.find(marker);
        if (at != std::string::npos) {
            at += marker.size();
        } else {
            at = 0;
            while (at < scene.size() && (scene.compare(at, 2, "//") == 0 || scene[at] == '\n')) {
                const std::size_t end = scene.find('\n', at);
                at = end == std::string::npos ? scene.size() : end + 1;
            }
        }
        const bool named = header_value(scene, "// VORN item name:") != "None";
        const std::string wrong = vorn::testing::check_vivid_macro(scene.substr(at), named);
        if (!wrong.empty()) report("a malformed Vivid scene: " + wrong, scene);
        return;
    }
    vorn::Target target = vorn::Target::povray;
    if (tracer == "PolyRay") {
        target = vorn::Target::polyray;
    } else if (tracer != "POV-Ray 2.0") {
        report("a scene that names no ray tracer", scene);
    }
    const std::string wrong = vorn::testing::check_scene_structure(scene, target);
    if (!wrong.empty()) report("a malformed scene: " + wrong, scene);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t count = data[0] % 8;
    if (size < 1 + count) return 0;
    const vorn::fuzzing::ScratchFiles& p = paths();

    std::vector<std::string> args{"vorn", "i", p.input, "o", p.output};
    for (std::size_t k = 0; k < count; ++k) args.emplace_back(option_words[data[1 + k] % option_word_count]);
    const std::string_view dots(reinterpret_cast<const char*>(data + 1 + count), size - 1 - count);

    std::remove(p.output.c_str());
    write_whole(p.input, dots);

    std::string messages;
    vorn::RunEnvironment env;
    env.standard_output = &messages;
    env.use_terminal = false;
    const int status = vorn::run_main(args, env);

    std::string check;
    if (!read_whole(p.input, check) || check != dots) report("the run changed its input", messages);
    std::string scene;
    const bool have_output = read_whole(p.output, scene);

    if (status == 0) {
        if (!messages.empty()) report("a completed run printed a message", messages);
        if (!have_output) report("a completed run left no output", "");
        if (scene.empty() || scene.back() != '\n') report("a completed run's scene text is cut short", scene);
        check_structure(scene);
    } else if (status == 1) {
        vorn::fuzzing::check_failure_text(messages, dots, vorn::fuzzing::Shown::substring_of_input, false);
    } else {
        report("an exit status that is neither 0 nor 1", messages);
    }
    if (have_output && holds_non_finite(scene)) report("the scene text holds inf or nan", scene);
    return 0;
}
