#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vorn::testing {

// Just enough JSON for reading a glTF document back.
struct Json {
    enum class Kind { null, boolean, number, string, array, object } kind = Kind::null;
    bool boolean = false;
    double number = 0.0;
    std::string text;
    std::vector<Json> items;
    std::map<std::string, Json> members;

    bool has(const std::string& key) const { return members.count(key) != 0; }
    const Json& operator[](const std::string& key) const;
    const Json& operator[](std::size_t i) const { return items.at(i); }
    std::size_t size() const { return kind == Kind::array ? items.size() : members.size(); }
    std::int64_t integer() const { return static_cast<std::int64_t>(number); }
};

// Throws std::runtime_error on malformed text.
Json parse_json(const std::string& text);

// A binary glTF file taken apart. `problem` is empty when the container is
// well formed: header, a JSON chunk padded with spaces, an optional BIN
// chunk padded with zeros, lengths that add up and are multiples of 4.
struct GlbFile {
    std::string problem;
    std::string json_text;  // unpadded
    Json json;
    std::string bin;        // the whole BIN chunk
};

GlbFile read_glb(const std::string& bytes);

// Element i of an accessor, its components widened to double as stored
// (integers as integers, whether normalised or not).
std::vector<double> accessor_element(const GlbFile& file, std::size_t accessor, std::uint64_t i);

// The same, as a reader takes it: normalised integers turned into -1 ... 1.
std::vector<double> accessor_value(const GlbFile& file, std::size_t accessor, std::uint64_t i);

}  // namespace vorn::testing
