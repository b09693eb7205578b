#pragma once

#include <string>
#include <vector>

#include "support/run_helpers.h"

namespace vorn::testing::single_grouped {

// The scene text of a whole conversion: everything after the data marker
// and the empty line that follows it. A failed run, or output without the
// marker, gives a text that names the failure, so that a comparison shows it.
inline std::string scene_text(const std::string& dots, const std::vector<std::string>& words) {
    const RunResult result = convert(dots, words);
    const std::optional<std::string> body = text_after_data_marker(result.output);
    if (result.status != 0 || !body) {
        return "FAILED (status " + std::to_string(result.status) + "): " + result.messages;
    }
    return *body;
}

// Two clusters, the first ending with a comment line: the case in which a
// comment before a break must not hide the break.
inline const std::string two_clusters = "0 0 0 1\n2 0 0 1\n; end of the first cluster\n\n5 0 0 1\n7 0 0 1\n";

}  // namespace vorn::testing::single_grouped
