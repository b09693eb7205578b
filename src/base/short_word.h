#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vorn {

// A word of at most 16 characters held in a block of 16, so that writing it
// is one fixed-size copy however long it is: the dialect's words that go
// into every primitive cost what a literal costs.
struct ShortWord {
    char text[16] = {};
    std::uint8_t size = 0;

    constexpr ShortWord() = default;
    template <std::size_t N>
    constexpr ShortWord(const char (&literal)[N]) : size(static_cast<std::uint8_t>(N - 1)) {  // NOLINT: implicit
        static_assert(N - 1 <= sizeof text, "a short word has at most 16 characters");
        for (std::size_t i = 0; i + 1 < N; ++i) text[i] = literal[i];
    }

    constexpr std::string_view view() const { return {text, size}; }
    constexpr bool empty() const { return size == 0; }
};

}  // namespace vorn
