// Placeholders so that the program links while the run entry and options
// are being built. Removed, whole, when they land.
#include "run/messages.h"
#include "run/options.h"
#include "run/run_main.h"

namespace vorn {

void parse_options(const std::vector<std::string>&, RunContext&) { fatal_error("options not built yet"); }
int run_main(const std::vector<std::string>&, RunEnvironment&) { return 1; }
int run_main(int, char**) { return 1; }

}  // namespace vorn
