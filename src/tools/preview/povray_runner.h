#pragma once

#include <string>
#include <vector>

namespace vorn::preview {

// True when an executable named "povray" is on the PATH.
bool povray_installed();

struct ProgramRun {
    bool started = false;  // false: the program could not be executed at all
    int exit_status = -1;  // its exit status, or -1 when it did not exit normally
    std::string log;       // everything it wrote to standard output and error
};
using PovrayRun = ProgramRun;

// Runs `program` (looked up on the PATH unless it holds a "/") with
// `arguments` in `folder`, standard input empty, both output streams
// collected in the file `log_name` there. No shell is involved.
ProgramRun run_program(const std::string& folder, const std::string& program,
                       const std::vector<std::string>& arguments, const std::string& log_name);

// Runs povray in `folder`, so that its restricted file access reaches the
// files there.
PovrayRun run_povray(const std::string& folder, const std::vector<std::string>& arguments);

// The lines of a POV-Ray log that report a parse error, a fatal error or
// a warning, except the notes that a union is unnecessarily bounded or has
// fewer than two members: VORN's layouts write such unions by design.
std::vector<std::string> scene_complaints(const std::string& log);

}  // namespace vorn::preview
