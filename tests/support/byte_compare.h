#pragma once

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

namespace vorn::testing {

// Whether two outputs hold the same bytes; when not, where they part and
// a little of each from there, rather than the whole of both.
inline ::testing::AssertionResult same_bytes(const std::string& got, const std::string& want) {
    if (got == want) return ::testing::AssertionSuccess();
    const auto apart = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
    const std::size_t at = static_cast<std::size_t>(apart.first - got.begin());
    const std::size_t from = at < 40 ? 0 : at - 40;
    return ::testing::AssertionFailure() << got.size() << " bytes against " << want.size() << ", apart from byte "
                                         << at << ":\n  got  ..." << ::testing::PrintToString(got.substr(from, 120))
                                         << "\n  want ..." << ::testing::PrintToString(want.substr(from, 120));
}

}  // namespace vorn::testing
