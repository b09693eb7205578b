// Every Vivid option set writes a sound macro over a file of pairs and
// chains with notes around them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layouts/vivid_multi_support.h"
#include "layouts/vivid_structure_check.h"

namespace vorn::testing {
namespace {

// Combines 11 layouts, 2 bounds, 3 textures and 4 forms, each unnamed and named: 528 sets, of
// which 360 run and 168 are skipped as refused pairings.
TEST(VividStructure, EveryOptionSetWritesASoundMacro) {
    const std::vector<std::string> layouts{"", "c", "so", "co", "co c", "g", "g c", "m", "m so", "m co", "m g"};
    const std::vector<std::string> bounds{"", "b"};
    const std::vector<std::string> textures{"", "tu Gold", "ts Red tc Blue"};
    const std::vector<std::string> forms{"", "sv", "sv1 cv", "sv2"};
    for (const std::string& layout : layouts)
        for (const std::string& bound : bounds)
            for (const std::string& texture : textures)
                for (const std::string& form : forms)
                    for (const bool named : {false, true}) {
                        // Empty choices leave only extra spaces here, which words_of drops, so no
                        // empty option reaches convert.
                        const std::string options =
                            "v " + layout + " " + bound + " " + texture + " " + form + (named ? " n Thing" : "");
                        const std::vector<std::string> words = words_of(options);
                        if (refused_pairing(words)) continue;
                        SCOPED_TRACE(options);
                        const RunResult result = convert(pairs_and_chains, words);
                        // Must come before the structure check: scene_body returns an empty text
                        // for a failed run, which would be reported as a missing line end instead
                        // of with the run's messages.
                        ASSERT_EQ(result.status, 0) << result.messages;
                        EXPECT_EQ(check_vivid_macro(scene_body(result), named), "");
                    }
}

// Any non-empty answer passes for a broken body, whichever rule gave it. In the third case the
// comment carries no mark, so the walk stops on it and the last-line rule refuses it, not the rule
// for comments between marked lines.
TEST(VividStructure, CheckerRejectsBrokenMacros) {
    struct Case {
        const char* body;
        bool named;
    };
    const Case broken[] = {
        {"#define T \\ \n   sphere { } \\\n", true},                             // never ends
        {"#define T \\ \n   sphere { }\n   cone { }\n", true},                   // ends early
        {"#define T \\ \n   Gold \\\n   // x-range: 0\n   sphere { }\n", true},  // comment inside
        {"#define T \\ \n   sphere { } \\\n   Gold\n", true},                    // ends on a texture
        {"   sphere { }\n", true},                                              // no #define
        {"sphere { } \\\n", false},                                             // mark while unnamed
    };
    for (const Case& c : broken) EXPECT_NE(check_vivid_macro(c.body, c.named), "") << c.body;
    // The sound body keeps a checker that refuses everything from passing, and uses both forms of
    // the mark.
    EXPECT_EQ(check_vivid_macro("#define T \\ \n   Gold \\ \n   sphere { } \\\n   cone { }\n   // x-range\n", true),
              "");
}

}  // namespace
}  // namespace vorn::testing
