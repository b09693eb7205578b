/*
 * Turns the words of a command line into the settings of a run, or ends it with an explained
 * refusal. A first pass looks for a request for help or version and, finding one, leaves the other
 * words unread. Otherwise a reader matches each word to a row of the option table, lets that row
 * record its value in the typed options, and notes per row what was given. Those notes serve the
 * checks that follow: conflicting pairs first, then options the target refuses, then warnings.
 * Refusals travel as RunFailure exceptions, caught here only to add an explanation before they go
 * on.
 */
#include "app/options.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "app/option_table.h"
#include "base/dialect.h"
#include "base/messages.h"
#include "base/run_failure.h"
#include "base/target_names.h"
#include "gltf/mesh_detail.h"

namespace vorn {
namespace {

// Whether the fudge text is what it reads as: a whole number, blanks and
// a sign allowed before it.
bool is_whole_number(std::string_view text) {
    // Spelled out so that the answer does not depend on the C locale, as isspace would.
    const auto is_c_space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    };
    std::size_t i = 0;
    while (i < text.size() && is_c_space(text[i])) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // Blanks or a sign alone are no number; without this test all_of would accept the empty rest.
    // " +20" passes, "20%" and "20 " do not.
    if (i == text.size()) return false;
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(i), text.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// Changes only A to Z; other bytes, those of UTF-8 letters included, stay as they are.
std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return out;
}

// Edits (a letter put in, left out, changed, or two swapped) from a to b.
std::size_t edits(std::string_view a, std::string_view b) {
    // Three rows of the distance table are enough: the current one, the one above, and the one
    // above that, which only a swap of two letters looks back to.
    std::vector<std::size_t> before(b.size() + 1);
    std::vector<std::size_t> last(b.size() + 1);
    std::vector<std::size_t> row(b.size() + 1);
    // Turning an empty start of a into j letters of b takes j insertions.
    for (std::size_t j = 0; j <= b.size(); ++j) last[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + change});
            // Two letters swapped count as one edit: for "st" and "ts" the last cell becomes
            // before[0] + 1 = 1, where two changes would cost 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                row[j] = std::min(row[j], before[j - 2] + 1);
            }
        }
        // Moves each row up by one. What lands in row is stale, but the next pass writes all its
        // cells before reading them.
        before.swap(last);
        last.swap(row);
    }
    // The swap has already moved the finished row into last; with an empty a this is still the
    // first row, so the answer is the length of b.
    return last[b.size()];
}

// "option 'WORD': ..." for a word that is no option: the option words it
// comes nearest, when there are few of them.
std::string no_such_option(std::string_view word) {
    const std::string typed = lower(word);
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
    // One more than the largest distance accepted below, so a best of 2 or less means that nearest
    // holds at least one option.
    std::size_t best = 3;
    std::vector<std::string_view> nearest;
    for (std::string_view option : option_spellings()) {
        // Dashes are dropped for the comparison, since body has lost its own; the message still
        // shows the spelling with them.
        const std::string_view bare = option.substr(option.find_first_not_of('-'));
        std::size_t start = 0;
        while (start < bare.size() && start < body.size() && bare[start] == body[start]) ++start;
        const std::size_t d = edits(body, bare);
        // The common start outranks the distance: an option sharing more first letters replaces
        // the list even when it is more edits away, and best may then rise. Equals on both counts
        // are gathered side by side.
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
            // Three options read "'a', 'b' or 'c'": the last gets "or", those between a comma.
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

// What a keyword without its argument is told.
std::string missing_argument(const OptionRow& row, const std::string& keyword) {
    // Stands for the kinds not named below: percent, count and threads.
    std::string_view what = "a number";
    if (row.argument == Argument::file) what = "a file name";
    if (row.argument == Argument::name) what = "a name";
    if (row.argument == Argument::texture) what = "a texture name";
    return "option '" + keyword + "': needs " + std::string(what) + ", in the same word (" + keyword +
           std::string(row.example) + ") or as the next word";
}

// The body of a word: without the one - or / that may stand before it.
std::string_view body_of(std::string_view word) {
    // Takes off one character at most, so "--x" leaves "-x".
    if (!word.empty() && (word[0] == '-' || word[0] == '/')) word.remove_prefix(1);
    return word;
}

// The words from the first that a reader would take as -h, --help or
// --version, stepping over every argument word.
CommandLine::Ask find_ask(const std::vector<std::string>& words) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "-h" || word == "--help") return CommandLine::Ask::help;
        if (word == "--version") return CommandLine::Ask::version;
        // A keyword with an argument and nothing after it takes the next word.
        const std::string_view body = body_of(word);
        const OptionMatch match = match_option(body);
        // Must step over the same words as WordReader::argument takes. After a bare "i", "--help"
        // is a file name and not a request; in "ifile.vrn" the argument is already there, so the
        // next word is looked at as usual.
        if (match.row != nullptr && match.row->argument != Argument::none && match.spelling.size() == body.size()) ++i;
    }
    return CommandLine::Ask::run;
}

// Each option given, for the checks and warnings after the words are read.
struct Given {
    // Set for every option read, while the strings below are filled only for options that carry a
    // value.
    bool given = false;
    // The values shown, as the run uses them, to tell of one given twice.
    std::string first;
    std::string last;
    std::string keyword;  // as the warning names it
    bool changed = false;
};

// Reads the words in order and keeps one Given per row of the option table, at the same index. It
// holds references to the words and the options, so both must outlive it, and its views point into
// those words.
class WordReader {
public:
    WordReader(const std::vector<std::string>& words, TypedOptions& options)
        : words_(words), options_(options), given_(option_table().size()) {}

    void read_all() {
        for (index_ = 0; index_ < words_.size(); ++index_) read_word();
    }

    bool given(const OptionRow& row) const { return given_[index_of(row)].given; }
    const std::vector<Given>& all_given() const { return given_; }

    // Works by address: the row must be a reference into option_table() itself, as match_option
    // hands out, never a copy.
    static std::size_t index_of(const OptionRow& row) {
        return static_cast<std::size_t>(&row - option_table().data());
    }

private:
    void read_word() {
        word_ = words_[index_];
        body_ = body_of(word_);
        const OptionMatch match = match_option(body_);
        // Does not return, so the row can be dereferenced from here on.
        if (match.row == nullptr) reject_word();
        const OptionRow& row = *match.row;
        const std::string keyword = lower(match.spelling);
        std::string_view value = match.spelling;
        if (row.argument != Argument::none) {
            // Picked before it is known whether the argument is there, so a row that takes one
            // needs a message for each of its spellings; an empty optional must not be
            // dereferenced.
            const Message missing = *(match.spelling == row.word ? row.missing : row.also_missing);
            value = argument(match.spelling.size(), missing, row, keyword);
        }
        const std::string shown = row.apply(options_, value);
        Given& g = given_[index_of(row)];
        // A plain switch given twice says the same thing twice. The digits take no argument but do
        // differ in value, so "3" and "5" are compared like two arguments of one option.
        if (row.argument != Argument::none || row.word == digit_words) {
            // Compares what apply returned, not the text typed, so two ways of writing one value
            // raise no warning where apply shows them alike.
            if (g.given && g.last != shown) g.changed = true;
            if (!g.given) g.first = shown;
            g.last = shown;
            g.keyword = row.word == digit_words ? std::string(value) : std::string(row.word);
        }
        g.given = true;
    }

    // The explanation names the word and the options it comes close to.
    [[noreturn]] void reject_word() const {
        try {
            invalid_option(word_);
        } catch (RunFailure& failure) {
            // An explanation already set is kept. The failure is caught by reference, so the bare
            // throw passes on the same object with the text added.
            if (failure.explanation.empty()) failure.explanation = no_such_option(word_);
            throw;
        }
    }

    // The rest of the word after a keyword of `keyword_length` characters,
    // or else the next word, whatever it holds.
    std::string_view argument(std::size_t keyword_length, Message missing, const OptionRow& row,
                              const std::string& keyword) {
        // "ifile.vrn" with a keyword of length 1 gives "file.vrn".
        if (body_.size() > keyword_length) return body_.substr(keyword_length);
        if (index_ + 1 >= words_.size()) {
            try {
                fatal_error(missing);
            } catch (RunFailure& failure) {
                failure.explanation = missing_argument(row, keyword);
                throw;
            }
        }
        // Moving index_ on here keeps read_all from reading the argument as an option of its own.
        return words_[++index_];
    }

    const std::vector<std::string>& words_;
    TypedOptions& options_;
    std::size_t index_ = 0;
    std::string_view word_;
    std::string_view body_;
    std::vector<Given> given_;
};

// For words known to be in the table only: one that matches no row would dereference null.
const OptionRow& row_for(std::string_view word) { return *match_option(word).row; }

// Compares rows, not spellings, so a pair is found whichever spelling of an option was typed.
void check_conflicts(const WordReader& reader) {
    for (const OptionConflict& c : conflict_table()) {
        if (reader.given(row_for(c.first)) && reader.given(row_for(c.second))) refuse_pair(c.first, c.second, c.why);
    }
}

[[noreturn]] void refuse(Target target, std::string_view keyword) {
    try {
        unsupported_option(target, keyword);
    } catch (RunFailure& failure) {
        failure.explanation = "option '" + std::string(keyword) + "': ";
        // dialect_of is asked only for scene text targets; glb has its own wording.
        failure.explanation += target == Target::glb
                                   ? "it shapes only scene text, and glb writes a glTF file; leave it out"
                                   : "not available for " + std::string(dialect_of(target).header_label) +
                                         " scene text; leave it out, or write for another ray tracer";
        throw;
    }
}

// Runs after all words are read, because the word that sets the target may come after the options
// it refuses.
void check_target(const Options& options, const WordReader& reader) {
    const auto refused = [&](const OptionRow& row) {
        if ((row.refused_by & target_bit(options.target)) == 0 || !reader.given(row)) return false;
        // An f that comes to 0 changes nothing and is let through; any other value is refused like
        // the rest.
        return row.argument != Argument::percent || options.fudge_percent != 0.0;
    };
    const auto refuse_row = [&](const OptionRow& row) {
        if (row.word != digit_words) refuse(options.target, row.word);
        // The row's word is all ten digits, so the message is given the one in use: 3 decimal
        // places give "3". The array has no closing zero, hence the explicit length.
        const char digit[1] = {static_cast<char>('0' + options.decimal_places)};
        refuse(options.target, std::string_view(digit, 1));
    };
    std::string_view order = refusal_order(options.target);
    // Takes the words off the front one at a time. They must be parted by single blanks, since a
    // second blank would hand row_for an empty word; at the last word find gives npos and the loop
    // ends.
    while (!order.empty()) {
        const std::size_t blank = order.find(' ');
        const OptionRow& row = row_for(order.substr(0, blank));
        if (refused(row)) refuse_row(row);
        order = blank == std::string_view::npos ? std::string_view() : order.substr(blank + 1);
    }
    // Options the preferred order does not name are refused in table order.
    for (const OptionRow& row : option_table()) {
        if (refused(row)) refuse_row(row);
    }
}

// What the words ask for that the run does in a way their writer may not
// have meant: said before the conversion, never refused.
std::vector<std::string> option_warnings(const TypedOptions& o, const Options& run, const WordReader& reader) {
    std::vector<std::string> warnings;
    const auto warn = [&](std::string_view keyword, const std::string& text) {
        warnings.push_back("option '" + std::string(keyword) + "': warning: " + text);
    };
    for (const Given& g : reader.all_given()) {
        if (g.changed) warn(g.keyword, "given twice, as '" + g.first + "' and '" + g.last + "'; the run uses '" + g.last + "'");
    }
    const struct {
        std::string_view keyword;
        const std::optional<std::string>& name;
    } names[] = {
        {"n", o.object_name},
        {"tu", o.texture_name},
        {"ts", o.sphere_texture_name},
        {"tc", o.cone_texture_name},
    };
    for (const auto& n : names) {
        if (!n.name) continue;
        if (std::string why = name_problem(o.target, *n.name); !why.empty()) warn(n.keyword, why);
    }
    // Only a name that was typed is judged, and "-" has no extension to look at.
    if (o.output_name && *o.output_name != "-") {
        const std::string& name = *o.output_name;
        const std::size_t dot = name.rfind('.');
        std::string extension;
        // A dot counts only in the last part of the path: "a.b/out" has no extension,
        // "a.b/OUT.GLB" has "glb".
        if (dot != std::string_view::npos && name.find('/', dot) == std::string_view::npos) {
            for (char c : name.substr(dot + 1)) extension += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
        const bool glb = o.target == Target::glb;
        if (!glb && (extension == "glb" || extension == "gltf")) {
            warn("o", "'" + name + "' names a glTF file, but the run writes " +
                          std::string(dialect_of(o.target).header_label) + " scene text; add glb to write glTF");
        }
        if (glb && (extension == "inc" || extension == "pov")) {
            warn("o", "'" + name + "' names scene text, but glb writes a binary glTF file; name it ." +
                          "glb, or leave out glb for scene text");
        }
    }
    if (o.fudge) {
        // The number f was read as, recorded by the reader, shown beside the text as typed.
        const std::string& used = reader.all_given()[WordReader::index_of(row_for("f"))].last;
        const std::string& text = *o.fudge;
        if (!is_whole_number(text)) {
            warn("f", "'" + text + "' is not a whole number; the run uses " + used);
        } else if (text.find('-') != std::string::npos) {
            warn("f", "'" + text + "' is negative; the run uses " + used);
        }
        // Apart from the tests above, so one f can earn two warnings.
        if (!run.bounded) warn("f", "f enlarges the bounding objects, and only b, bs or bv writes them; here it changes nothing");
    }
    return warnings;
}

}  // namespace

// Fills in what was not typed. Values passed to value_or from o itself are the defaults Options
// starts with, so they must be read before they are overwritten.
Options derive_options(const TypedOptions& t) {
    Options o;
    o.input_name = t.input_name.value_or(o.input_name);
    o.output_name = t.output_name.value_or(t.target == Target::glb ? "VORN.GLB" : o.output_name);
    o.object_name = t.object_name;
    o.texture_name = t.texture_name;
    o.sphere_texture_name = t.sphere_texture_name;
    o.cone_texture_name = t.cone_texture_name;
    o.target = t.target;

    // The first that holds wins. The separate switches are copied below as well, so multi with
    // group_by_type gives the multi layout and still leaves group_by_type set.
    o.layout = t.multi_unions    ? LayoutForm::multi
               : t.spheres_only  ? LayoutForm::spheres_only
               : t.cones_only    ? LayoutForm::cones_only
               : t.group_by_type ? LayoutForm::grouped
                                 : LayoutForm::single;
    o.sphere_form = t.sphere_verbose    ? SphereForm::verbose
                    : t.sphere_variant1 ? SphereForm::polar
                    : t.sphere_variant2 ? SphereForm::cylindrical
                                        : SphereForm::basic;
    o.spheres_only = t.spheres_only;
    o.cones_only = t.cones_only;
    o.group_by_type = t.group_by_type;
    o.connect_ends = t.connect_ends;

    o.quadric_spheres = t.quadric_spheres;
    o.quadric_cones = t.quadric_cones;
    o.cone_verbose = t.cone_verbose;
    o.pre_scalars = t.pre_scalars;

    // Each of the three asks for bounding, so any one of them turns it on.
    o.bounded = t.bound_summary || t.bound_with_spheres || t.verbose_bounding;
    o.bound_with_spheres = t.bound_with_spheres;
    o.verbose_bounding = t.verbose_bounding;
    o.fudge_percent = t.fudge ? read_fudge(*t.fudge) : 0.0;

    o.no_declarations = t.no_declarations;
    o.decimal_places = t.decimal_places.value_or(o.decimal_places);
    o.exclude_common_all = t.exclude_common_all;
    // Excluding all switches on each of the four, so later code can test one flag alone.
    o.exclude_common_x = t.exclude_common_all || t.exclude_common_x;
    o.exclude_common_y = t.exclude_common_all || t.exclude_common_y;
    o.exclude_common_z = t.exclude_common_all || t.exclude_common_z;
    o.exclude_common_r = t.exclude_common_all || t.exclude_common_r;

    o.glb_segments = t.glb_segments.value_or(default_segments);
    // Falls back on the count just set above, so the order matters: 24 segments and no sphere
    // count give 24 for both.
    o.glb_sphere_segments = t.glb_sphere_segments.value_or(o.glb_segments);
    o.glb_instancing = t.glb_instancing;
    o.glb_nodes = t.glb_nodes;
    o.glb_meshes = t.glb_meshes;
    o.glb_float = t.glb_float;
    o.glb_camera = t.glb_camera;

    o.quiet = t.quiet;
    o.threads = t.threads.value_or(0);
    return o;
}

CommandLine read_command_line(const std::vector<std::string>& words) {
    CommandLine line;
    line.ask = find_ask(words);
    // The remaining words are not checked, so a request for help works beside a misspelled option;
    // options and typed stay at their defaults.
    if (line.ask != CommandLine::Ask::run) return line;
    WordReader reader(words, line.typed);
    reader.read_all();
    // The order decides which refusal is told when several apply: a bad word, then a conflict,
    // then the target. check_target needs the derived options for the fudge value, and warnings
    // are made only for a run that was not refused.
    check_conflicts(reader);
    line.options = derive_options(line.typed);
    check_target(line.options, reader);
    line.warnings = option_warnings(line.typed, line.options, reader);
    return line;
}

// Drops the warnings and the request for help or version; with such a request it returns default
// options.
Options parse_options(const std::vector<std::string>& words) { return read_command_line(words).options; }

}  // namespace vorn
