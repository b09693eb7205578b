#pragma once

#include <cstdint>
#include <cstring>

namespace vorn {

enum class NormalForm : std::uint8_t {
    int8,     // three 8-bit integers, normalised, and a byte of padding
    int16,    // three 16-bit integers, normalised, and two bytes of padding
    float32,  // three 32-bit floats
};

// The bytes of one vertex: its position, then its normal, each padded to
// four bytes as vertex attributes must be. A position is three 16-bit
// integers, normalised (quantised frames), and two bytes of padding, or
// three 32-bit floats.
struct VertexLayout {
    bool float_positions = false;
    NormalForm normals = NormalForm::int8;

    int position_bytes() const { return float_positions ? 12 : 8; }
    int normal_bytes() const { return normals == NormalForm::int8 ? 4 : normals == NormalForm::int16 ? 8 : 12; }
    int stride() const { return position_bytes() + normal_bytes(); }
};

// 8-bit normals keep a direction within 0.4 degrees; past this many
// segments that is more than a tenth of the turn from one vertex to the
// next, and normals take 16 bits.
inline constexpr int narrow_normal_segments = 64;

// A quantised coordinate: `relative` (to the frame's origin) times
// 32767 / the frame's scale, to the nearest integer (halves away from
// zero) within +-32767.
inline std::int16_t quantise_position(double scaled) {
    const double q = scaled + (scaled >= 0.0 ? 0.5 : -0.5);
    if (!(q < 32767.0)) return 32767;
    if (!(q > -32767.0)) return -32767;
    return static_cast<std::int16_t>(static_cast<int>(q));
}

// A coordinate as a 32-bit float holds it, widened back. Through a
// volatile: GCC 12's vectoriser, given a few of these in a row into an
// array of doubles, has been seen to copy some of them unrounded.
inline double float_value(double x) {
    volatile float rounded = static_cast<float>(x);
    return rounded;
}

// A unit normal as 8-bit or 16-bit normalised integers; chosen among the
// nearest integer vectors so that it stays within the glTF validator's
// tolerance of unit length.
void quantise_normal(const double* n, std::int8_t* out);
void quantise_normal(const double* n, std::int16_t* out);

// Little-endian bytes.
inline void put_u16(unsigned char* out, std::uint16_t v) {
    out[0] = static_cast<unsigned char>(v);
    out[1] = static_cast<unsigned char>(v >> 8);
}
inline void put_i16(unsigned char* out, std::int16_t v) { put_u16(out, static_cast<std::uint16_t>(v)); }
inline void put_u32(unsigned char* out, std::uint32_t v) {
    out[0] = static_cast<unsigned char>(v);
    out[1] = static_cast<unsigned char>(v >> 8);
    out[2] = static_cast<unsigned char>(v >> 16);
    out[3] = static_cast<unsigned char>(v >> 24);
}
inline void put_float(unsigned char* out, float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, 4);
    put_u32(out, bits);
}

// Writes the normal part of a vertex record.
void put_normal(unsigned char* out, const double* n, NormalForm form);
// The same for 8-bit normals: most need no search.
inline void put_normal_int8(unsigned char* out, const double* n) {
    int q[3];
    int length2 = 0;
    for (int k = 0; k < 3; ++k) {
        const double x = n[k] * 127.0;
        q[k] = static_cast<int>(x + (x >= 0.0 ? 0.5 : -0.5));
        length2 += q[k] * q[k];
    }
    // (127 * (1 -+ 0.006))^2, the lengths the validator takes as unit.
    if (length2 < 15937 || length2 > 16323) {
        put_normal(out, n, NormalForm::int8);
        return;
    }
    for (int k = 0; k < 3; ++k) out[k] = static_cast<unsigned char>(static_cast<std::int8_t>(q[k]));
    out[3] = 0;
}

}  // namespace vorn
