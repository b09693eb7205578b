#pragma once

#include <optional>
#include <string>
#include <vector>

#include "layouts/run_context.h"

namespace vorn::testing {

struct RunResult {
    int status = -1;
    std::string messages;      // what the run wrote to standard output
    std::string errors;        // what it wrote to standard error
    std::string output;        // the output file's bytes ("" when absent)
    bool output_exists = false;
};

// Writes `dots` to "in.vrn" in a fresh temporary folder, runs the whole
// program in-process there with the words "i in.vrn qt o out.inc" (out.glb
// with glb; no o when `words` give their own) followed by `words`, without
// any terminal, and reads back the output.
RunResult convert(const std::string& dots, const std::vector<std::string>& words);

// The same conversion with the input and output in memory, without any
// file: on a failure, `output` holds everything the writers put out before
// it, which a file run no longer leaves anywhere.
RunResult convert_in_memory(const std::string& dots, const std::vector<std::string>& words);

// The scene body of an output file: everything after the data marker and
// the empty line that follows it; nothing when the marker is missing.
std::optional<std::string> text_after_data_marker(const std::string& output);

// Runs the program in-process with exactly these words (after the program
// name) in the current folder, without any terminal.
RunResult run_words(const std::vector<std::string>& words);

// A context whose input is `dots` in memory and whose output is collected
// in `output`; no screen.
void attach_memory(RunContext& ctx, const std::string& dots, std::string& output);

// A fresh empty temporary folder, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Makes `dir` the current folder for the object's life.
class ChangeDir {
public:
    explicit ChangeDir(const std::string& dir);
    ~ChangeDir();

private:
    std::string previous_;
};

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);

}  // namespace vorn::testing
