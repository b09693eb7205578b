// Names in src/ that say a thing twice: an enum value that repeats a word of
// its type's name (Target::target_povray), and a flag beside a value that
// says whether the value was given (object_named), which std::optional says.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Searches the project's sources as plain text, with regular expressions and no parser, for two
// habits of naming. sources loads the headers and .cpp files, and each test over them reports a
// hit as a failure of its own, so one run lists them all. For enums, repeating_values cuts the
// type's name at its capitals and each value at its underscores, then looks for a word common to
// both. That search is first tried on small made-up enums, since a pattern that matched nothing
// would pass over the real sources unnoticed.
struct Text {
    std::string path;
    std::string text;
};

std::vector<Text> sources() {
    std::vector<Text> files;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(VORN_SOURCE_DIR) / "src")) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        files.push_back({entry.path().generic_string(), text.str()});
    }
    return files;
}

// "SeparatorKind" -> {"separator", "kind"}
std::vector<std::string> words_of_type(const std::string& type) {
    std::vector<std::string> words;
    for (const char c : type) {
        // The test for an empty list gives a name that starts in lower case its first word,
        // without which back() would have nothing to refer to. Each capital opens a word, so
        // "IOKind" gives "i", "o" and "kind".
        if (std::isupper(static_cast<unsigned char>(c)) || words.empty()) words.emplace_back();
        words.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return words;
}

// "sep_comma_space = 3" -> {"sep", "comma", "space"}
std::vector<std::string> words_of_value(std::string value) {
    // Without an '=' find gives npos, and substr then keeps the whole value.
    value = value.substr(0, value.find('='));
    std::vector<std::string> words;
    std::string word;
    // The added underscore closes the last word, which would otherwise never be pushed.
    for (const char c : value + "_") {
        if (c == '_' || std::isspace(static_cast<unsigned char>(c))) {
            // Line breaks, indentation and doubled underscores leave empty words, which are
            // dropped.
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

std::string word_list(const std::vector<std::string>& words) {
    std::string joined;
    for (const std::string& word : words) joined += (joined.empty() ? "" : "_") + word;
    return joined;
}

// Every value of every enum class: "Type::value" for each that repeats a
// word of its type.
std::vector<std::string> repeating_values(const std::string& text) {
    // Between name and brace anything but '{' and ';' may stand: this admits ": int" and keeps a
    // forward declaration from running on to the brace of a later type.
    const std::regex enum_body(R"(enum\s+class\s+(\w+)[^{;]*\{([^}]*)\})");
    const std::regex comment(R"(//[^\n]*)");
    std::vector<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), enum_body), end; it != end; ++it) {
        const std::string type = (*it)[1];
        // Comments go before the split at commas, since a comma or a word in one would be taken
        // for part of a value.
        const std::string body = std::regex_replace((*it)[2].str(), comment, "");
        const auto type_words = words_of_type(type);
        std::stringstream values(body);
        for (std::string value; std::getline(values, value, ',');) {
            for (const std::string& word : words_of_value(value)) {
                for (const std::string& type_word : type_words) {
                    // One entry for each matching pair of words, so a value that repeats two words
                    // of its type is listed twice.
                    if (word == type_word) found.push_back(type + "::" + word_list(words_of_value(value)));
                }
            }
        }
    }
    return found;
}

TEST(Names, TheCheckFindsWhatItLooksFor) {
    EXPECT_EQ(repeating_values("enum class Target : int { target_povray = 0, vivid };").size(), 1u);
    EXPECT_EQ(repeating_values("enum class SeparatorKind { none, comma, comma_space };").size(), 0u);
    // "line" is the repeated word. The comma after blank leaves only a line break, which yields no
    // words and so no entry.
    EXPECT_EQ(repeating_values("enum class LineKind {\n  data_line, // a dot\n  blank,\n};").size(), 1u);
}

TEST(Names, NoEnumValueRepeatsItsTypesName) {
    for (const Text& file : sources()) {
        for (const std::string& value : repeating_values(file.text)) ADD_FAILURE() << file.path << ": " << value;
    }
}

TEST(Names, NoFlagSaysWhetherAValueWasGiven) {
    // The pattern runs over the whole text, so a comment or a string with such a word fails the
    // test too. At least one character must stand before "_named", and no letter, digit or
    // underscore may follow it.
    const std::regex flag(R"(\b\w+_named\b)");
    for (const Text& file : sources()) {
        for (std::sregex_iterator it(file.text.begin(), file.text.end(), flag), end; it != end; ++it) {
            ADD_FAILURE() << file.path << ": " << it->str() << " (a std::optional says whether it was given)";
        }
    }
}

}  // namespace
