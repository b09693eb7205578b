// The glb target in-process on an arbitrary dots file.
//
// Input: one byte k, then k % 4 bytes that each pick an option word from a
// fixed list, then the dots file. Each run must end with status 0 and no
// message, or with status 1 and exactly one well-formed message. A completed
// run must leave a binary glTF file that the glb tests' checks accept: the
// container, views and accessors in bounds, min and max exact, indices in
// range, unit normals, only finite numbers.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "app/run_main.h"
#include "glb_check.h"
#include "message_check.h"
#include "option_words.h"
#include "scratch_files.h"
#include "support/run_helpers.h"

namespace {

using vorn::fuzzing::report;

using vorn::fuzzing::glb_option_word_count;
using vorn::fuzzing::glb_option_words;

const vorn::fuzzing::ScratchFiles& paths() { return vorn::fuzzing::scratch_files("vornfz-glb-", "s.glb"); }

// The messages only the glb target gives.
bool is_glb_message(std::string_view text) {
    using vorn::fuzzing::ends_with;
    using vorn::fuzzing::starts_with;
    constexpr std::string_view range = "\nVORN ERR: A dot is out of the range of glTF's numbers:\n   ";
    if (starts_with(text, range)) {
        const std::string_view values = text.substr(range.size());
        return ends_with(values, "\n") && values.find('\n') == values.size() - 1 &&
               values.find("inf") == std::string_view::npos && values.find("nan") == std::string_view::npos;
    }
    return text == "\nVORN ERR: Segment count (gs) must be a whole number from 3 to 256\n" ||
           text == "\nVORN ERR: Sphere segment count (gss) must be a whole number from 3 to 256\n" ||
           text == "\nVORN ERR: VORN does not support the /qs parameter for glTF in this version.\n" ||
           text == "\nVORN ERR: VORN does not support the /7 parameter for glTF in this version.\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t count = data[0] % 4;
    if (size < 1 + count) return 0;
    const vorn::fuzzing::ScratchFiles& p = paths();

    std::vector<std::string> args{"vorn", "i", p.input, "o", p.output, "glb"};
    for (std::size_t k = 0; k < count; ++k) args.emplace_back(glb_option_words[data[1 + k] % glb_option_word_count]);
    const std::string dots(reinterpret_cast<const char*>(data + 1 + count), size - 1 - count);

    std::remove(p.output.c_str());
    vorn::testing::write_file(p.input, dots);

    std::string messages;
    vorn::RunEnvironment env;
    env.standard_output = &messages;
    env.use_terminal = false;
    const int status = vorn::run_main(args, env);

    if (vorn::testing::read_file(p.input) != dots) report("the run changed its input", messages);
    if (status == 0) {
        if (!messages.empty()) report("a completed run printed a message", messages);
        const vorn::testing::GlbFile file = vorn::testing::read_glb(vorn::testing::read_file(p.output));
        if (!file.problem.empty()) report("a malformed glb container: " + file.problem, file.json_text);
        std::vector<std::string> problems;
        try {
            problems = vorn::testing::check_glb_data(file);
        } catch (const std::exception& e) {
            problems.push_back(e.what());
        }
        if (!problems.empty()) report("malformed glb data: " + problems.front(), file.json_text);
    } else if (status == 1) {
        if (!is_glb_message(messages)) {
            vorn::fuzzing::check_failure_text(messages, dots, vorn::fuzzing::Shown::substring_of_input, false);
        }
    } else {
        report("an exit status that is neither 0 nor 1", messages);
    }
    return 0;
}
