#include <algorithm>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "../../fuzz/option_words.h"
#include "app/option_table.h"
#include "app/options.h"
#include "app/usage_text.h"
#include "base/run_failure.h"
#include "support/run_helpers.h"

namespace vorn {
namespace {

// Every spelling of a row: the digits one by one.
std::vector<std::string_view> spellings_of(const OptionRow& row) {
    std::vector<std::string_view> all;
    if (row.word == digit_words) {
        for (std::size_t i = 0; i < digit_words.size(); ++i) all.push_back(digit_words.substr(i, 1));
        return all;
    }
    all.push_back(row.word);
    if (!row.also.empty()) all.push_back(row.also);
    return all;
}

// The words that give a spelling for a target that takes it, with the
// row's example argument in the same word.
std::vector<std::string> words_for(const OptionRow& row, std::string_view spelling) {
    std::vector<std::string> words;
    if ((row.refused_by & target_bit(Target::povray)) != 0) words.emplace_back("glb");
    words.push_back(std::string(spelling) + std::string(row.argument == Argument::none ? "" : row.example));
    return words;
}

// Each spelling is read as its row and does what no other row does; the
// two spellings of one option do the same.
TEST(OptionTable, EveryWordOfTheTableParsesAsItsRow) {
    struct Parsed {
        const OptionRow* row;
        std::string shown;
        TypedOptions typed;
    };
    std::vector<Parsed> parsed;
    for (const OptionRow& row : option_table()) {
        for (std::string_view spelling : spellings_of(row)) {
            const std::vector<std::string> words = words_for(row, spelling);
            const std::string shown = ::testing::PrintToString(words);
            SCOPED_TRACE(shown);
            const OptionMatch match = match_option(words.back());
            EXPECT_EQ(match.row, &row);
            EXPECT_EQ(match.spelling, spelling);
            try {
                parsed.push_back({&row, shown, read_command_line(words).typed});
            } catch (const RunFailure& failure) {
                ADD_FAILURE() << failure.text;
            }
        }
    }
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        EXPECT_FALSE(parsed[i].typed == TypedOptions{}) << parsed[i].shown << " changes nothing";
        for (std::size_t j = i + 1; j < parsed.size(); ++j) {
            const bool alike = parsed[i].typed == parsed[j].typed;
            const bool spellings = parsed[i].row == parsed[j].row && parsed[i].row->word != digit_words;
            EXPECT_EQ(alike, spellings) << parsed[i].shown << " and " << parsed[j].shown;
        }
    }
}

// The words a fuzz target picks from, as the table reads them.
std::vector<OptionMatch> read_fuzz_words(std::span<const std::string_view> words) {
    std::vector<OptionMatch> read;
    for (std::string_view word : words) {
        if (!word.empty() && (word[0] == '-' || word[0] == '/')) word.remove_prefix(1);
        read.push_back(match_option(word));
    }
    return read;
}

bool is_read(const std::vector<OptionMatch>& read, const OptionRow& row, std::string_view spelling) {
    for (const OptionMatch& m : read) {
        if (m.row == &row && m.spelling == spelling) return true;
    }
    return false;
}

// The scene-text fuzz targets fix the files and threads and the glb one
// its target; every other spelling is among their words.
TEST(OptionTable, FuzzWordsHoldEveryOption) {
    const auto scene = read_fuzz_words(fuzzing::option_words);
    const auto glb = read_fuzz_words(fuzzing::glb_option_words);
    for (const OptionRow& row : option_table()) {
        const bool fixed = row.argument == Argument::file || row.argument == Argument::threads || row.word == "glb";
        if (fixed) continue;
        const bool glb_only = row.refused_by == scene_text_targets;
        for (std::string_view spelling : spellings_of(row)) {
            EXPECT_TRUE(is_read(glb_only ? glb : scene, row, spelling)) << spelling;
        }
    }
}

// The conflicts and the orders of refusal name rows of the table, and an
// order only options its target refuses.
TEST(OptionTable, ConflictsAndRefusalOrdersNameRows) {
    const auto named = [](std::string_view word) {
        const OptionMatch match = match_option(word);
        EXPECT_TRUE(match.row != nullptr && match.spelling == word) << word;
        return match.row;
    };
    for (const OptionConflict& c : conflict_table()) {
        const OptionRow* first = named(c.first);
        const OptionRow* second = named(c.second);
        EXPECT_TRUE(first != nullptr && first->word == c.first) << c.first;
        EXPECT_TRUE(second != nullptr && second->word == c.second) << c.second;
    }
    for (Target target : {Target::povray, Target::vivid, Target::polyray, Target::glb}) {
        std::string_view order = refusal_order(target);
        while (!order.empty()) {
            const std::string_view word = order.substr(0, order.find(' '));
            order.remove_prefix(std::min(order.size(), word.size() + 1));
            const OptionRow* row = named(word);
            EXPECT_TRUE(row != nullptr && (row->refused_by & target_bit(target)) != 0) << word;
        }
    }
}

// Whether `word` stands in `text` as a word of its own.
bool tells_of(std::string_view text, std::string_view word) {
    const auto apart = [&](std::size_t at) { return at >= text.size() || std::string_view(" ,;\n").find(text[at]) != std::string_view::npos; };
    for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
        if ((at == 0 || apart(at - 1)) && apart(at + word.size())) return true;
    }
    return false;
}

// --help tells of every spelling, in its row's lines or those of the row
// before that it shares them with.
TEST(OptionTable, HelpTellsOfEveryWord) {
    const std::string_view help = usage_text();
    std::string_view lines;
    for (const OptionRow& row : option_table()) {
        if (!row.help.empty()) lines = row.help;
        EXPECT_NE(help.find(lines), std::string_view::npos) << row.word;
        const std::vector<std::string_view> spellings =
            row.word == digit_words ? std::vector<std::string_view>{"0 ... 9"} : spellings_of(row);
        for (std::string_view spelling : spellings) {
            const bool whole = tells_of(lines, spelling);
            EXPECT_TRUE(whole) << spelling << " is not in\n" << lines;
        }
    }
}

// The bash completion offers every spelling, and after one that takes an
// argument other than a file, nothing.
TEST(OptionTable, CompletionHoldsEveryWord) {
    const std::string script = testing::read_file(std::string(VORN_SOURCE_DIR) + "/packaging/vorn.bash-completion");
    const auto words_between = [&](std::string_view open, std::string_view close) {
        const std::size_t start = script.find(open);
        EXPECT_NE(start, std::string::npos) << open;
        if (start == std::string::npos) return std::set<std::string>{};
        const std::size_t from = start + open.size();
        std::istringstream in(script.substr(from, script.find(close, from) - from));
        std::set<std::string> words;
        for (std::string word; in >> word;) words.insert(word);
        return words;
    };
    std::set<std::string> offered(option_spellings().begin(), option_spellings().end());
    offered.insert("-h");
    EXPECT_EQ(words_between("local words=\"", "\""), offered);

    std::set<std::string> takes_argument;
    for (const OptionRow& row : option_table()) {
        if (row.argument == Argument::none || row.argument == Argument::file) continue;
        for (std::string_view spelling : spellings_of(row)) {
            for (std::string_view prefix : {"", "-", "/"}) takes_argument.insert(std::string(prefix) + std::string(spelling));
        }
    }
    std::set<std::string> after_names;
    for (const std::string& pattern : words_between("        n|", ")\n")) {
        std::istringstream in("n|" + pattern);
        for (std::string word; std::getline(in, word, '|');) after_names.insert(word);
    }
    EXPECT_EQ(after_names, takes_argument);
}

}  // namespace
}  // namespace vorn
