/*
 * Keeps the command-line options as one table and finds the row whose word an argument begins
 * with. match_option gives the row and the spelling that matched; the row's function then stores
 * the value in the options and returns it as text. Two more tables hold the pairs that exclude
 * each other and the order in which a target checks for options it does not take, and refuse_pair
 * words the refusal of a pair. The tables refer to options by their words, so a renamed word has
 * to change in all of them together.
 */
#include "app/option_table.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <vector>

#include "base/float_chars.h"
#include "base/messages.h"
#include "base/run_failure.h"
#include "gltf/mesh_detail.h"

namespace vorn {
namespace {

// White space as atoi passes over it before the number.
bool is_c_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

// Takes the leading whole number as atoi would find it, except that a sign is passed over and has
// no effect: "12.7" gives 12, "-15" gives 15, and text without digits gives 0.
double read_fudge(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && is_c_space(text[i])) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    constexpr std::uint64_t limit = std::numeric_limits<std::int64_t>::max();
    std::uint64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const auto digit = static_cast<std::uint64_t>(text[i] - '0');
        // Tests before multiplying, so the sum cannot overflow. With 922337203685477580 so far, a
        // 7 just reaches the limit and is added; an 8 would pass it and gives the limit, where the
        // value then stays for the digits that follow.
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
    return static_cast<double>(value);
}

namespace {

std::string shortest_text(double value) {
    char number[32];
    const auto end = shortest_chars(number, number + sizeof number, value).ptr;
    return std::string(number, end);
}

// A whole number from `low` to `high`, nothing else, or the message.
int whole_number(std::string_view text, int low, int high, Message message) {
    int count = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
    // from_chars takes neither leading blanks nor a plus sign, so " 5" and "+5" fail in ec, as
    // does a number too big for int. "12x" is read as 12 but fails because the end of the text was
    // not reached.
    if (ec != std::errc() || end != text.data() + text.size() || count < low || count > high) fatal_error(message);
    return count;
}
// The help text of j names this limit too; change both together.
constexpr int max_threads = 1024;

using A = Argument;
using S = Section;
// These say what may follow a flag in the same argument. A flag marked alone matches only when the
// argument ends with it; one marked any still matches with more text behind it. For options that
// take a value, match_option does not look at this.
constexpr After alone = After::nothing;
constexpr After any = After::anything;
// A row's mask lists the targets an option is not for, not those it serves: qs is for POV-Ray and
// PolyRay, so its row has vivid | glb. With none, the option goes with all targets.
constexpr Targets none = 0;
constexpr Targets vivid = target_bit(Target::vivid);
constexpr Targets polyray = target_bit(Target::polyray);
constexpr Targets glb = target_bit(Target::glb);
constexpr Targets scene = scene_text_targets;

// A word that sets a flag.
template <bool TypedOptions::*member>
std::string set_flag(TypedOptions& options, std::string_view) {
    // A flag has no value, so the text returned is empty. The functions of options with a value
    // return it as it was understood, which can differ from what was typed: "024" for gs comes
    // back as "24".
    options.*member = true;
    return {};
}

std::string_view target_word(Target target) {
    switch (target) {
        case Target::vivid: return "v";
        case Target::polyray: return "p";
        case Target::glb: return "glb";
        // No word selects POV-Ray; it is the target when none is given.
        case Target::povray: break;
    }
    return "";
}

// One target per run: a second one names both, v before p as ever.
template <Target target>
std::string select(TypedOptions& options, std::string_view) {
    // The same target given twice passes. Because POV-Ray is what stands before any choice, it
    // counts here as nothing chosen yet.
    if (options.target != Target::povray && options.target != target) {
        // With glb in the pair, the words stand in the order given: p and then glb names "p" and
        // "glb", glb and then v names "glb" and "v". Without it the pair can only be v and p,
        // named in that order whichever came first.
        const bool glb = options.target == Target::glb || target == Target::glb;
        const std::string_view first = glb ? target_word(options.target) : "v";
        const std::string_view second = glb ? target_word(target) : "p";
        refuse_pair(first, second, "each names the kind of file to write; give one of v, p and glb");
    }
    options.target = target;
    return {};
}

// --help takes the rows by section; across sections they stand in the
// order the warnings of an option given twice have always come in.
constexpr OptionRow rows[] = {
    {"i", "", A::file, alone, none, S::files,
     "  i FILE        input dots file; \"-\" is standard input (default: VORN.VRN)\n", Message::missing_input_name, {},
     "file.vrn",
     [](TypedOptions& o, std::string_view v) { return *(o.input_name = std::string(v)); }},
    {"o", "", A::file, alone, none, S::files,
     "  o FILE        output scene file, not the input; \"-\" is standard output\n"
     "                                                       (default: VORN.INC)\n",
     Message::missing_output_name, {}, "file.inc",
     [](TypedOptions& o, std::string_view v) { return *(o.output_name = std::string(v)); }},
    {"n", "", A::name, alone, none, S::files,
     "  n NAME        declare the object under this name     (default: unnamed)\n", Message::missing_object_name, {},
     "Thing",
     [](TypedOptions& o, std::string_view v) { return *(o.object_name = std::string(v)); }},
    {"tu", "", A::texture, alone, none, S::files,
     "  tu TEXTURE    texture of the whole object            (default: none)\n", Message::missing_texture_name, {},
     "Gold",
     [](TypedOptions& o, std::string_view v) { return *(o.texture_name = std::string(v)); }},
    {"ts", "st", A::texture, alone, none, S::files,
     "  ts TEXTURE    texture of the spheres; also st        (default: none)\n", Message::missing_sphere_texture_name,
     Message::missing_texture_name, "Gold",
     [](TypedOptions& o, std::string_view v) { return *(o.sphere_texture_name = std::string(v)); }},
    {"tc", "ct", A::texture, alone, none, S::files,
     "  tc TEXTURE    texture of the cones; also ct          (default: none)\n", Message::missing_cone_texture_name,
     Message::missing_texture_name, "Gold",
     [](TypedOptions& o, std::string_view v) { return *(o.cone_texture_name = std::string(v)); }},

    {"so", "", A::none, any, none, S::structure,
     "  so            spheres only                           (default: both)\n", {}, {}, "", set_flag<&TypedOptions::spheres_only>},
    {"co", "", A::none, any, none, S::structure,
     "  co            cones only                             (default: both)\n", {}, {}, "", set_flag<&TypedOptions::cones_only>},
    {"c", "", A::none, alone, none, S::structure,
     "  c             connect the last dot back to the first (default: open chain)\n", {}, {}, "",
     set_flag<&TypedOptions::connect_ends>},
    {"m", "", A::none, alone, none, S::structure,
     "  m             one nested union per cluster           (default: one object)\n", {}, {}, "",
     set_flag<&TypedOptions::multi_unions>},
    {"g", "", A::none, alone, none, S::structure,
     "  g             spheres and cones in groups of their own\n"
     "                                                       (default: interleaved)\n",
     {}, {}, "", set_flag<&TypedOptions::group_by_type>},

    {"qs", "", A::none, any, vivid | glb, S::primitives,
     "  qs            quadric spheres (POV-Ray, PolyRay)     (default: spheres)\n", {}, {}, "",
     set_flag<&TypedOptions::quadric_spheres>},
    {"qc", "", A::none, any, vivid | polyray | glb, S::primitives,
     "  qc            quadric cones (POV-Ray)                (default: cones)\n", {}, {}, "",
     set_flag<&TypedOptions::quadric_cones>},
    {"sv", "", A::none, alone, glb, S::primitives,
     "  sv            verbose spheres: a unit sphere scaled and moved\n", {}, {}, "", set_flag<&TypedOptions::sphere_verbose>},
    {"sv1", "", A::none, any, glb, S::primitives,
     "  sv1, sv2      two alternative sphere placements      (default: basic)\n", {}, {}, "",
     set_flag<&TypedOptions::sphere_variant1>},
    {"sv2", "", A::none, any, glb, S::primitives, "", {}, {}, "", set_flag<&TypedOptions::sphere_variant2>},
    {"cv", "", A::none, any, glb, S::primitives,
     "  cv            verbose cones: a unit cone scaled, turned and moved\n"
     "                                                       (default: basic)\n",
     {}, {}, "", set_flag<&TypedOptions::cone_verbose>},
    {"sc", "", A::none, any, vivid | glb, S::primitives,
     "  sc            editable pre-texture transforms (POV-Ray, PolyRay)\n"
     "                                                       (default: none)\n",
     {}, {}, "", set_flag<&TypedOptions::pre_scalars>},

    {"b", "", A::none, alone, glb, S::bounding,
     "  b             bounding objects for every cluster and the whole object\n"
     "                                                       (default: none)\n",
     {}, {}, "", set_flag<&TypedOptions::bound_summary>},
    {"bs", "", A::none, any, vivid | polyray | glb, S::bounding,
     "  bs            bound with spheres (POV-Ray)           (default: boxes)\n", {}, {}, "",
     set_flag<&TypedOptions::bound_with_spheres>},
    {"bv", "", A::none, any, vivid | polyray | glb, S::bounding,
     "  bv            verbose bounding objects (POV-Ray)     (default: plain)\n", {}, {}, "",
     set_flag<&TypedOptions::verbose_bounding>},
    {"f", "", A::percent, alone, vivid | glb, S::bounding,
     "  f PERCENT     enlarge the bounding objects by PERCENT, its integer part\n"
     "                (POV-Ray, PolyRay)                     (default: 0)\n",
     Message::missing_fudge_value, {}, "10",
     [](TypedOptions& o, std::string_view v) {
         // The option keeps the text as typed, while the returned text is the number read from it:
         // "12.7" is stored and "12" returned.
         o.fudge = std::string(v);
         return shortest_text(read_fudge(v));
     }},

    {"v", "", A::none, alone, none, S::target,
     "  v             Vivid 2.0 scene text                   (default: POV-Ray 2.0)\n", {}, {}, "",
     select<Target::vivid>},
    {"p", "", A::none, alone, none, S::target,
     "  p             PolyRay scene text                     (default: POV-Ray 2.0)\n", {}, {}, "",
     select<Target::polyray>},
    {"glb", "", A::none, alone, none, S::target,
     "  glb           a binary glTF 2.0 file instead of scene text; the output\n"
     "                then defaults to VORN.GLB              (default: POV-Ray 2.0)\n",
     {}, {}, "", select<Target::glb>},
    {"gs", "", A::count, alone, scene, S::target,
     "  gs COUNT      glb: segments around each cone, and sphere unless gss,\n"
     "                3 to 256                               (default: 24)\n",
     Message::missing_segment_count, {}, "12",
     [](TypedOptions& o, std::string_view v) {
         // The help text gives the range as 3 to 256, so it has to follow min_segments and
         // max_segments, here and for gss.
         o.glb_segments = whole_number(v, min_segments, max_segments, Message::glb_segments);
         return std::to_string(*o.glb_segments);
     }},
    {"gss", "", A::count, alone, scene, S::target,
     "  gss COUNT     glb: segments around each sphere, 3 to 256\n"
     "                                                       (default: as gs)\n",
     Message::missing_segment_count, {}, "8",
     [](TypedOptions& o, std::string_view v) {
         // Kept apart from glb_segments, so that it can stay unset and the spheres follow gs. It
         // takes the same range but has a message of its own.
         o.glb_sphere_segments = whole_number(v, min_segments, max_segments, Message::glb_sphere_segments);
         return std::to_string(*o.glb_sphere_segments);
     }},
    {"gn", "", A::none, alone, scene, S::target,
     "  gn            glb: a node per dot, each the one unit sphere (the default)\n", {}, {}, "",
     set_flag<&TypedOptions::glb_nodes>},
    {"gm", "", A::none, alone, scene, S::target,
     "  gm            glb: the spheres in the meshes of the parts, beside the cones\n", {}, {}, "",
     set_flag<&TypedOptions::glb_meshes>},
    {"gi", "", A::none, alone, scene, S::target,
     "  gi            glb: the spheres through EXT_mesh_gpu_instancing\n", {}, {}, "", set_flag<&TypedOptions::glb_instancing>},
    {"gf", "", A::none, alone, scene, S::target,
     "  gf            glb: every number a 32-bit float, no KHR_mesh_quantization\n"
     "                                                       (default: quantised)\n",
     {}, {}, "", set_flag<&TypedOptions::glb_float>},
    {"gc", "", A::none, alone, scene, S::target,
     "  gc            glb: a camera and two lights           (default: none)\n", {}, {}, "", set_flag<&TypedOptions::glb_camera>},

    {"j", "", A::threads, alone, none, S::speed,
     "  j COUNT       convert with COUNT threads, 1 to 1024; j 1 reads and\n"
     "                writes in one thread, in file order    (default: one per core)\n",
     Message::missing_thread_count, {}, "4",
     [](TypedOptions& o, std::string_view v) {
         // 0 is refused with the rest of the bad values; leaving j out is the way to get one
         // thread per core.
         o.threads = whole_number(v, 1, max_threads, Message::thread_count);
         return std::to_string(*o.threads);
     }},

    {"d", "", A::none, alone, glb, S::declarations,
     "  d             no declarations block: the scene must declare the values\n"
     "                shared by every dot (XX YY ZZ RR) itself  (default: written)\n",
     {}, {}, "", set_flag<&TypedOptions::no_declarations>},
    {"vxa", "", A::none, any, glb, S::declarations,
     "  vxa           never write shared values as XX, YY, ZZ, RR\n", {}, {}, "", set_flag<&TypedOptions::exclude_common_all>},
    {"vxx", "", A::none, any, glb, S::declarations,
     "  vxx, vxy, vxz, vxr\n"
     "                never write the shared x, y, z or radius as its name\n"
     "                                                       (default: replace)\n",
     {}, {}, "", set_flag<&TypedOptions::exclude_common_x>},
    {"vxy", "", A::none, any, glb, S::declarations, "", {}, {}, "", set_flag<&TypedOptions::exclude_common_y>},
    {"vxz", "", A::none, any, glb, S::declarations, "", {}, {}, "", set_flag<&TypedOptions::exclude_common_z>},
    {"vxr", "", A::none, any, glb, S::declarations, "", {}, {}, "", set_flag<&TypedOptions::exclude_common_r>},
    {digit_words, "", A::none, alone, glb, S::declarations,
     "  0 ... 9       digits after the decimal point         (default: 6)\n", {}, {}, "",
     [](TypedOptions& o, std::string_view digit) {
         // Relies on match_option handing over exactly one digit as the spelling, so the
         // subtraction gives 0 to 9.
         o.decimal_places = digit[0] - '0';
         return std::string(digit);
     }},
    {"qt", "", A::none, any, none, S::declarations,
     "  qt            quiet: no banner, progress or summary  (default: shown)\n", {}, {}, "", set_flag<&TypedOptions::quiet>},
};

// In these two phrases "it" means the second option of the pair, since refuse_pair opens with that
// one: "option 'qc': cannot be combined with 'so': so writes no cones for it to shape". A row
// using them must therefore put so or co first.
constexpr std::string_view no_spheres = "co writes no spheres for it to shape";
constexpr std::string_view no_cones = "so writes no cones for it to shape";
constexpr std::string_view one_form = "sv, sv1 and sv2 are three forms of sphere; give one";
constexpr std::string_view one_texture = "tu textures the whole object; give tu alone, or ts and tc";
constexpr std::string_view one_layout = "gn, gi and gm are three ways to write the spheres; give one";

// Pairs are written once, in one order, and with the main word of a row, never the other spelling:
// ts here also stands for st, and tc for ct. The order of the two words matters for the message,
// which names the second as the option refused.
constexpr OptionConflict conflicts[] = {
    {"c", "m", "c joins the last dot to the first in one chain, m keeps every cluster apart"},
    {"c", "so", "c adds a cone, and so writes none"},
    {"so", "co", "each leaves out what the other keeps; give neither for both"},
    {"so", "qc", no_cones},
    {"so", "cv", no_cones},
    {"so", "tc", no_cones},
    {"so", "g", "so writes spheres alone, with no cones to group apart"},
    {"co", "qs", no_spheres},
    {"co", "sv", no_spheres},
    {"co", "sv1", no_spheres},
    {"co", "sv2", no_spheres},
    {"co", "ts", no_spheres},
    {"co", "g", "co writes cones alone, with no spheres to group apart"},
    {"co", "gi", no_spheres},
    {"co", "gn", no_spheres},
    {"co", "gm", no_spheres},
    {"co", "gss", no_spheres},
    {"gn", "gi", one_layout},
    {"gn", "gm", one_layout},
    {"gi", "gm", one_layout},
    {"tu", "tc", one_texture},
    {"tu", "ts", one_texture},
    {"sv", "sv1", one_form},
    {"sv", "sv2", one_form},
    {"sv1", "sv2", one_form},
};

// The order each target has always checked its refusals in, in the order
// of Target.
constexpr std::string_view refusal_orders[] = {
    "gs gi gn gm gss gf gc",
    "qs qc bs bv sc f gs gi gn gm gss gf gc",
    "qc bv bs gs gi gn gm gss gf gc",
    "sv sv1 sv2 cv qs qc sc d vxa vxx vxy vxz vxr 0 b bs bv f",
};

// Changes only A to Z and does not depend on the locale, unlike std::tolower.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether `word` begins `body`, case aside.
bool begins(std::string_view body, std::string_view word) {
    // Most rows have an empty second spelling, which would otherwise begin any argument.
    if (word.empty() || word.size() > body.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        // Only the argument is folded, so the words in the table have to be in lower case.
        if (lower(body[i]) != word[i]) return false;
    }
    return true;
}

}  // namespace

// Lets option_conflict raise the failure and adds the full sentence on the way out. The catch is
// by reference and the throw is bare, so the failure that travels on is the same object with the
// new explanation, and whatever else it carries is kept.
void refuse_pair(std::string_view first, std::string_view second, std::string_view why) {
    try {
        option_conflict(first, second);
    } catch (RunFailure& failure) {
        failure.explanation = "option '" + std::string(second) + "': cannot be combined with '" + std::string(first) +
                              "': " + std::string(why);
        throw;
    }
}

// A row with empty help text is described by an earlier row's text: sv2 by that of sv1, and vxy,
// vxz and vxr by that of vxx. Moving such a row away from its partner would not show in the help,
// but removing the partner would.
std::span<const OptionRow> option_table() { return rows; }

// The longest spelling wins, wherever its row stands: "gss12" begins with g, gs and gss, and gss
// is taken, leaving "12" as the value. Without a match the row is null.
OptionMatch match_option(std::string_view body) {
    OptionMatch best;
    for (const OptionRow& row : rows) {
        if (row.word == digit_words) {
            // The digits share one row, and the one found becomes the spelling. No other word
            // starts with a digit, so this cannot displace a longer match.
            if (!body.empty() && digit_words.find(body[0]) != std::string_view::npos) best = {&row, body.substr(0, 1)};
            continue;
        }
        for (std::string_view spelling : {row.word, row.also}) {
            // The comparison is strict, so between spellings of equal length the earlier row would
            // stay.
            if (begins(body, spelling) && spelling.size() > best.spelling.size()) best = {&row, spelling};
        }
    }
    // A flag that must stand alone but has text behind it is no match at all, and no shorter word
    // is tried instead. "svx" finds sv and is turned down; "12" finds the digit 1 and is turned
    // down for the 2 left over.
    if (best.row != nullptr && best.row->argument == Argument::none && best.row->after == After::nothing &&
        body.size() > best.spelling.size()) {
        return {};
    }
    return best;
}

std::span<const OptionConflict> conflict_table() { return conflicts; }

// The target's number is the index, so a new target needs its own line at the same place. The
// words in a line should be those of the rows whose mask has that target; "0" stands there for the
// row of all ten digits.
std::string_view refusal_order(Target target) { return refusal_orders[static_cast<int>(target)]; }

std::span<const std::string_view> option_spellings() {
    // Built on the first call and not changed afterwards, so the span handed out stays valid until
    // the program ends. The views point into the constant tables, not into copies.
    static const std::vector<std::string_view> spellings = [] {
        std::vector<std::string_view> all;
        for (const OptionRow& row : rows) {
            if (row.word == digit_words) {
                // The row's word holds all the digits together, which nobody types, so each one is
                // listed as a spelling of its own.
                for (std::size_t i = 0; i < digit_words.size(); ++i) all.push_back(digit_words.substr(i, 1));
                continue;
            }
            all.push_back(row.word);
            if (!row.also.empty()) all.push_back(row.also);
        }
        // Sorted before the two long options are added: a hyphen comes before digits and letters,
        // and they would otherwise move to the front.
        std::sort(all.begin(), all.end());
        all.push_back("--help");
        all.push_back("--version");
        return all;
    }();
    return spellings;
}

}  // namespace vorn
