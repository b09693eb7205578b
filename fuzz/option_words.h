#pragma once

// The option words a whole-run fuzz target picks from, one input byte each.
// Every keyword, a few spellings, the argument forms, and some words that
// are invalid, so the option checks are part of the search. Names are
// fixed, so that no letters of theirs can pass for "inf" or "nan".

#include <cstddef>
#include <string_view>

namespace vorn::fuzzing {

inline constexpr std::string_view option_words[] = {
    "0",   "1",    "2",    "3",      "4",       "5",     "6",      "7",    "8",     "9",
    "b",   "bs",   "bv",   "c",      "co",      "ct",    "ctRed",  "cv",   "d",     "f",
    "f0",  "f5",   "f-10", "f99999", "g",       "m",     "n",      "nThing", "p",   "qc",
    "qs",  "qt",   "sc",   "so",     "st",      "stGreen", "sv",   "sv1",  "sv2",   "tc",
    "tcBlue", "ts", "tsGold", "tu",  "tuWood",  "v",     "vxa",    "vxx",  "vxy",   "vxz",
    "vxr", "-c",   "/M",   "QT",     "-Qt",     "qtx",   "sv1x",   "bsx",  "cx",    "--c",
    "sv3", "vx",   "vxw",  "12",     "-",       "x",     "/P",     "-V",   "Thing", "f 7",
};
inline constexpr std::size_t option_word_count = sizeof option_words / sizeof option_words[0];

}  // namespace vorn::fuzzing
