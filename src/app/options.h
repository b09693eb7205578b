#pragma once

#include <string>
#include <vector>

#include "base/options.h"

namespace vorn {

// What the words after the program's name ask for.
struct CommandLine {
    // -h or --help (--version) stood where an option word may: nothing
    // else of the words counts.
    enum class Ask { run, help, version };
    Ask ask = Ask::run;
    Options options;
    // What the run does with words it takes in a way their writer may not
    // have meant, before it converts: each "option 'WORD': warning: ...".
    std::vector<std::string> warnings;
};

// Ends the run on the first invalid word or combination; an explanation
// on standard error names the option and, for a word that is none, the
// options it comes close to.
CommandLine read_command_line(const std::vector<std::string>& words);

// The options alone, derived members set (the words ask for a run).
Options parse_options(const std::vector<std::string>& words);

}  // namespace vorn
