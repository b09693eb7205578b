#include "app/options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>

#include "base/dialect.h"
#include "base/float_chars.h"
#include "base/messages.h"
#include "base/run_failure.h"
#include "base/target_names.h"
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
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    constexpr std::uint64_t limit = std::numeric_limits<std::int64_t>::max();
    std::uint64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const auto digit = static_cast<std::uint64_t>(text[i] - '0');
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
    return static_cast<double>(value);
}

// Whether the fudge text is what it reads as: a whole number, blanks and
// a sign allowed before it.
bool is_whole_number(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && is_c_space(text[i])) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i == text.size()) return false;
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(i), text.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// Every option word, for the closest ones to a word that is none.
constexpr std::string_view option_words[] = {
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "b", "bs", "bv", "c", "co", "ct", "cv", "d", "f", "g",
    "gi", "glb", "gs", "i", "j", "m", "n", "o", "p", "qc", "qs", "qt", "sc", "so", "st", "sv", "sv1", "sv2",
    "tc", "ts", "tu", "v", "vxa", "vxr", "vxx", "vxy", "vxz", "--help", "--version",
};

// Edits (a letter put in, left out, changed, or two swapped) from a to b.
std::size_t edits(std::string_view a, std::string_view b) {
    std::vector<std::size_t> before(b.size() + 1);
    std::vector<std::size_t> last(b.size() + 1);
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) last[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                row[j] = std::min(row[j], before[j - 2] + 1);
            }
        }
        before.swap(last);
        last.swap(row);
    }
    return last[b.size()];
}

// "option 'WORD': ..." for a word that is no option: the option words it
// comes nearest, when there are few of them.
std::string no_such_option(std::string_view word) {
    std::string typed;
    for (char c : word) typed += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    std::string_view body = typed;
    while (!body.empty() && (body.front() == '-' || body.front() == '/')) body.remove_prefix(1);
    std::string text = "option '";
    text += word;
    text += "': ";
    if (body == "h" || body == "help" || body == "?") {
        text += "no such option; vorn --help shows the help";
        return text;
    }
    // The options that begin as the word does, the longest way alike
    // first, then the fewest edits away; without a common start, a word
    // few edits away.
    std::size_t best_start = 0;
    std::size_t best = 3;
    std::vector<std::string_view> nearest;
    for (std::string_view option : option_words) {
        const std::string_view bare = option.substr(option.find_first_not_of('-'));
        std::size_t start = 0;
        while (start < bare.size() && start < body.size() && bare[start] == body[start]) ++start;
        const std::size_t d = edits(body, bare);
        if (start < best_start || (start == best_start && d > best)) continue;
        if (start > best_start || d < best) nearest.clear();
        best_start = start;
        best = d;
        nearest.push_back(option);
    }
    // One letter more or less already makes a long word of a short one.
    const std::size_t near = best_start > 0 || body.size() >= 4 ? 2 : 1;
    if (best == 0) {
        text += "at most one - or / goes before an option word; did you mean '";
        text += nearest.front();
        text += "'?";
    } else if (best <= near && nearest.size() <= 5) {
        text += "no such option; did you mean ";
        for (std::size_t i = 0; i < nearest.size(); ++i) {
            if (i > 0) text += i + 1 == nearest.size() ? " or " : ", ";
            text += '\'';
            text += nearest[i];
            text += '\'';
        }
        text += "? (vorn --help lists every option)";
    } else {
        text += "no such option (vorn --help lists every option)";
    }
    return text;
}

// The options whose value a later word can replace, each with the words
// it was given as, to tell of one given twice.
enum class Valued {
    input, output, name, texture, sphere_texture, cone_texture, fudge, segments, sphere_segments, threads, places
};
constexpr std::size_t valued_count = 11;

struct Given {
    bool given = false;
    std::string first;
    std::string last;
    std::string keyword;  // as the warning names it
    bool changed = false;
};

// What a keyword without its argument is told.
std::string missing_argument(const std::string& keyword) {
    struct Needs {
        std::string_view keyword;
        std::string_view what;
        std::string_view example;
    };
    constexpr Needs needs[] = {
        {"i", "a file name", "ifile.vrn"}, {"o", "a file name", "ofile.inc"}, {"n", "a name", "nThing"},
        {"f", "a number", "f10"},          {"j", "a number", "j4"},          {"gs", "a number", "gs12"},
        {"gss", "a number", "gss8"},
    };
    std::string_view what = "a texture name";
    std::string example = keyword + "Gold";
    for (const Needs& n : needs) {
        if (n.keyword == keyword) {
            what = n.what;
            example = n.example;
        }
    }
    return "option '" + keyword + "': needs " + std::string(what) + ", in the same word (" + example +
           ") or as the next word";
}

// Two options that cannot be combined, and why.
[[noreturn]] void conflict(std::string_view first, std::string_view second, std::string_view why) {
    try {
        option_conflict(first, second);
    } catch (RunFailure& failure) {
        failure.explanation = "option '" + std::string(second) + "': cannot be combined with '" + std::string(first) +
                              "': " + std::string(why);
        throw;
    }
}

// The words from the first that a reader would take as -h, --help or
// --version, stepping over every argument word.
CommandLine::Ask find_ask(const std::vector<std::string>& words) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "-h" || word == "--help") return CommandLine::Ask::help;
        if (word == "--version") return CommandLine::Ask::version;
        std::string_view body = word;
        if (!body.empty() && (body[0] == '-' || body[0] == '/')) body.remove_prefix(1);
        std::string key;
        for (char c : body.substr(0, 3)) key += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        // A keyword with an argument and nothing after it takes the next word.
        constexpr std::string_view one_letter[] = {"I", "O", "N", "F", "J"};
        constexpr std::string_view two_letters[] = {"TU", "TS", "TC", "ST", "CT", "GS"};
        const bool takes_next = std::find(std::begin(one_letter), std::end(one_letter), key) != std::end(one_letter) ||
                                std::find(std::begin(two_letters), std::end(two_letters), key) != std::end(two_letters);
        if (takes_next) ++i;
    }
    return CommandLine::Ask::run;
}

class WordReader {
public:
    WordReader(const std::vector<std::string>& words, Options& options) : words_(words), options_(options) {}

    void read_all() {
        for (index_ = 0; index_ < words_.size(); ++index_) read_word();
    }

    const std::array<Given, valued_count>& given() const { return given_; }
    bool fudge_given() const { return fudge_given_; }
    std::string_view fudge_text() const { return fudge_text_; }

private:
    void read_word() {
        word_ = words_[index_];
        body_ = word_;
        if (!body_.empty() && (body_[0] == '-' || body_[0] == '/')) body_.remove_prefix(1);
        if (body_.empty()) reject_word();
        const char k1 = key(1);
        switch (key(0)) {
            case '0': case '1': case '2': case '3': case '4':
            case '5': case '6': case '7': case '8': case '9':
                alone();
                options_.decimal_places = body_[0] - '0';
                note_value(Valued::places, body_.substr(0, 1), body_.substr(0, 1));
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
                if (k1 == 'T') return cone_texture(Message::missing_texture_name);
                break;
            case 'D': alone(); return set(options_.no_declarations);
            case 'F': {
                fudge_text_ = argument(1, Message::missing_fudge_value);
                options_.fudge_percent = read_fudge(fudge_text_);
                fudge_given_ = true;
                char number[32];
                const auto end = shortest_chars(number, number + sizeof number, options_.fudge_percent).ptr;
                return note_value(Valued::fudge, "f", std::string_view(number, static_cast<std::size_t>(end - number)));
            }
            case 'G':
                if (k1 == '\0') return set(options_.group_by_type);
                if (k1 == 'L' && key(2) == 'B' && body_.size() == 3) return select_target(Target::glb);
                if (k1 == 'S' && key(2) == 'S') return glb_sphere_segments();
                if (k1 == 'S') return glb_segments();
                if (body_.size() == 2) {
                    if (k1 == 'I') return set(options_.glb_instancing);
                    if (k1 == 'N') return set(options_.glb_nodes);
                    if (k1 == 'M') return set(options_.glb_meshes);
                    if (k1 == 'F') return set(options_.glb_float);
                    if (k1 == 'C') return set(options_.glb_camera);
                }
                break;
            case 'I':
                options_.input_name = argument(1, Message::missing_input_name);
                return note_value(Valued::input, "i", options_.input_name);
            case 'J': return thread_count();
            case 'M': alone(); return set(options_.multi_unions);
            case 'N':
                options_.object_name = argument(1, Message::missing_object_name);
                note_value(Valued::name, "n", options_.object_name);
                return set(options_.object_named);
            case 'O':
                options_.output_name = argument(1, Message::missing_output_name);
                note_value(Valued::output, "o", options_.output_name);
                return set(options_.output_named);
            case 'P': alone(); return select_target(Target::polyray);
            case 'Q':
                if (k1 == 'C') return set(options_.quadric_cones);
                if (k1 == 'S') return set(options_.quadric_spheres);
                if (k1 == 'T') return set(options_.quiet);
                break;
            case 'S':
                if (k1 == 'C') return set(options_.pre_scalars);
                if (k1 == 'O') return set(options_.spheres_only);
                if (k1 == 'T') return sphere_texture(Message::missing_texture_name);
                if (k1 == 'V') {
                    const char k2 = key(2);
                    if (k2 == '\0') return set(options_.sphere_verbose);
                    if (k2 == '1') return set(options_.sphere_variant1);
                    if (k2 == '2') return set(options_.sphere_variant2);
                }
                break;
            case 'T':
                if (k1 == 'C') return cone_texture(Message::missing_cone_texture_name);
                if (k1 == 'S') return sphere_texture(Message::missing_sphere_texture_name);
                if (k1 == 'U') {
                    options_.texture_name = argument(2, Message::missing_texture_name);
                    note_value(Valued::texture, "tu", options_.texture_name);
                    return set(options_.texture_named);
                }
                break;
            case 'V':
                if (k1 == '\0') return select_target(Target::vivid);
                if (k1 == 'X') {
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
        reject_word();
    }

    // The explanation names the word and the options it comes close to.
    [[noreturn]] void reject_word() const {
        try {
            invalid_option(word_);
        } catch (RunFailure& failure) {
            if (failure.explanation.empty()) failure.explanation = no_such_option(word_);
            throw;
        }
    }

    // `shown`: the value as the run uses it, numbers as numbers.
    void note_value(Valued option, std::string_view keyword, std::string_view shown) {
        Given& g = given_[static_cast<std::size_t>(option)];
        if (g.given && g.last != shown) g.changed = true;
        if (!g.given) g.first = shown;
        g.given = true;
        g.last = shown;
        g.keyword = keyword;
    }

    // Key character i after the prefix, folded; '\0' past the end.
    char key(std::size_t i) const { return i < body_.size() ? fold(body_[i]) : '\0'; }

    void alone() const {
        if (body_.size() != 1) reject_word();
    }

    static void set(bool& flag) { flag = true; }

    static std::string_view target_word(Target target) {
        switch (target) {
            case Target::vivid: return "v";
            case Target::polyray: return "p";
            case Target::glb: return "glb";
            case Target::povray: break;
        }
        return "";
    }

    // One target per run: a second one names both, v before p as ever.
    void select_target(Target target) {
        if (options_.target != Target::povray && options_.target != target) {
            const bool glb = options_.target == Target::glb || target == Target::glb;
            const std::string_view first = glb ? target_word(options_.target) : "v";
            const std::string_view second = glb ? target_word(target) : "p";
            conflict(first, second, "each names the kind of file to write; give one of v, p and glb");
        }
        options_.target = target;
    }

    // Segments around a glTF sphere or cone: a whole number, nothing else.
    int segment_count(std::size_t keyword_length, Message message) {
        const std::string_view text = argument(keyword_length, Message::missing_segment_count);
        int count = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
        if (ec != std::errc() || end != text.data() + text.size() || count < min_segments ||
            count > max_segments) {
            fatal_error(message);
        }
        return count;
    }
    void glb_segments() {
        options_.glb_segments = segment_count(2, Message::glb_segments);
        options_.glb_segments_named = true;
        note_value(Valued::segments, "gs", std::to_string(options_.glb_segments));
    }
    void glb_sphere_segments() {
        options_.glb_sphere_segments = segment_count(3, Message::glb_sphere_segments);
        options_.glb_sphere_segments_named = true;
        note_value(Valued::sphere_segments, "gss", std::to_string(options_.glb_sphere_segments));
    }

    // Threads to convert with: a whole number, nothing else.
    void thread_count() {
        const std::string_view text = argument(1, Message::missing_thread_count);
        int count = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
        if (ec != std::errc() || end != text.data() + text.size() || count < 1 || count > max_threads) {
            fatal_error(Message::thread_count);
        }
        options_.threads = count;
        note_value(Valued::threads, "j", std::to_string(count));
    }
    static constexpr int max_threads = 1024;

    // The rest of the word after a keyword of `keyword_length` characters,
    // or else the next word, whatever it holds.
    std::string_view argument(std::size_t keyword_length, Message missing) {
        if (body_.size() > keyword_length) return body_.substr(keyword_length);
        if (index_ + 1 >= words_.size()) {
            try {
                fatal_error(missing);
            } catch (RunFailure& failure) {
                failure.explanation = missing_argument(lower(body_.substr(0, keyword_length)));
                throw;
            }
        }
        return words_[++index_];
    }

    static std::string lower(std::string_view text) {
        std::string out(text);
        for (char& c : out) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        return out;
    }

    void cone_texture(Message missing) {
        options_.cone_texture_name = argument(2, missing);
        options_.cone_texture_named = true;
        note_value(Valued::cone_texture, "tc", options_.cone_texture_name);
    }
    void sphere_texture(Message missing) {
        options_.sphere_texture_name = argument(2, missing);
        options_.sphere_texture_named = true;
        note_value(Valued::sphere_texture, "ts", options_.sphere_texture_name);
    }

    const std::vector<std::string>& words_;
    Options& options_;
    std::size_t index_ = 0;
    std::string_view word_;
    std::string_view body_;
    std::array<Given, valued_count> given_{};
    bool fudge_given_ = false;
    std::string_view fudge_text_;
};

void check_conflicts(const Options& c) {
    struct Pair {
        bool first;
        bool second;
        std::string_view first_name;
        std::string_view second_name;
        std::string_view why;
    };
    constexpr std::string_view no_spheres = "co writes no spheres for it to shape";
    constexpr std::string_view no_cones = "so writes no cones for it to shape";
    constexpr std::string_view one_form = "sv, sv1 and sv2 are three forms of sphere; give one";
    constexpr std::string_view one_texture = "tu textures the whole object; give tu alone, or ts and tc";
    constexpr std::string_view one_layout = "gn, gi and gm are three ways to write the spheres; give one";
    const Pair pairs[] = {
        {c.connect_ends, c.multi_unions, "c", "m",
         "c joins the last dot to the first in one chain, m keeps every cluster apart"},
        {c.connect_ends, c.spheres_only, "c", "so", "c adds a cone, and so writes none"},
        {c.spheres_only, c.cones_only, "so", "co", "each leaves out what the other keeps; give neither for both"},
        {c.spheres_only, c.quadric_cones, "so", "qc", no_cones},
        {c.spheres_only, c.cone_verbose, "so", "cv", no_cones},
        {c.spheres_only, c.cone_texture_named, "so", "tc", no_cones},
        {c.spheres_only, c.group_by_type, "so", "g", "so writes spheres alone, with no cones to group apart"},
        {c.cones_only, c.quadric_spheres, "co", "qs", no_spheres},
        {c.cones_only, c.sphere_verbose, "co", "sv", no_spheres},
        {c.cones_only, c.sphere_variant1, "co", "sv1", no_spheres},
        {c.cones_only, c.sphere_variant2, "co", "sv2", no_spheres},
        {c.cones_only, c.sphere_texture_named, "co", "ts", no_spheres},
        {c.cones_only, c.group_by_type, "co", "g", "co writes cones alone, with no spheres to group apart"},
        {c.cones_only, c.glb_instancing, "co", "gi", no_spheres},
        {c.cones_only, c.glb_nodes, "co", "gn", no_spheres},
        {c.cones_only, c.glb_meshes, "co", "gm", no_spheres},
        {c.cones_only, c.glb_sphere_segments_named, "co", "gss", no_spheres},
        {c.glb_nodes, c.glb_instancing, "gn", "gi", one_layout},
        {c.glb_nodes, c.glb_meshes, "gn", "gm", one_layout},
        {c.glb_instancing, c.glb_meshes, "gi", "gm", one_layout},
        {c.texture_named, c.cone_texture_named, "tu", "tc", one_texture},
        {c.texture_named, c.sphere_texture_named, "tu", "ts", one_texture},
        {c.sphere_verbose, c.sphere_variant1, "sv", "sv1", one_form},
        {c.sphere_verbose, c.sphere_variant2, "sv", "sv2", one_form},
        {c.sphere_variant1, c.sphere_variant2, "sv1", "sv2", one_form},
    };
    for (const Pair& p : pairs) {
        if (p.first && p.second) conflict(p.first_name, p.second_name, p.why);
    }
}

[[noreturn]] void refuse(Target target, std::string_view keyword) {
    try {
        unsupported_option(target, keyword);
    } catch (RunFailure& failure) {
        failure.explanation = "option '" + std::string(keyword) + "': ";
        failure.explanation += target == Target::glb
                                   ? "it shapes only scene text, and glb writes a glTF file; leave it out"
                                   : "not available for " + std::string(dialect_of(target).header_label) +
                                         " scene text; leave it out, or write for another ray tracer";
        throw;
    }
}

void check_target(const Options& options) {
    for (const Dialect::Refused& refused : dialect_of(options.target).refused) {
        if (!refused.asked(options)) continue;
        if (refused.keyword == digits_keyword) {
            const char digit[1] = {static_cast<char>('0' + options.decimal_places)};
            refuse(options.target, std::string_view(digit, 1));
        }
        refuse(options.target, refused.keyword);
    }
}

// What the words ask for that the run does in a way their writer may not
// have meant: said before the conversion, never refused.
std::vector<std::string> option_warnings(const Options& o, const WordReader& reader) {
    std::vector<std::string> warnings;
    const auto warn = [&](std::string_view keyword, const std::string& text) {
        warnings.push_back("option '" + std::string(keyword) + "': warning: " + text);
    };
    for (const Given& g : reader.given()) {
        if (g.changed) warn(g.keyword, "given twice, as '" + g.first + "' and '" + g.last + "'; the run uses '" + g.last + "'");
    }
    if (o.object_named) {
        if (std::string why = name_problem(o.target, o.object_name); !why.empty()) warn("n", why);
    }
    const struct {
        bool named;
        std::string_view keyword;
        const std::string& name;
    } textures[] = {
        {o.texture_named, "tu", o.texture_name},
        {o.sphere_texture_named, "ts", o.sphere_texture_name},
        {o.cone_texture_named, "tc", o.cone_texture_name},
    };
    for (const auto& t : textures) {
        if (!t.named) continue;
        if (std::string why = name_problem(o.target, t.name); !why.empty()) warn(t.keyword, why);
    }
    if (o.output_named && o.output_name != "-") {
        const std::string_view name = o.output_name;
        const std::size_t dot = name.rfind('.');
        std::string extension;
        if (dot != std::string_view::npos && name.find('/', dot) == std::string_view::npos) {
            for (char c : name.substr(dot + 1)) extension += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
        const bool glb = o.target == Target::glb;
        if (!glb && (extension == "glb" || extension == "gltf")) {
            warn("o", "'" + o.output_name + "' names a glTF file, but the run writes " +
                          std::string(dialect_of(o.target).header_label) + " scene text; add glb to write glTF");
        }
        if (glb && (extension == "inc" || extension == "pov")) {
            warn("o", "'" + o.output_name + "' names scene text, but glb writes a binary glTF file; name it ." +
                          "glb, or leave out glb for scene text");
        }
    }
    if (reader.fudge_given()) {
        char number[32];
        const auto end = shortest_chars(number, number + sizeof number, o.fudge_percent).ptr;
        const std::string used(number, end);
        const std::string text(reader.fudge_text());
        if (!is_whole_number(text)) {
            warn("f", "'" + text + "' is not a whole number; the run uses " + used);
        } else if (text.find('-') != std::string::npos) {
            warn("f", "'" + text + "' is negative; the run uses " + used);
        }
        if (!o.bounded) warn("f", "f enlarges the bounding objects, and only b, bs or bv writes them; here it changes nothing");
    }
    return warnings;
}

}  // namespace

CommandLine read_command_line(const std::vector<std::string>& words) {
    CommandLine line;
    line.ask = find_ask(words);
    if (line.ask != CommandLine::Ask::run) return line;
    Options& options = line.options;
    WordReader reader(words, options);
    reader.read_all();
    derive_options(options);
    check_conflicts(options);
    check_target(options);
    if (options.target == Target::glb && !options.output_named) options.output_name = "VORN.GLB";
    line.warnings = option_warnings(options, reader);
    return line;
}

Options parse_options(const std::vector<std::string>& words) { return read_command_line(words).options; }

}  // namespace vorn
