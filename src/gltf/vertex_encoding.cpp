/*
 * Packs a unit normal into the bytes of a vertex record, as floats or as normalised integers.
 * Integer forms are first rounded component by component, and only if the result's length strays
 * too far from unit are the surrounding integer vectors searched. The caller's NormalForm decides
 * how many bytes are written.
 */
#include "gltf/vertex_encoding.h"

#include <cmath>

namespace vorn {

namespace {

// The validator's tolerance of a normal's length is 0.00674.
constexpr double length_tolerance = 0.006;

// To the nearest integer, halves away from zero, within +-steps (the
// components of a unit vector stay there).
double nearest(double x, double steps) {
    // The cast cuts towards zero, so the half is added with the sign of x: -2.5 becomes -3.
    const double q = static_cast<double>(static_cast<int>(x + (x >= 0.0 ? 0.5 : -0.5)));
    return q > steps ? steps : q < -steps ? -steps : q;
}

template <typename T>
void nearest_unit(const double* n, T* out, double steps) {
    double rounded[3];
    double length2 = 0.0;
    for (int k = 0; k < 3; ++k) {
        rounded[k] = nearest(n[k] * steps, steps);
        length2 += rounded[k] * rounded[k];
    }
    const double low = (1.0 - length_tolerance) * steps, high = (1.0 + length_tolerance) * steps;
    // Squared lengths are compared, which avoids a root. A normal with three equal components
    // gives 73, 73, 73 in 8 bits, whose 15987 lies within about 15936 to 16323, so no search is
    // made.
    if (length2 < low * low || length2 > high * high) {
        // Of the integer vectors around it, the one closest in direction
        // among those close enough to unit length.
        double best_cos = -2.0;
        double floor_of[3];
        for (int k = 0; k < 3; ++k) floor_of[k] = std::floor(n[k] * steps);
        for (int corner = 0; corner < 8; ++corner) {
            double c[3];
            double l2 = 0.0, along = 0.0;
            for (int k = 0; k < 3; ++k) {
                // Bit k of `corner` raises component k by one: corner 5 raises x and z.
                c[k] = floor_of[k] + ((corner >> k) & 1);
                // A component of exactly 1 would otherwise reach 128 in 8 bits, beyond the type.
                if (c[k] > steps) c[k] = steps;
                if (c[k] < -steps) c[k] = -steps;
                l2 += c[k] * c[k];
                along += c[k] * n[k];
            }
            // If no corner passes, `rounded` keeps the plain rounding from above.
            if (l2 < low * low || l2 > high * high) continue;
            const double cosine = along / std::sqrt(l2);
            if (cosine > best_cos) {
                best_cos = cosine;
                for (int k = 0; k < 3; ++k) rounded[k] = c[k];
            }
        }
    }
    for (int k = 0; k < 3; ++k) out[k] = static_cast<T>(rounded[k]);
}

}  // namespace

void quantise_normal(const double* n, std::int8_t* out) { nearest_unit(n, out, 127.0); }
void quantise_normal(const double* n, std::int16_t* out) { nearest_unit(n, out, 32767.0); }

void put_normal(unsigned char* out, const double* n, NormalForm form) {
    if (form == NormalForm::float32) {
        for (int k = 0; k < 3; ++k) put_float(out + 4 * k, static_cast<float>(n[k]));
    } else if (form == NormalForm::int16) {
        std::int16_t q[3];
        quantise_normal(n, q);
        for (int k = 0; k < 3; ++k) put_i16(out + 2 * k, q[k]);
        // Padding is written as zero, so the record has no bytes left unset.
        put_i16(out + 6, 0);
    } else {
        std::int8_t q[3];
        quantise_normal(n, q);
        for (int k = 0; k < 3; ++k) out[k] = static_cast<unsigned char>(q[k]);
        out[3] = 0;
    }
}

}  // namespace vorn
