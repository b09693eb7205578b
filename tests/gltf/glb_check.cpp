/*
 * Checks what a GLB file holds once its container has been read, and runs a conversion to get such
 * a file. check_glb_data works from the outside in: buffer views against the buffer, accessors
 * against their views, then each primitive's normals and indices against its positions. It gathers
 * problems as lines of text, so one call can report several. Pass it only a file whose own problem
 * is empty: otherwise the JSON may be null, and its lookups throw.
 */
#include "glb_check.h"

#include <algorithm>
#include <cmath>

#include "support/run_helpers.h"

namespace vorn::testing {

// The fourth sphere holds the third: their centres are 0.2 apart, and 0.2 + 0.5 is less than the
// radius 2. The blank line separates the two clusters.
const char* const mixed_dots =
    "; unequal radii, then a sphere inside the next one\n"
    "0 0 0 1\n"
    "3 0 0 0.5\n"
    "3 2 0 0.5\n"
    "3 2.2 0 2\n"
    "\n"
    "R = 0.3\n"
    "5, 5, 5, R\n"
    "6 5 5 0.3\n"
    "6 6 5 1\n";

namespace {

std::uint64_t member_or(const Json& j, const char* key, std::uint64_t fallback) {
    return j.has(key) ? static_cast<std::uint64_t>(j[key].integer()) : fallback;
}

std::size_t component_size(std::int64_t type) { return type == 5126 || type == 5125 ? 4 : type == 5123 ? 2 : 1; }

// Has to match the number of values accessor_element returns, because the bounds loops below index
// its result up to this count.
std::size_t component_count(const std::string& type) {
    return type == "SCALAR" ? 1 : type == "VEC2" ? 2 : type == "VEC3" ? 3 : 4;
}

}  // namespace

std::vector<std::string> check_glb_data(const GlbFile& f) {
    std::vector<std::string> problems;
    const auto problem = [&](const std::string& where, const std::string& what) {
        problems.push_back(where + ": " + what);
    };
    const Json& doc = f.json;
    const std::uint64_t buffer = member_or(doc["buffers"][0], "byteLength", 0);
    for (std::size_t v = 0; v < doc["bufferViews"].size(); ++v) {
        const Json& view = doc["bufferViews"][v];
        if (member_or(view, "byteOffset", 0) + member_or(view, "byteLength", 0) > buffer) {
            problem("bufferView " + std::to_string(v), "runs past the buffer");
        }
    }
    for (std::size_t a = 0; a < doc["accessors"].size(); ++a) {
        const std::string where = "accessor " + std::to_string(a);
        const Json& acc = doc["accessors"][a];
        const Json& view = doc["bufferViews"][static_cast<std::size_t>(acc["bufferView"].integer())];
        const std::size_t width = component_size(acc["componentType"].integer());
        const std::size_t parts = component_count(acc["type"].text);
        const std::uint64_t count = member_or(acc, "count", 0);
        const std::uint64_t offset = member_or(acc, "byteOffset", 0);
        const std::uint64_t stride = member_or(view, "byteStride", width * parts);
        if (offset % width != 0) problem(where, "byteOffset not aligned to its component");
        if (count == 0) problem(where, "empty");
        // The last element needs its own size, not a whole stride: 10 elements of 12 bytes with a
        // stride of 16 end at 16 * 9 + 12 = 156, not 160. On failure the accessor's other checks
        // are skipped, since they would read outside the view.
        if (offset + stride * (count - 1) + width * parts > member_or(view, "byteLength", 0)) {
            problem(where, "runs past its bufferView");
            continue;
        }
        bool finite = true;
        for (std::uint64_t i = 0; i < count && finite; ++i) {
            for (const double v : accessor_element(f, a, i)) finite = finite && std::isfinite(v);
        }
        if (!finite) problem(where, "holds a number that is not finite");
        if (!acc.has("min")) continue;
        std::vector<double> low = accessor_element(f, a, 0);
        std::vector<double> high = low;
        for (std::uint64_t i = 1; i < count; ++i) {
            const std::vector<double> e = accessor_element(f, a, i);
            for (std::size_t k = 0; k < parts; ++k) {
                low[k] = std::min(low[k], e[k]);
                high[k] = std::max(high[k], e[k]);
            }
        }
        for (std::size_t k = 0; k < parts; ++k) {
            // Compared exactly, as doubles. The float nearest to 0.1 widens to about 0.1000000015,
            // so a min written as 0.1 is reported.
            if (acc["min"][k].number != low[k]) problem(where, "min differs from the data");
            if (acc["max"][k].number != high[k]) problem(where, "max differs from the data");
        }
    }
    for (std::size_t m = 0; m < doc["meshes"].size(); ++m) {
        const Json& prims = doc["meshes"][m]["primitives"];
        for (std::size_t p = 0; p < prims.size(); ++p) {
            const std::string where = "mesh " + std::to_string(m) + " primitive " + std::to_string(p);
            const auto position = static_cast<std::size_t>(prims[p]["attributes"]["POSITION"].integer());
            const auto normal = static_cast<std::size_t>(prims[p]["attributes"]["NORMAL"].integer());
            const auto vertices = static_cast<std::uint64_t>(doc["accessors"][position]["count"].integer());
            if (static_cast<std::uint64_t>(doc["accessors"][normal]["count"].integer()) != vertices) {
                problem(where, "normal count differs from position count");
            }
            // Stored normals keep unit length within what their type holds.
            const std::int64_t type = doc["accessors"][normal]["componentType"].integer();
            // Rounding to a signed byte can move a component by 0.5 / 127, about 0.0039, so bytes
            // need a much wider limit than floats.
            const double tolerance = type == 5126 ? 1e-6 : type == 5122 ? 1e-4 : 0.00674;
            for (std::uint64_t i = 0; i < vertices; ++i) {
                // Takes the scaled value, because a stored 32767 stands for a component of 1.
                const std::vector<double> n = accessor_value(f, normal, i);
                // The negated <= also catches a NaN length, for which every ordered comparison is
                // false.
                if (!(std::fabs(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) - 1.0) <= tolerance)) {
                    problem(where, "normal not of unit length");
                    break;
                }
            }
            const auto indices = static_cast<std::size_t>(prims[p]["indices"].integer());
            const auto index_count = static_cast<std::uint64_t>(doc["accessors"][indices]["count"].integer());
            if (index_count % 3 != 0) problem(where, "index count not a multiple of 3");
            for (std::uint64_t i = 0; i < index_count; ++i) {
                // Four vertices allow indices 0 to 3, so an index equal to the count is already
                // too large.
                if (accessor_element(f, indices, i)[0] >= static_cast<double>(vertices)) {
                    problem(where, "index past the vertices");
                    break;
                }
            }
        }
    }
    return problems;
}

GlbFile convert_glb(const std::string& dots, const std::vector<std::string>& words) {
    std::vector<std::string> all{"glb"};
    all.insert(all.end(), words.begin(), words.end());
    const RunResult r = convert(dots, all);
    // A failed run comes back with problem set, so callers test one field for both a failed run
    // and a bad container.
    if (r.status != 0) {
        GlbFile failed;
        failed.problem = "run failed: " + r.messages;
        return failed;
    }
    return read_glb(r.output);
}

}  // namespace vorn::testing
