#pragma once

namespace vorn {

// Segments around every sphere and cone. 24 keeps a tube's outline round
// at a normal viewing size; the option takes 3 to 256.
inline constexpr int default_segments = 24;
inline constexpr int min_segments = 3;
inline constexpr int max_segments = 256;

}  // namespace vorn
