#pragma once

#include <string>
#include <vector>

#include "app/terminal.h"

namespace vorn {

class ProgressDisplay;
class Screen;

// Where an in-process run writes besides its files.
struct RunEnvironment {
    // Standard output text (error messages, the plain help screen) goes
    // here when set, else to the process's standard output.
    std::string* standard_output = nullptr;
    // Standard output was closed when the process started (it now reads
    // /dev/null): the help and version texts have no reader.
    bool standard_output_closed = false;
    // The same for standard error's lines that locate a failure.
    std::string* standard_error = nullptr;
    // Draw the screens on this model when set; its terminal back end, if
    // any, is its own business.
    Screen* screen = nullptr;
    // When set, the run's progress goes here instead of to the screens
    // (the web page's progress bar).
    ProgressDisplay* progress = nullptr;
    // False: never look at or draw on the process's terminal.
    bool use_terminal = true;
    // When set, the run behaves as though standard error (and, for the help
    // screen, standard output) were a terminal, and the escape sequences it
    // would send there are collected here.
    std::string* terminal_output = nullptr;
    // The size of that pretend terminal.
    TerminalSize terminal_size{};
};

// One whole run; args[0] is the program's name. Returns the exit status.
int run_main(const std::vector<std::string>& args, RunEnvironment& env);

// The process entry: the real terminal and standard output.
int run_main(int argc, char** argv);

}  // namespace vorn
