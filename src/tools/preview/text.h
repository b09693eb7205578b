#pragma once

#include <charconv>
#include <string>
#include <string_view>

namespace vorn::preview {

// Appends the pieces in order (strings, views or literals).
template <typename... Pieces>
std::string join(const Pieces&... pieces) {
    std::string text;
    (text.append(std::string_view(pieces)), ...);
    return text;
}

inline std::string integer_text(long long value) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace vorn::preview
