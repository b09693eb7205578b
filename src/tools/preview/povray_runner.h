#pragma once

#include <functional>
#include <string>
#include <string_view>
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

// Called now and then while the program runs, with the last status line
// it wrote (a line ended by a carriage return, as povray's progress is).
using StatusWatcher = std::function<void(std::string_view status)>;

// Runs `program` (looked up on the PATH unless it holds a "/") with
// `arguments` in `folder`, standard input empty, both output streams
// collected in the file `log_name` there. No shell is involved.
ProgramRun run_program(const std::string& folder, const std::string& program,
                       const std::vector<std::string>& arguments, const std::string& log_name,
                       const StatusWatcher& watcher = {});

// Runs povray in `folder`, so that its restricted file access reaches the
// files there.
PovrayRun run_povray(const std::string& folder, const std::vector<std::string>& arguments,
                     const StatusWatcher& watcher = {});

// The last complete status line of a log: the text after the last line
// break before its last carriage return, up to that carriage return;
// empty when there is none.
std::string_view last_status(std::string_view log);

// The lines of a POV-Ray log that report a parse error, a fatal error or
// a warning, except the notes that a union is unnecessarily bounded or has
// fewer than two members: VORN's layouts write such unions by design.
std::vector<std::string> scene_complaints(const std::string& log);

}  // namespace vorn::preview
