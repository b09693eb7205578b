/*
 * Places a camera and two lights around the extents of the object and writes them as JSON.
 * make_glb_viewpoint finds the points in the input's frame, mirrors them into the file's frame and
 * only then derives the rotations, so that both belong to the same frame. The nodes refer to
 * camera 0 and lights 0 and 1, so write_camera and write_lights must keep their arrays in that
 * order.
 */
#include "gltf/glb_viewpoint.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

Point3 unit(const Point3& v) {
    // The floor turns a zero vector into zeros instead of a division by zero.
    const double n = std::max(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 1e-300);
    return {v.x / n, v.y / n, v.z / n};
}
double dot(const Point3& a, const Point3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Point3 cross(const Point3& a, const Point3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Taking z from 0.0 gives 0 for a z of 0, where a plain minus would give -0.
Point3 mirrored(const Point3& p) { return {p.x, p.y, 0.0 - p.z}; }

// The rotation that turns -z towards `forward` with y as near to up as it goes.
void looking(const Point3& forward, double* q) {
    const Point3 f = unit(forward);
    Point3 right = cross(f, {0.0, 1.0, 0.0});
    // Looking straight up or down, f is parallel to y and the cross product vanishes; the x axis
    // then serves as right.
    if (dot(right, right) < 1e-12) right = {1.0, 0.0, 0.0};
    right = unit(right);
    const Point3 up = cross(right, f);
    const Point3 back{-f.x, -f.y, -f.z};
    // Columns right, up, back.
    const double m00 = right.x, m01 = up.x, m02 = back.x;
    const double m10 = right.y, m11 = up.y, m12 = back.y;
    const double m20 = right.z, m21 = up.z, m22 = back.z;
    const double trace = m00 + m11 + m22;
    double x, y, z, w;
    // The trace is 4w² - 1, so above zero w is over a half and s = 4w is well away from zero.
    // Otherwise the largest diagonal entry picks the largest of x, y and z to divide by, for the
    // same reason.
    if (trace > 0.0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        w = 0.25 * s;
        x = (m21 - m12) / s;
        y = (m02 - m20) / s;
        z = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        w = (m21 - m12) / s;
        x = 0.25 * s;
        y = (m01 + m10) / s;
        z = (m02 + m20) / s;
    } else if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        w = (m02 - m20) / s;
        x = (m01 + m10) / s;
        y = 0.25 * s;
        z = (m12 + m21) / s;
    } else {
        const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        w = (m10 - m01) / s;
        x = (m02 + m20) / s;
        y = (m12 + m21) / s;
        z = 0.25 * s;
    }
    const double n = std::sqrt(x * x + y * y + z * z + w * w);
    q[0] = x / n;
    q[1] = y / n;
    q[2] = z / n;
    q[3] = w / n;
}

void quaternion(JsonText& j, const double* q) {
    j.raw("[");
    j.numbers(q[0], q[1], q[2]);
    j.raw(",");
    j.number(q[3]);
    j.raw("]");
}

void vector(JsonText& j, const Point3& p) {
    j.raw("[");
    j.numbers(p.x, p.y, p.z);
    j.raw("]");
}

}  // namespace

GlbViewpoint make_glb_viewpoint(const Point3& min, const Point3& max) {
    // In the input's own frame first, as the preview computes it.
    const Point3 centre{(min.x + max.x) * 0.5, (min.y + max.y) * 0.5, (min.z + max.z) * 0.5};
    const Point3 back = unit({0.45, 0.35, -1.0});
    // Level and at right angles to back. The signs of across and up do not matter, as the loop
    // below uses fabs of their products.
    const Point3 across = unit({-back.z, 0.0, back.x});
    const Point3 up = cross(back, across);
    const double to_radians = std::acos(-1.0) / 180.0;
    const double tan_half = std::tan(20.0 * to_radians);
    // The 0.92 leaves a margin at the frame's edges, and 0.75 is the height of a 4:3 frame over
    // its width.
    const double tan_across = tan_half * 0.92;
    const double tan_up = tan_across * 0.75;
    // Above zero even for extents of a single point, so that the eye stands off the centre and
    // znear stays positive.
    double distance = 1e-6;
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of `corner` picks max or min on one axis: 5 is max x, min y, max z.
        const Point3 p{((corner & 1) != 0 ? max.x : min.x) - centre.x, ((corner & 2) != 0 ? max.y : min.y) - centre.y,
                       ((corner & 4) != 0 ? max.z : min.z) - centre.z};
        const double toward = dot(p, back);
        // A corner is in the frame when its sideways offset is at most (distance - toward) * tan.
        // For toward 1 and an offset of 0.67 across, the distance must be about 1 + 0.67 / 0.335 =
        // 3.
        distance = std::max({distance, toward + std::fabs(dot(p, across)) / tan_across,
                             toward + std::fabs(dot(p, up)) / tan_up});
    }
    const auto toward = [&](const Point3& d, double length) {
        return Point3{centre.x + d.x * length, centre.y + d.y * length, centre.z + d.z * length};
    };
    const Point3 key_direction = unit({-0.6, 1.1, -1.0});

    GlbViewpoint v;
    const Point3 c = mirrored(centre);
    v.eye = mirrored(toward(back, distance));
    // Directional lights shine the same from anywhere, so just the direction of this point counts
    // for the lighting.
    v.key = mirrored(toward(key_direction, distance * 3.0));
    v.fill = v.eye;
    looking({c.x - v.eye.x, c.y - v.eye.y, c.z - v.eye.z}, v.camera_rotation);
    looking({c.x - v.key.x, c.y - v.key.y, c.z - v.key.z}, v.key_rotation);
    std::copy(v.camera_rotation, v.camera_rotation + 4, v.fill_rotation);
    // The vertical angle, from tan_half without the margin: about 30.5 degrees.
    v.yfov = 2.0 * std::atan(tan_half * 0.75);
    v.znear = distance * 1e-3;
    v.zfar = distance * 10.0;
    return v;
}

void write_camera(JsonText& j, const GlbViewpoint& v) {
    j.raw("[{\"name\":\"Camera\",\"type\":\"perspective\",\"perspective\":{\"yfov\":");
    j.number(v.yfov);
    j.raw(",\"aspectRatio\":");
    j.number(v.aspect);
    j.raw(",\"znear\":");
    j.number(v.znear);
    j.raw(",\"zfar\":");
    j.number(v.zfar);
    j.raw("}}]");
}

void write_viewpoint_nodes(JsonText& j, const GlbViewpoint& v) {
    j.raw(",{\"name\":\"Camera\",\"camera\":0,\"translation\":");
    vector(j, v.eye);
    j.raw(",\"rotation\":");
    quaternion(j, v.camera_rotation);
    j.raw("},{\"name\":\"Key light\",\"translation\":");
    vector(j, v.key);
    j.raw(",\"rotation\":");
    quaternion(j, v.key_rotation);
    j.raw(",\"extensions\":{\"KHR_lights_punctual\":{\"light\":0}}},{\"name\":\"Fill light\",\"translation\":");
    vector(j, v.fill);
    j.raw(",\"rotation\":");
    quaternion(j, v.fill_rotation);
    j.raw(",\"extensions\":{\"KHR_lights_punctual\":{\"light\":1}}}");
}

void write_lights(JsonText& j) {
    j.raw("{\"lights\":[{\"name\":\"Key light\",\"type\":\"directional\",\"intensity\":");
    j.number(key_light_lux);
    j.raw("},{\"name\":\"Fill light\",\"type\":\"directional\",\"intensity\":");
    j.number(fill_light_lux);
    j.raw("}]}");
}

}  // namespace vorn
