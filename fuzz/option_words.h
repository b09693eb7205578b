#pragma once

// The option words a whole-run fuzz target picks from, one input byte each.
// Every keyword of scene text but the files and threads the targets fix, a
// few spellings, the argument forms, and some words that are invalid, so
// the option checks are part of the search. Names are fixed, so that no
// letters of theirs can pass for "inf" or "nan". tests/app holds both
// lists to the option table.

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

// What the glb target's fuzz target adds to its fixed "glb": the options it
// takes, some of them with arguments out of range, and two it refuses.
inline constexpr std::string_view glb_option_words[] = {
    "m",  "g",  "so",   "co", "c",  "gi",   "gs3",   "gs5",   "gs64", "tuA", "tsB", "tcC", "nX", "qs", "7", "gs2",
    "gn", "gm", "gss4", "gf", "gc", "gss2", "tsRed", "tcGold",
};
inline constexpr std::size_t glb_option_word_count = sizeof glb_option_words / sizeof glb_option_words[0];

}  // namespace vorn::fuzzing
