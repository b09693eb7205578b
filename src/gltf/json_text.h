#pragma once

#include <cstdint>
#include <string_view>

#include "gltf/byte_sink.h"

namespace vorn {

// JSON text into a sink, or only counted when there is no sink: the same
// calls measure a document and then write it. Numbers are locale-free and
// read back as the very value given.
class JsonText {
public:
    explicit JsonText(ByteSink* sink) : sink_(sink) {}

    std::uint64_t size() const { return size_; }
    bool measuring() const { return sink_ == nullptr; }
    // Text already measured elsewhere, when only measuring.
    void add_measured(std::uint64_t size) { size_ += size; }

    void raw(std::string_view text);
    // A quoted string; bytes that are not UTF-8 become U+FFFD.
    void string(std::string_view text);
    void number(double value);  // null when not finite
    void number(float value) { number(static_cast<double>(value)); }
    void number(std::uint64_t value);
    void number(int value) { number(static_cast<std::uint64_t>(value)); }
    void number(unsigned value) { number(static_cast<std::uint64_t>(value)); }
    void number(std::int64_t value) { number(static_cast<std::uint64_t>(value)); }
    // An integer right-aligned in `width` characters: its text's length
    // does not depend on its value, so it can be measured before it is known.
    void padded(std::int64_t value, int width);
    // Three numbers separated by commas, as an array's members.
    void numbers(double a, double b, double c);
    // "key": and a comma before it when the object already has a member.
    void key(std::string_view name, bool& first);

private:
    void put(const char* text, std::size_t size) {
        size_ += size;
        if (sink_ != nullptr) sink_->write(text, size);
    }

    ByteSink* sink_;
    std::uint64_t size_ = 0;
};

}  // namespace vorn
