/*
 * Takes a binary glTF file apart and reads numbers out of its accessors. read_glb checks the
 * header and chunks in byte order, stores the unpadded JSON text and the BIN bytes, then parses
 * the text with a small recursive parser and compares the declared buffer length with the BIN
 * chunk. The accessor functions work on the resulting GlbFile: accessor_element follows accessor
 * to view to bytes, and accessor_value scales its result. They look things up in the parsed JSON,
 * so they need a file that read_glb accepted.
 */
#include "glb_file.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <stdexcept>

namespace vorn::testing {

namespace {

// Recursive descent over one string, with i_ as the only position. It keeps a reference to the
// text, which must outlive the parser; any error leaves by exception, so no partial value is
// returned.
class Parser {
public:
    explicit Parser(const std::string& text) : s_(text) {}

    Json document() {
        Json v = value();
        skip();
        if (i_ != s_.size()) fail("trailing text");
        return v;
    }

private:
    [[noreturn]] void fail(const char* what) const {
        throw std::runtime_error(std::string("json: ") + what + " at " + std::to_string(i_));
    }
    void skip() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t')) ++i_;
    }
    // Skips blanks even when the character does not match, which does no harm between tokens.
    // Inside a string it is called only at the closing quote or the end of the text, so no blanks
    // of the string are lost.
    bool take(char c) {
        skip();
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    void expect(char c) {
        if (!take(c)) fail("unexpected character");
    }
    bool word(const char* w) {
        const std::size_t n = std::strlen(w);
        // Near the end of the text compare uses the shorter rest, which then differs from the
        // word. What follows the word is left to the caller: in "[truex]" the array's expect(']')
        // fails at the x.
        if (s_.compare(i_, n, w) != 0) return false;
        i_ += n;
        return true;
    }
    std::string string() {
        expect('"');
        std::string out;
        while (i_ < s_.size() && s_[i_] != '"') {
            const char c = s_[i_++];
            if (static_cast<unsigned char>(c) < 0x20) fail("control character in string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (i_ >= s_.size()) fail("cut escape");
            const char e = s_[i_++];
            switch (e) {
                case '"': case '\\': case '/': out += e; break;
                case 'n': out += '\n'; break;
                case 't': out += '\t'; break;
                case 'r': out += '\r'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'u': {
                    unsigned code = 0;
                    const auto r = std::from_chars(s_.data() + i_, s_.data() + i_ + 4, code, 16);
                    if (r.ptr != s_.data() + i_ + 4) fail("bad \\u escape");
                    i_ += 4;
                    // A code below 0x80 is a single byte in UTF-8, so it can be appended as it is:
                    // 0041 gives 65, the letter A. Larger codes would need several bytes.
                    if (code >= 0x80) fail("only ASCII \\u escapes expected");
                    out += static_cast<char>(code);
                    break;
                }
                default: fail("bad escape");
            }
        }
        expect('"');
        return out;
    }
    // Picks the kind from the first character and calls itself for nested values. A comma must be
    // followed by another entry: "[1,]" goes back into value(), finds the bracket where a number
    // should start and fails.
    Json value() {
        skip();
        if (i_ >= s_.size()) fail("cut value");
        Json v;
        const char c = s_[i_];
        if (c == '{') {
            ++i_;
            v.kind = Json::Kind::object;
            if (take('}')) return v;
            do {
                skip();
                std::string key = string();
                expect(':');
                // Checked before inserting, because emplace on a map would silently keep the first
                // value and drop the second.
                if (v.members.count(key) != 0) fail("repeated key");
                v.members.emplace(std::move(key), value());
            } while (take(','));
            expect('}');
        } else if (c == '[') {
            ++i_;
            v.kind = Json::Kind::array;
            if (take(']')) return v;
            do {
                v.items.push_back(value());
            } while (take(','));
            expect(']');
        } else if (c == '"') {
            v.kind = Json::Kind::string;
            v.text = string();
        } else if (word("true")) {
            v.kind = Json::Kind::boolean;
            v.boolean = true;
        } else if (word("false")) {
            v.kind = Json::Kind::boolean;
        } else if (word("null")) {
            v.kind = Json::Kind::null;
        } else {
            v.kind = Json::Kind::number;
            const auto r = std::from_chars(s_.data() + i_, s_.data() + s_.size(), v.number);
            // A number beyond the range of double, such as 1e999, sets ec and is refused too.
            if (r.ec != std::errc() || r.ptr == s_.data() + i_) fail("bad number");
            i_ = static_cast<std::size_t>(r.ptr - s_.data());
        }
        return v;
    }

    const std::string& s_;
    std::size_t i_ = 0;
};

// Builds a little-endian number from its top byte down, whatever the host's byte order: 02 00 00
// 00 gives 2. The cast to unsigned char stops a byte such as 0xFF from being sign-extended over
// the higher bits. Nothing is range-checked here, so at + 3 must lie inside the string.
std::uint32_t u32_at(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
    return v;
}

}  // namespace

const Json& Json::operator[](const std::string& key) const {
    const auto found = members.find(key);
    if (found == members.end()) throw std::runtime_error("json: no member " + key);
    return found->second;
}

Json parse_json(const std::string& text) { return Parser(text).document(); }

GlbFile read_glb(const std::string& bytes) {
    GlbFile f;
    // Returns a copy of f as filled so far, so a rejected file can still carry its JSON text or
    // BIN bytes.
    const auto problem = [&](const std::string& what) {
        f.problem = what;
        return f;
    };
    // Has to come first: the fixed fields read below reach up to byte 19.
    if (bytes.size() < 20) return problem("shorter than a header and a chunk header");
    if (bytes.compare(0, 4, "glTF") != 0) return problem("no glTF magic");
    if (u32_at(bytes, 4) != 2) return problem("version is not 2");
    if (u32_at(bytes, 8) != bytes.size()) return problem("header length differs from the file's");
    const std::uint32_t json_length = u32_at(bytes, 12);
    if (bytes.compare(16, 4, "JSON") != 0) return problem("first chunk is not JSON");
    if (json_length % 4 != 0) return problem("JSON chunk length not a multiple of 4");
    // Added in 64 bits, since a length of 0xFFFFFFFC plus 20 would wrap to 16 in 32 bits and pass.
    if (20 + std::uint64_t{json_length} > bytes.size()) return problem("JSON chunk runs past the end");
    std::string json = bytes.substr(20, json_length);
    const std::size_t end = json.find_last_not_of(' ');
    if (end == std::string::npos) return problem("empty JSON chunk");
    // Padding to a multiple of 4 takes at most 3 spaces: 17 bytes of JSON become 20.
    if (json.size() - (end + 1) > 3) return problem("more than 3 bytes of padding");
    f.json_text = json.substr(0, end + 1);
    std::size_t at = 20 + json_length;
    if (at != bytes.size()) {
        if (bytes.size() - at < 8) return problem("cut BIN chunk header");
        const std::uint32_t bin_length = u32_at(bytes, at);
        // The explicit length keeps the NUL as the fourth byte; a plain literal would end at it
        // and never equal four bytes.
        if (bytes.compare(at + 4, 4, std::string("BIN\0", 4)) != 0) return problem("second chunk is not BIN");
        if (bin_length % 4 != 0) return problem("BIN chunk length not a multiple of 4");
        // Equality, not just a limit, so nothing may follow the BIN chunk.
        if (at + 8 + std::uint64_t{bin_length} != bytes.size()) return problem("BIN chunk does not end the file");
        f.bin = bytes.substr(at + 8, bin_length);
    }
    try {
        f.json = parse_json(f.json_text);
    } catch (const std::exception& e) {
        return problem(e.what());
    }
    if (f.json.has("buffers")) {
        const auto length = static_cast<std::uint64_t>(f.json["buffers"][0]["byteLength"].integer());
        // The declared length leaves out the padding, so BIN may be up to 3 bytes longer but never
        // shorter. Without a BIN chunk only a length of 0 passes.
        if (length > f.bin.size() || f.bin.size() - length > 3) return problem("buffer length differs from BIN");
        for (std::size_t k = length; k < f.bin.size(); ++k) {
            if (f.bin[k] != '\0') return problem("BIN padding is not zeros");
        }
    }
    return f;
}

std::vector<double> accessor_element(const GlbFile& file, std::size_t index, std::uint64_t i) {
    const Json& a = file.json["accessors"][index];
    const Json& view = file.json["bufferViews"][static_cast<std::size_t>(a["bufferView"].integer())];
    const int type = static_cast<int>(a["componentType"].integer());
    const std::size_t width = type == 5126 || type == 5125 ? 4 : type == 5123 || type == 5122 ? 2 : 1;
    const std::string& shape = a["type"].text;
    const std::size_t components = shape == "SCALAR" ? 1 : shape == "VEC2" ? 2 : shape == "VEC3" ? 3 : 4;
    const std::uint64_t stride = view.has("byteStride") ? static_cast<std::uint64_t>(view["byteStride"].integer())
                                                         : width * components;
    // For packed float VEC3 data the stride is 12; with a view offset of 100 and an accessor
    // offset of 24, element 2 starts at 100 + 24 + 24 = 148 and its components lie at 148, 152 and
    // 156.
    const std::uint64_t start = (view.has("byteOffset") ? static_cast<std::uint64_t>(view["byteOffset"].integer()) : 0) +
                                (a.has("byteOffset") ? static_cast<std::uint64_t>(a["byteOffset"].integer()) : 0) +
                                stride * i;
    std::vector<double> out;
    for (std::size_t c = 0; c < components; ++c) {
        const std::size_t at = static_cast<std::size_t>(start + c * width);
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(file.bin.at(at + k)); };
        if (type == 5126) {
            const std::uint32_t bits = u32_at(file.bin, at);
            float value;
            std::memcpy(&value, &bits, 4);
            out.push_back(value);
        } else if (type == 5125) {
            out.push_back(u32_at(file.bin, at));
        } else if (type == 5123) {
            out.push_back(byte(0) | byte(1) << 8);
        } else if (type == 5122) {
            // Going through 16 bits brings back the sign: FF FF is 65535 unsigned and becomes -1.
            out.push_back(static_cast<std::int16_t>(static_cast<std::uint16_t>(byte(0) | byte(1) << 8)));
        } else if (type == 5121) {
            out.push_back(byte(0));
        } else {
            out.push_back(static_cast<std::int8_t>(byte(0)));
        }
    }
    return out;
}

std::vector<double> accessor_value(const GlbFile& file, std::size_t index, std::uint64_t i) {
    std::vector<double> v = accessor_element(file, index, i);
    const Json& a = file.json["accessors"][index];
    if (a.has("normalized") && a["normalized"].boolean) {
        const int type = static_cast<int>(a["componentType"].integer());
        const double top = type == 5120 ? 127.0 : type == 5121 ? 255.0 : type == 5122 ? 32767.0 : 65535.0;
        // Signed types reach one step further down than up: -128 / 127 is about -1.008 and is
        // raised to -1. Unsigned values never meet this limit.
        for (double& x : v) x = std::max(x / top, -1.0);
    }
    return v;
}

}  // namespace vorn::testing
