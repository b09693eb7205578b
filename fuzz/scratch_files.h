#pragma once

// The input and output files of a fuzz target that runs the whole program:
// one folder of its own per process in /tmp, removed when the process ends.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

#include "message_check.h"

namespace vorn::fuzzing {

struct ScratchFiles {
    std::string dir;
    std::string input;
    std::string output;
};

namespace scratch_detail {

inline ScratchFiles& files() {
    static ScratchFiles f;
    return f;
}

inline void remove_files() {
    const ScratchFiles& f = files();
    std::remove(f.input.c_str());
    std::remove(f.output.c_str());
    ::rmdir(f.dir.c_str());
}

}  // namespace scratch_detail

// `tag` names the folder, `output_name` the output file in it; the first
// call decides both.
inline const ScratchFiles& scratch_files(const char* tag, const char* output_name) {
    static const bool made = [&] {
        ScratchFiles& f = scratch_detail::files();
        f.dir = std::string("/tmp/") + tag + std::to_string(::getpid());
        ::mkdir(f.dir.c_str(), 0700);
        f.input = f.dir + "/d.vrn";
        f.output = f.dir + "/" + output_name;
        return std::atexit(scratch_detail::remove_files) == 0;
    }();
    static_cast<void>(made);
    return scratch_detail::files();
}

// Writes the run's input; a failure is the harness's own.
inline void write_whole(const std::string& path, std::string_view bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) report("cannot write the temporary input", path);
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
        report("cannot write the temporary input", path);
    }
    if (std::fclose(f) != 0) report("cannot write the temporary input", path);
}

}  // namespace vorn::fuzzing
