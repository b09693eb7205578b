// Every option set of the single-object and type-grouped layouts converts a
// file of several clusters into scene text whose braces balance and whose
// PolyRay sums are joined by "+" exactly between their members.
#include <gtest/gtest.h>

#include <algorithm>

#include "layouts/single_grouped_support.h"
#include "layouts/structure_check.h"

namespace vorn::testing::single_grouped {
namespace {

// Tests the checker itself, since the sweeps prove nothing if it accepts broken text. Each broken
// text must give some message; which one is not compared, but the text is shown when none comes.
TEST(StructureCheck, FindsBrokenBracesAndSums) {
    struct Case {
        const char* text;
        Target target;
    };
    // In order: a brace left open, a brace too many, two members without a "+", a "+" after the
    // last member, a "+" followed by a texture name, a "+" after a word that is no member, and a
    // "+" at the top level.
    const Case broken[] = {
        {"union {\n   sphere { < 0, 0, 0 >, 1 }\n", Target::povray},
        {"union {\n}\n}\n", Target::povray},
        {"object {\n   object { sphere < 0, 0, 0 >, 1 }\n   object { sphere < 2, 0, 0 >, 1 }\n}\n",
         Target::polyray},
        {"object {\n   object { sphere < 0, 0, 0 >, 1 } +\n}\n", Target::polyray},
        {"object {\n   object { sphere < 0, 0, 0 >, 1 } +\n   Red\n   object { sphere < 2, 0, 0 >, 1 }\n}\n",
         Target::polyray},
        {"object {\n   Red +\n}\n", Target::polyray},
        {"object { sphere < 0, 0, 0 >, 1 } +\n", Target::polyray},
    };
    for (const Case& c : broken) EXPECT_NE(check_scene_structure(c.text, c.target), "") << c.text;

    // Holds what the checker must let pass: a nested sum, a comment whose "}" and "+" would upset
    // the count if read, a blank line between members, and a bounding box or texture name after
    // the last member with no "+" before it.
    const char* sound =
        "define Thing\n"
        "object {\n"
        "   object {\n"
        "      object { sphere < 0, 0, 0 >, 1  } +\n"
        "      // dummy_subtexture } +\n"
        "      object { cone < 0, 0, 0 >, 1, < 2, 0, 0 >, 1 }\n"
        "      bounding_box < -1, -1, -1 >, < 3, 1, 1 > \n"
        "   } +\n"
        "\n"
        "   object { sphere < 2, 0, 0 >, 1  }\n"
        "   Gold\n"
        "}\n";
    EXPECT_EQ(check_scene_structure(sound, Target::polyray), "");
}

// Four clusters: unequal radii, a comment before a break, an assignment
// used by a dot, a lone dot and blank lines after the last dot.
const std::string several_clusters =
    "; four clusters\n"
    "0 0 0 1\n3 0 0 0.5\n; the first cluster ends with a comment\n\n"
    "3 4 0 0.8\nA = 2\n6, 4, A, 1\n7 5 2 0.6\n\n\n"
    "10 0 0 1\n\n"
    "12 1 1 1.2\n14 0 3 0.9\n\n";

// Compares whole words, so "sc" does not count as "c".
bool has(const std::vector<std::string>& words, const char* word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// The pairs the option checks refuse for these layouts.
bool refused(const std::string& layout, const std::vector<std::string>& words) {
    // Here "c" is refused as well, so a set such as {"b", "c"} is skipped under "so" but still
    // runs under "co".
    if (layout == "so") return has(words, "c") || has(words, "cv") || has(words, "tc") || has(words, "qc");
    if (layout == "co") {
        return has(words, "qs") || has(words, "sv") || has(words, "sv1") || has(words, "sv2") || has(words, "ts");
    }
    return false;
}

// Runs 18 shared sets with each of four layouts for both targets, and five more for POV-Ray alone,
// less the refused pairs.
TEST(SingleGroupedStructure, EveryOptionSetGivesSoundSceneText) {
    const std::vector<std::vector<std::string>> shared = {
        {},
        {"b"},
        {"c"},
        {"b", "c"},
        {"n", "Thing", "tu", "Gold"},
        {"n", "Thing", "b", "c", "tu", "Gold"},
        {"b", "ts", "Red"},
        {"b", "tc", "Blue"},
        {"ts", "Red", "tc", "Blue", "c"},
        {"sc"},
        {"sc", "b", "n", "Thing"},
        {"sv", "ts", "Red"},
        {"sv1", "b"},
        {"sv2", "c"},
        {"cv", "tc", "Blue", "b"},
        {"qs", "b"},
        {"f", "10", "b", "c"},
        {"vxa", "3"},
    };
    const std::vector<std::vector<std::string>> povray_only = {
        {"bs"},
        {"bv", "c"},
        {"bs", "bv", "f", "5"},
        {"qc", "tc", "Blue", "b"},
        {"qc", "cv", "qs", "sc"},
    };
    // The empty string stands for POV-Ray and adds no word; likewise the empty layout below adds
    // none.
    for (const char* target : {"", "p"}) {
        for (const std::string layout : {"", "so", "co", "g"}) {
            // A fresh copy for each layout keeps the POV-Ray sets out of the PolyRay round.
            std::vector<std::vector<std::string>> sets = shared;
            if (*target == '\0') sets.insert(sets.end(), povray_only.begin(), povray_only.end());
            for (const std::vector<std::string>& extra : sets) {
                if (refused(layout, extra)) continue;
                // Layout and target go after the set's own words, so an option stays next to its
                // value, as in "n Thing".
                std::vector<std::string> words = extra;
                if (!layout.empty()) words.push_back(layout);
                if (*target != '\0') words.push_back(target);
                std::string shown;
                for (const std::string& w : words) shown += w + " ";
                SCOPED_TRACE(shown);
                const std::string text = scene_text(several_clusters, words);
                // scene_text reports a failed run as text starting with "FAILED". Such text may
                // hold no braces at all and would then pass the structure check, so it must be
                // caught first.
                ASSERT_EQ(text.rfind("FAILED", 0), std::string::npos) << text;
                EXPECT_EQ(check_scene_structure(text, *target == '\0' ? Target::povray : Target::polyray),
                          "")
                    << text;
            }
        }
    }
}

}  // namespace
}  // namespace vorn::testing::single_grouped
