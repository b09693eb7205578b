/*
 * Reads the command words into the run context: defaults first, then the words from left to right,
 * then the pairs that exclude each other and the options the chosen target lacks. A bad word, a
 * missing argument or a second target throws as soon as it is met, so it is reported ahead of
 * conflicts that are tested after the last word. All these errors leave by exception, and the
 * context is then only partly filled.
 */
#include "run/options.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>

#include "gltf/mesh_detail.h"
#include "run/messages.h"

namespace vorn {
namespace {

// Folds ASCII letters only, whatever the locale, so "qs" and "QS" are the same option. Arguments
// are not folded.
char fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Blanks, a sign, digits up to the first other character, as atoi reads
// them; the magnitude saturates instead of overflowing.
double read_fudge(std::string_view text) {
    // The sign is stepped over and only the magnitude kept: " -12x" gives 12.0. Text without
    // digits gives 0.0, which the target check cannot tell from an option never given.
    std::size_t i = 0;
    while (i < text.size() && is_blank(text[i])) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    constexpr std::uint64_t limit = std::numeric_limits<std::int64_t>::max();
    std::uint64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const auto digit = static_cast<std::uint64_t>(text[i] - '0');
        // Tests before multiplying, so the product cannot wrap. With 922337203685477580 read so
        // far, a 7 still fits and gives the limit exactly, while an 8 saturates. Once at the
        // limit, further digits leave it there.
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
    return static_cast<double>(value);
}

// Puts the context back to its defaults, so that one used before brings nothing from its last run
// into this one.
void reset_options(RunContext& ctx) {
    ctx.input_name = "VORN.VRN";
    ctx.output_name = "VORN.INC";
    ctx.object_name = "Your_Thing";
    ctx.texture_name = "None";
    ctx.cone_texture_name = "None";
    ctx.sphere_texture_name = "None";
    ctx.fudge_percent = 0.0;
    ctx.decimal_places = 6;
    ctx.target = Target::target_povray;
    ctx.glb_segments = 24;
    // A new flag belongs in this list too; left out, it would keep the value the context came
    // with.
    for (bool* flag : {&ctx.bound_summary, &ctx.group_by_type, &ctx.bound_with_spheres, &ctx.verbose_bounding,
                       &ctx.connect_ends, &ctx.quadric_spheres, &ctx.quadric_cones, &ctx.sphere_verbose,
                       &ctx.sphere_variant1, &ctx.sphere_variant2, &ctx.cone_verbose, &ctx.multi_unions,
                       &ctx.object_named, &ctx.no_declarations, &ctx.quiet, &ctx.pre_scalars,
                       &ctx.spheres_only, &ctx.cones_only, &ctx.sphere_texture_named, &ctx.cone_texture_named,
                       &ctx.texture_named, &ctx.exclude_common_all, &ctx.exclude_common_x,
                       &ctx.exclude_common_y, &ctx.exclude_common_z, &ctx.exclude_common_r, &ctx.last_in_macro,
                       &ctx.texture_this_link, &ctx.output_named, &ctx.digits_named, &ctx.glb_segments_named,
                       &ctx.glb_instancing}) {
        *flag = false;
    }
    ctx.dots_written = 0;
    ctx.links_written = 0;
}

// Reads the words one by one, each either an option by itself or a keyword that may take the next
// word as its argument. The two views point into the caller's words, which must stay unchanged
// while it reads.
class WordReader {
public:
    WordReader(const std::vector<std::string>& words, RunContext& ctx) : words_(words), ctx_(ctx) {}

    void read_all() {
        // The index is a member because argument moves it on past a word it takes, so that word is
        // not read again as an option.
        for (index_ = 0; index_ < words_.size(); ++index_) read_word();
    }

private:
    void read_word() {
        word_ = words_[index_];
        body_ = word_;
        // The prefix is optional and only one character of it is removed: "m", "-m" and "/m" are
        // alike, but "--m" still begins with a dash and is refused. A lone "-" is no option,
        // though it can be the argument of "i" or "o".
        if (!body_.empty() && (body_[0] == '-' || body_[0] == '/')) body_.remove_prefix(1);
        if (body_.empty()) invalid_option(word_);
        const char k1 = key(1);
        // A case that knows the word returns; one that doesn't breaks out to the error at the end.
        // Mostly just the leading characters are compared, so "bsx" is taken as "bs", while a
        // letter tested against '\0' must end the word there.
        switch (key(0)) {
            case '0': case '1': case '2': case '3': case '4':
            case '5': case '6': case '7': case '8': case '9':
                // Checked before the digit is stored: "12" is an invalid option, not one decimal
                // place with something after it.
                alone();
                ctx_.decimal_places = body_[0] - '0';
                return set(ctx_.digits_named);
            case 'B':
                if (k1 == '\0') return set(ctx_.bound_summary);
                if (k1 == 'S') return set(ctx_.bound_with_spheres);
                if (k1 == 'V') return set(ctx_.verbose_bounding);
                break;
            case 'C':
                if (k1 == '\0') return set(ctx_.connect_ends);
                if (k1 == 'O') return set(ctx_.cones_only);
                if (k1 == 'V') return set(ctx_.cone_verbose);
                if (k1 == 'T') return cone_texture("Missing texture name");
                break;
            case 'D': alone(); return set(ctx_.no_declarations);
            // The argument starts right after the letter, so "f5" and "f 5" mean the same.
            case 'F': ctx_.fudge_percent = read_fudge(argument(1, "Missing fudge value")); return;
            case 'G':
                if (k1 == '\0') return set(ctx_.group_by_type);
                // The length is tested as well, so "glbx" is refused and not read as "glb".
                if (k1 == 'L' && key(2) == 'B' && body_.size() == 3) return select_target(Target::target_glb);
                if (k1 == 'S') return glb_segments();
                if (k1 == 'I' && body_.size() == 2) return set(ctx_.glb_instancing);
                break;
            // Whatever follows the letter is the name: "input" reads as the file "nput", and "i
            // -m" takes "-m" as the name.
            case 'I': ctx_.input_name = argument(1, "Missing input filename"); return;
            case 'M': alone(); return set(ctx_.multi_unions);
            case 'N':
                ctx_.object_name = argument(1, "Missing object name");
                return set(ctx_.object_named);
            case 'O':
                ctx_.output_name = argument(1, "Missing output filename");
                return set(ctx_.output_named);
            case 'P': alone(); return select_target(Target::target_polyray);
            case 'Q':
                if (k1 == 'C') return set(ctx_.quadric_cones);
                if (k1 == 'S') return set(ctx_.quadric_spheres);
                if (k1 == 'T') return set(ctx_.quiet);
                break;
            case 'S':
                if (k1 == 'C') return set(ctx_.pre_scalars);
                if (k1 == 'O') return set(ctx_.spheres_only);
                if (k1 == 'T') return sphere_texture("Missing texture name");
                if (k1 == 'V') {
                    // Here the third character decides: "sv" alone, "sv1" and "sv2" set separate
                    // flags, and the conflict check later refuses two of them together.
                    const char k2 = key(2);
                    if (k2 == '\0') return set(ctx_.sphere_verbose);
                    if (k2 == '1') return set(ctx_.sphere_variant1);
                    if (k2 == '2') return set(ctx_.sphere_variant2);
                }
                break;
            case 'T':
                if (k1 == 'C') return cone_texture("Missing cone texture name");
                if (k1 == 'S') return sphere_texture("Missing sphere texture name");
                if (k1 == 'U') {
                    ctx_.texture_name = argument(2, "Missing texture name");
                    return set(ctx_.texture_named);
                }
                break;
            case 'V':
                if (k1 == '\0') return select_target(Target::target_vivid);
                if (k1 == 'X') {
                    switch (key(2)) {
                        case 'A': return set(ctx_.exclude_common_all);
                        case 'X': return set(ctx_.exclude_common_x);
                        case 'Y': return set(ctx_.exclude_common_y);
                        case 'Z': return set(ctx_.exclude_common_z);
                        case 'R': return set(ctx_.exclude_common_r);
                        default: break;
                    }
                }
                break;
            default: break;
        }
        // Reached only by the breaks above, when no case accepted the word.
        invalid_option(word_);
    }

    // Key character i after the prefix, folded; '\0' past the end.
    char key(std::size_t i) const { return i < body_.size() ? fold(body_[i]) : '\0'; }

    void alone() const {
        // For one-letter options that take nothing after them: "mx" is refused.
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
        // No word selects the POV-Ray target, so finding it here means that none was chosen yet.
        // Repeating the same target is allowed.
        if (ctx_.target != Target::target_povray && ctx_.target != target) {
            // With glb the two are named in the order they were given: "p glb" reports /p and
            // /glb. Only the pair of v and p gets past this, as option_conflict throws.
            if (ctx_.target == Target::target_glb || target == Target::target_glb) {
                option_conflict(target_word(ctx_.target), target_word(target));
            }
            option_conflict("v", "p");
        }
        ctx_.target = target;
    }

    // Segments around a glTF sphere or cone: a whole number, nothing else.
    void glb_segments() {
        const std::string_view text = argument(2, "Missing segment count");
        int count = 0;
        // Stopping short of the end counts as an error, so "24x" is refused, as are "+24", an
        // empty argument and a number too large for an int.
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
        if (ec != std::errc() || end != text.data() + text.size() || count < min_segments ||
            count > max_segments) {
            fatal_error(glb_segments_message);
        }
        ctx_.glb_segments = count;
        ctx_.glb_segments_named = true;
    }

    // The rest of the word after a keyword of `keyword_length` characters,
    // or else the next word, whatever it holds.
    std::string_view argument(std::size_t keyword_length, std::string_view missing) {
        // With a keyword length of 1, "oa.inc" gives "a.inc"; a bare "o" takes the next word and
        // moves the index onto it. When there is no next word this throws, so the caller's
        // assignment never happens.
        if (body_.size() > keyword_length) return body_.substr(keyword_length);
        if (index_ + 1 >= words_.size()) fatal_error(missing);
        return words_[++index_];
    }

    void cone_texture(std::string_view missing) {
        // The name alone could not show that it was given, since "None" is the default and may be
        // typed too; the conflict check needs the flag.
        ctx_.cone_texture_name = argument(2, missing);
        ctx_.cone_texture_named = true;
    }
    void sphere_texture(std::string_view missing) {
        ctx_.sphere_texture_name = argument(2, missing);
        ctx_.sphere_texture_named = true;
    }

    const std::vector<std::string>& words_;
    RunContext& ctx_;
    std::size_t index_ = 0;
    std::string_view word_;
    std::string_view body_;
};

// Runs once the words are all read, so the order in which two clashing options were given makes no
// difference to the message.
void check_conflicts(const RunContext& c) {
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
    // The first pair that matches is the one reported, so the table's order matters: "so co g"
    // names so and co, not so and g.
    for (const Pair& p : pairs) {
        if (p.first && p.second) option_conflict(p.first_name, p.second_name);
    }
}

// Refuses options that the chosen target cannot honour, naming the first one set in the order of
// its list. It needs the final target, because the option may come before the word that selects
// it.
void check_target(const RunContext& c) {
    struct Check {
        bool set;
        std::string_view keyword;
    };
    if (c.target == Target::target_vivid) {
        const Check checks[] = {{c.quadric_spheres, "qs"}, {c.quadric_cones, "qc"}, {c.bound_with_spheres, "bs"},
                                {c.verbose_bounding, "bv"}, {c.pre_scalars, "sc"},  {c.fudge_percent != 0.0, "f"}};
        for (const Check& k : checks) {
            if (k.set) unsupported_option(c.target, k.keyword);
        }
    } else if (c.target == Target::target_polyray) {
        const Check checks[] = {{c.quadric_cones, "qc"}, {c.verbose_bounding, "bv"}, {c.bound_with_spheres, "bs"}};
        for (const Check& k : checks) {
            if (k.set) unsupported_option(c.target, k.keyword);
        }
    } else if (c.target == Target::target_glb) {
        // Everything that shapes scene text rather than geometry.
        const char digit[2] = {static_cast<char>('0' + c.decimal_places), '\0'};
        // The digit is named as it was typed, "4" for four places. Its two-character buffer ends
        // in '\0' so that a view can be made from it, and it has to outlive this array.
        const Check checks[] = {{c.sphere_verbose, "sv"},      {c.sphere_variant1, "sv1"},
                                {c.sphere_variant2, "sv2"},    {c.cone_verbose, "cv"},
                                {c.quadric_spheres, "qs"},     {c.quadric_cones, "qc"},
                                {c.pre_scalars, "sc"},         {c.no_declarations, "d"},
                                {c.exclude_common_all, "vxa"}, {c.exclude_common_x, "vxx"},
                                {c.exclude_common_y, "vxy"},   {c.exclude_common_z, "vxz"},
                                {c.exclude_common_r, "vxr"},   {c.digits_named, digit},
                                {c.bound_summary, "b"},        {c.bound_with_spheres, "bs"},
                                {c.verbose_bounding, "bv"},    {c.fudge_percent != 0.0, "f"}};
        for (const Check& k : checks) {
            if (k.set) unsupported_option(c.target, k.keyword);
        }
    }
    // The reverse case: options that only glb knows. The segment count's own flag is tested
    // because its default, 24, can also be given by hand.
    if (c.target != Target::target_glb) {
        if (c.glb_segments_named) unsupported_option(c.target, "gs");
        if (c.glb_instancing) unsupported_option(c.target, "gi");
    }
}

}  // namespace

void parse_options(const std::vector<std::string>& words, RunContext& ctx) {
    reset_options(ctx);
    WordReader(words, ctx).read_all();
    // Spreads "vxa" over the four single flags before the checks run. With glb, its own entry
    // stands ahead of theirs in the list, so the message still names vxa and not vxx.
    if (ctx.exclude_common_all) {
        ctx.exclude_common_x = true;
        ctx.exclude_common_y = true;
        ctx.exclude_common_z = true;
        ctx.exclude_common_r = true;
    }
    check_conflicts(ctx);
    check_target(ctx);
    // Left until the last word is read, since "o" may come before or after "glb". A name that was
    // given stays, even if it equals the text default.
    if (ctx.target == Target::target_glb && !ctx.output_named) ctx.output_name = "VORN.GLB";
}

}  // namespace vorn
