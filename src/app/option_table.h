#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/options.h"
#include "base/message_text.h"
#include "base/options.h"

namespace vorn {

// What an option word takes after it, in the same word or as the next one.
enum class Argument : std::uint8_t {
    none,
    file,     // i, o
    name,     // n
    texture,  // tu, ts, tc
    percent,  // f: read as atoi reads it; 0 changes nothing, so no target refuses it
    count,    // gs, gss
    threads,  // j
};

// Whether letters may follow a word that takes no argument: "qtx" is qt,
// "cx" no option.
enum class After : std::uint8_t { nothing, anything };

// The sections of --help, in their order.
enum class Section : std::uint8_t { files, target, structure, primitives, bounding, declarations, speed };

// A set of targets, a bit each.
using Targets = std::uint8_t;
constexpr Targets target_bit(Target target) { return static_cast<Targets>(1u << static_cast<unsigned>(target)); }
inline constexpr Targets scene_text_targets =
    target_bit(Target::povray) | target_bit(Target::vivid) | target_bit(Target::polyray);

// One option word: everything the parser, its refusals, --help and the
// fuzz word list know of it. Adding an option is adding a row.
struct OptionRow {
    // The word as messages name it; `also` another spelling of it.
    std::string_view word;
    std::string_view also;
    Argument argument;
    After after;
    Targets refused_by;
    Section section;
    // Its lines of --help, whole; "" where the row before tells of it too.
    std::string_view help;
    // Missing argument: the message of `word`, and of `also`.
    std::optional<Message> missing;
    std::optional<Message> also_missing;
    // Put after the keyword to show the argument in an explanation:
    // "file.vrn" for "ifile.vrn".
    std::string_view example;
    // Records what the word says. `value` is the argument, or the word as
    // matched; the result is the value as the run uses it (numbers as
    // numbers), for the warning of an option given twice.
    std::string (*apply)(TypedOptions& options, std::string_view value);
};

// What f reads its argument as: blanks, a sign, digits up to the first
// other character, as atoi reads them; the magnitude saturates instead of
// overflowing.
double read_fudge(std::string_view text);

// The digits 0 to 9 are one option: the decimal places. Messages name it
// by the digit given.
inline constexpr std::string_view digit_words = "0123456789";

std::span<const OptionRow> option_table();

// The row a word (without its - or /) reads as, and the spelling matched:
// the longest word or `also` that begins it, case aside. Null where none
// does, or where letters follow a word that takes none after it.
struct OptionMatch {
    const OptionRow* row = nullptr;
    std::string_view spelling;
};
OptionMatch match_option(std::string_view body);

// Two options that cannot be combined: named first, second, and why. The
// first pair of the table whose words were both given is the one told.
struct OptionConflict {
    std::string_view first;
    std::string_view second;
    std::string_view why;
};
std::span<const OptionConflict> conflict_table();

// Ends the run: `first` and `second` cannot be combined, and why.
[[noreturn]] void refuse_pair(std::string_view first, std::string_view second, std::string_view why);

// Where a target refuses several of the options given, the one named:
// the first of these words given, else the first refused row given.
std::string_view refusal_order(Target target);

// Every spelling of every option word, sorted, then --help and --version:
// what a word that is none is compared with.
std::span<const std::string_view> option_spellings();

}  // namespace vorn
