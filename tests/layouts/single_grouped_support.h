#pragma once

#include <string>
#include <vector>

#include "support/run_helpers.h"

namespace vorn::testing::single_grouped {

// The scene text of a whole conversion: everything after the data marker
// and the empty line that follows it. A failed run, or output without the
// marker, gives a text that names the failure, so that a comparison shows it.
inline std::string scene_text(const std::string& dots, const std::vector<std::string>& words) {
    static const std::string marker = "// *--[ VORN DATA FOLLOW ]--*\n\n";
    const RunResult result = convert(dots, words);
    const std::size_t at = result.output.find(marker);
    if (result.status != 0 || at == std::string::npos) {
        return "FAILED (status " + std::to_string(result.status) + "): " + result.messages;
    }
    return result.output.substr(at + marker.size());
}

// Two clusters, the first ending with a comment line: the case in which a
// comment before a break must not hide the break.
inline const std::string two_clusters = "0 0 0 1\n2 0 0 1\n; end of the first cluster\n\n5 0 0 1\n7 0 0 1\n";

}  // namespace vorn::testing::single_grouped
