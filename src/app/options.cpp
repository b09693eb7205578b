/*
 * Turns the words of the command line into one filled Options, or ends the run at the first word
 * or combination that cannot stand. A WordReader walks the words in order, picks an option by its
 * leading letters in either case and writes straight into the Options it was given; an option with
 * an argument may use up the following word too. parse_options then has further members derived,
 * looks for pairs of options that exclude each other, and asks the chosen target's dialect what it
 * refuses. The checks come last because they read what the earlier steps stored.
 */
#include "app/options.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>

#include "base/dialect.h"
#include "base/messages.h"
#include "gltf/mesh_detail.h"

namespace vorn {
namespace {

char fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// White space as atoi passes over it before the number.
bool is_c_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Blanks, a sign, digits up to the first other character, as atoi reads
// them; the magnitude saturates instead of overflowing.
double read_fudge(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && is_c_space(text[i])) ++i;
    // One sign is passed over and not kept, so "-5" and "+5" both give 5; in "+-5" the second sign
    // is no digit and the result is 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    constexpr std::uint64_t limit = std::numeric_limits<std::int64_t>::max();
    std::uint64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const auto digit = static_cast<std::uint64_t>(text[i] - '0');
        // Comparing with (limit - digit) / 10 before multiplying keeps value * 10 + digit within
        // the limit. At 922337203685477580 a digit 7 still fits and gives exactly the limit, while
        // an 8 saturates. Once at the limit, value stays there for the digits that follow.
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
    return static_cast<double>(value);
}

// Keeps references to the words and the Options, so both must outlive it. word_ and body_ are
// views into the words, which must not change during the reading.
class WordReader {
public:
    WordReader(const std::vector<std::string>& words, Options& options) : words_(words), options_(options) {}

    void read_all() {
        // argument() may move index_ on to a word it takes; the increment here then steps past
        // that word, so it is not read as an option.
        for (index_ = 0; index_ < words_.size(); ++index_) read_word();
    }

private:
    void read_word() {
        word_ = words_[index_];
        body_ = word_;
        // Just one prefix goes: "-v", "/v" and "v" are the same option, while "--v" keeps a "-"
        // that matches no case. An empty word, or a prefix alone, leaves nothing and is refused.
        if (!body_.empty() && (body_[0] == '-' || body_[0] == '/')) body_.remove_prefix(1);
        if (body_.empty()) invalid_option(word_);
        const char k1 = key(1);
        // A case that recognises its word returns; one that breaks ends at invalid_option below.
        // Where a case tests just the leading letters, the rest of the word has no effect;
        // alone(), a size test or a key compared with '\0' makes the match exact.
        switch (key(0)) {
            case '0': case '1': case '2': case '3': case '4':
            case '5': case '6': case '7': case '8': case '9':
                alone();
                // The digit is itself the value, so "6" gives 6, and a later digit word replaces
                // an earlier one.
                options_.decimal_places = body_[0] - '0';
                return set(options_.digits_named);
            case 'B':
                if (k1 == '\0') return set(options_.bound_summary);
                if (k1 == 'S') return set(options_.bound_with_spheres);
                if (k1 == 'V') return set(options_.verbose_bounding);
                break;
            case 'C':
                if (k1 == '\0') return set(options_.connect_ends);
                if (k1 == 'O') return set(options_.cones_only);
                if (k1 == 'V') return set(options_.cone_verbose);
                if (k1 == 'T') return cone_texture("Missing texture name");
                break;
            case 'D': alone(); return set(options_.no_declarations);
            case 'F': options_.fudge_percent = read_fudge(argument(1, "Missing fudge value")); return;
            case 'G':
                if (k1 == '\0') return set(options_.group_by_type);
                // The size test turns away longer words such as "glbx", which go on to
                // invalid_option.
                if (k1 == 'L' && key(2) == 'B' && body_.size() == 3) return select_target(Target::target_glb);
                if (k1 == 'S') return glb_segments();
                if (k1 == 'I' && body_.size() == 2) return set(options_.glb_instancing);
                break;
            case 'I': options_.input_name = argument(1, "Missing input filename"); return;
            case 'J': return thread_count();
            case 'M': alone(); return set(options_.multi_unions);
            case 'N':
                options_.object_name = argument(1, "Missing object name");
                return set(options_.object_named);
            case 'O':
                options_.output_name = argument(1, "Missing output filename");
                return set(options_.output_named);
            case 'P': alone(); return select_target(Target::target_polyray);
            case 'Q':
                if (k1 == 'C') return set(options_.quadric_cones);
                if (k1 == 'S') return set(options_.quadric_spheres);
                if (k1 == 'T') return set(options_.quiet);
                break;
            case 'S':
                if (k1 == 'C') return set(options_.pre_scalars);
                if (k1 == 'O') return set(options_.spheres_only);
                if (k1 == 'T') return sphere_texture("Missing texture name");
                if (k1 == 'V') {
                    // '\0' means the word ends after "sv"; a third character other than 1 or 2, as
                    // in "sv3", is refused.
                    const char k2 = key(2);
                    if (k2 == '\0') return set(options_.sphere_verbose);
                    if (k2 == '1') return set(options_.sphere_variant1);
                    if (k2 == '2') return set(options_.sphere_variant2);
                }
                break;
            case 'T':
                if (k1 == 'C') return cone_texture("Missing cone texture name");
                if (k1 == 'S') return sphere_texture("Missing sphere texture name");
                if (k1 == 'U') {
                    options_.texture_name = argument(2, "Missing texture name");
                    return set(options_.texture_named);
                }
                break;
            case 'V':
                if (k1 == '\0') return select_target(Target::target_vivid);
                if (k1 == 'X') {
                    // A break in this inner switch leaves only the inner switch; the outer break
                    // then leads to invalid_option, so "vx" alone is refused.
                    switch (key(2)) {
                        case 'A': return set(options_.exclude_common_all);
                        case 'X': return set(options_.exclude_common_x);
                        case 'Y': return set(options_.exclude_common_y);
                        case 'Z': return set(options_.exclude_common_z);
                        case 'R': return set(options_.exclude_common_r);
                        default: break;
                    }
                }
                break;
            default: break;
        }
        invalid_option(word_);
    }

    // Key character i after the prefix, folded; '\0' past the end.
    char key(std::size_t i) const { return i < body_.size() ? fold(body_[i]) : '\0'; }

    // For keywords that take nothing after their one character: "d" passes, "dx" ends the run.
    void alone() const {
        if (body_.size() != 1) invalid_option(word_);
    }

    static void set(bool& flag) { flag = true; }

    static std::string_view target_word(Target target) {
        switch (target) {
            case Target::target_vivid: return "v";
            case Target::target_polyray: return "p";
            case Target::target_glb: return "glb";
            case Target::target_povray: break;
        }
        return "";
    }

    // One target per run: a second one names both, v before p as ever.
    void select_target(Target target) {
        // target_povray counts as no choice made yet, and the same target named twice is no
        // conflict.
        if (options_.target != Target::target_povray && options_.target != target) {
            // With glb in the pair, the names appear in the order given: "glb" before "v" reports
            // glb, then v. Without it the pair can only be v and p.
            if (options_.target == Target::target_glb || target == Target::target_glb) {
                option_conflict(target_word(options_.target), target_word(target));
            }
            option_conflict("v", "p");
        }
        options_.target = target;
    }

    // Segments around a glTF sphere or cone: a whole number, nothing else.
    void glb_segments() {
        const std::string_view text = argument(2, "Missing segment count");
        int count = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
        // from_chars skips no blanks and takes no "+"; empty or overflowing text shows in ec, and
        // the end test refuses a remainder, as in "16x". Both bounds are themselves accepted.
        if (ec != std::errc() || end != text.data() + text.size() || count < min_segments ||
            count > max_segments) {
            fatal_error(glb_segments_message);
        }
        options_.glb_segments = count;
        options_.glb_segments_named = true;
    }

    // Threads to convert with: a whole number, nothing else.
    void thread_count() {
        const std::string_view text = argument(1, "Missing thread count");
        int count = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
        // Accepts 1 to 1024: "j8" gives 8, while "j0" and "j8x" end the run.
        if (ec != std::errc() || end != text.data() + text.size() || count < 1 || count > max_threads) {
            fatal_error(thread_count_message);
        }
        options_.threads = count;
    }
    static constexpr int max_threads = 1024;

    // The rest of the word after a keyword of `keyword_length` characters,
    // or else the next word, whatever it holds.
    std::string_view argument(std::size_t keyword_length, std::string_view missing) {
        // With keyword_length 2, "tcRed" gives "Red", and a bare "tc" takes the next word. As that
        // word is not examined, "o" followed by "-" names the output "-".
        if (body_.size() > keyword_length) return body_.substr(keyword_length);
        if (index_ + 1 >= words_.size()) fatal_error(missing);
        return words_[++index_];
    }

    void cone_texture(std::string_view missing) {
        options_.cone_texture_name = argument(2, missing);
        options_.cone_texture_named = true;
    }
    void sphere_texture(std::string_view missing) {
        options_.sphere_texture_name = argument(2, missing);
        options_.sphere_texture_named = true;
    }

    const std::vector<std::string>& words_;
    Options& options_;
    // Index of the word being read, or of the argument just taken from the words after it.
    std::size_t index_ = 0;
    std::string_view word_;
    std::string_view body_;
};

// Works on the finished flags, so the order of the words does not matter. The first pair in table
// order with both flags set is the one reported.
void check_conflicts(const Options& c) {
    struct Pair {
        bool first;
        bool second;
        std::string_view first_name;
        std::string_view second_name;
    };
    const Pair pairs[] = {
        {c.connect_ends, c.multi_unions, "c", "m"},
        {c.connect_ends, c.spheres_only, "c", "so"},
        {c.spheres_only, c.cones_only, "so", "co"},
        {c.spheres_only, c.quadric_cones, "so", "qc"},
        {c.spheres_only, c.cone_verbose, "so", "cv"},
        {c.spheres_only, c.cone_texture_named, "so", "tc"},
        {c.spheres_only, c.group_by_type, "so", "g"},
        {c.cones_only, c.quadric_spheres, "co", "qs"},
        {c.cones_only, c.sphere_verbose, "co", "sv"},
        {c.cones_only, c.sphere_variant1, "co", "sv1"},
        {c.cones_only, c.sphere_variant2, "co", "sv2"},
        {c.cones_only, c.sphere_texture_named, "co", "ts"},
        {c.cones_only, c.group_by_type, "co", "g"},
        {c.cones_only, c.glb_instancing, "co", "gi"},
        {c.texture_named, c.cone_texture_named, "tu", "tc"},
        {c.texture_named, c.sphere_texture_named, "tu", "ts"},
        {c.sphere_verbose, c.sphere_variant1, "sv", "sv1"},
        {c.sphere_verbose, c.sphere_variant2, "sv", "sv2"},
        {c.sphere_variant1, c.sphere_variant2, "sv1", "sv2"},
    };
    for (const Pair& p : pairs) {
        if (p.first && p.second) option_conflict(p.first_name, p.second_name);
    }
}

void check_target(const Options& options) {
    for (const Dialect::Refused& refused : dialect_of(options.target).refused) {
        if (!refused.asked(options)) continue;
        // digits_keyword stands for the ten digit words, so the message names the digit in force
        // instead: 6 decimal places give "6". One character is enough, as read_word stores 0 to 9.
        if (refused.keyword == digits_keyword) {
            const char digit[1] = {static_cast<char>('0' + options.decimal_places)};
            unsupported_option(options.target, std::string_view(digit, 1));
        }
        unsupported_option(options.target, refused.keyword);
    }
}

}  // namespace

Options parse_options(const std::vector<std::string>& words) {
    Options options;
    WordReader(words, options).read_all();
    // Must come before both checks, so that they judge the derived members as well.
    derive_options(options);
    check_conflicts(options);
    check_target(options);
    // Only a glb run without an output word gets this name; a name that was given stands, "-"
    // included.
    if (options.target == Target::target_glb && !options.output_named) options.output_name = "VORN.GLB";
    return options;
}

}  // namespace vorn
