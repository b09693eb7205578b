#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_helpers.h"

namespace vorn::testing {

// The scene body of a converted file: everything after the data marker and
// the empty line that follows it. Empty when the run failed or the marker is
// missing, with the run's messages put into `failure`.
inline std::string scene_body(const RunResult& result, std::string* failure = nullptr) {
    const std::optional<std::string> body = text_after_data_marker(result.output);
    if (result.status != 0 || !body) {
        if (failure != nullptr) *failure = "status " + std::to_string(result.status) + ": " + result.messages;
        return {};
    }
    return *body;
}

// Converts `dots` with `words` (common-value names switched off with vxa, so
// every number is written as it stands) and returns the scene body.
inline std::string body_of(const std::string& dots, std::vector<std::string> words) {
    words.push_back("vxa");
    const RunResult result = convert(dots, words);
    std::string failure;
    std::string body = scene_body(result, &failure);
    return body.empty() ? "FAILED " + failure : body;
}

// Pairs and chains with notes around them, unequal radii, an assignment used
// by a dot and blank lines after the last dot: a file every layout accepts,
// option m included (no lone dot).
inline const std::string pairs_and_chains =
    "; pairs and chains\n"
    "A = 1\n"
    "0 0 0 1\n"
    "2 0 1 0.5\n"
    "; the first cluster ends with a comment\n"
    "\n"
    "10 0 0 1\n"
    "12, A, 0, 1.5\n"
    "; inside a chain\n"
    "14 1 1 1\n"
    "16 0 2 1\n"
    "\n\n"
    "20 0 0 1\n"
    "22 1 0 1\n"
    "; the end\n"
    "\n";

inline std::vector<std::string> words_of(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The option pairs the option checks refuse among those the sweeps combine.
inline bool refused_pairing(const std::vector<std::string>& w) {
    auto has = [&](const char* word) { return std::find(w.begin(), w.end(), word) != w.end(); };
    if (has("so") && (has("cv") || has("tc") || has("qc"))) return true;
    if (has("co") && (has("qs") || has("sv") || has("sv1") || has("sv2") || has("ts"))) return true;
    return false;
}

}  // namespace vorn::testing
