// Every option set of option m gives POV-Ray and PolyRay scene text whose
// braces balance and whose PolyRay sums have a "+" exactly between members.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layouts/structure_check.h"
#include "layouts/vivid_multi_support.h"

namespace vorn::testing {
namespace {

// Tries each combination of one layout, bound, texture, form and extra, so the POV-Ray call spans
// 4 * 5 * 3 * 5 * 2 = 600 sets before refusals. An ASSERT that fails leaves this function and so
// ends the sweep, while a structure error is recorded and the next set still runs.
void sweep(Target target, const std::string& prefix, const std::vector<std::string>& bounds,
           const std::vector<std::string>& forms) {
    const std::vector<std::string> layouts{"m", "m so", "m co", "m g"};
    const std::vector<std::string> textures{"", "tu Gold", "ts Red tc Blue"};
    const std::vector<std::string> extras{"", "n Thing sc"};
    for (const std::string& layout : layouts)
        for (const std::string& bound : bounds)
            for (const std::string& texture : textures)
                for (const std::string& form : forms)
                    for (const std::string& extra : extras) {
                        // Empty parts leave runs of spaces here; words_of splits on whitespace, so
                        // they add no empty words.
                        const std::string options =
                            prefix + " " + layout + " " + bound + " " + texture + " " + form + " " + extra;
                        const std::vector<std::string> words = words_of(options);
                        // For example, "m so" with "tc Blue" and "m co" with "sv" are passed over.
                        if (refused_pairing(words)) continue;
                        SCOPED_TRACE(options);
                        const RunResult result = convert(pairs_and_chains, words);
                        ASSERT_EQ(result.status, 0) << result.messages;
                        const std::string body = scene_body(result);
                        // Needed before the structure check, which finds nothing wrong in an empty
                        // text.
                        ASSERT_FALSE(body.empty());
                        EXPECT_EQ(check_scene_structure(body, target), "") << body;
                    }
}

TEST(MultiStructure, EveryPovrayOptionSetIsSound) {
    sweep(Target::povray, "", {"", "b", "bs", "bv", "bs bv f 10"}, {"", "sv", "sv1 cv", "sv2 qc", "qs"});
}

TEST(MultiStructure, EveryPolyrayOptionSetIsSound) {
    // The leading "p" selects PolyRay for each set.
    sweep(Target::polyray, "p", {"", "b", "b f 10"}, {"", "sv", "sv1 cv", "sv2", "qs"});
}

}  // namespace
}  // namespace vorn::testing
