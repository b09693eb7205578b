#pragma once

#include "base/point3.h"
#include "gltf/json_text.h"

namespace vorn {

// A camera and two directional lights for the whole object, placed from
// its extents (in the input's frame) as the preview of scene text places
// them: from the front, a little from the right and above, every corner of
// the box in a 4:3 frame 40 degrees across; the key light from the left,
// above and in front, a weaker fill light from the camera. All in the
// file's frame.
struct GlbViewpoint {
    Point3 eye;
    double camera_rotation[4] = {0, 0, 0, 1};  // x y z w
    double yfov = 0.0;                         // radians
    double aspect = 4.0 / 3.0;
    double znear = 0.0;
    double zfar = 0.0;
    Point3 key;
    double key_rotation[4] = {0, 0, 0, 1};
    Point3 fill;
    double fill_rotation[4] = {0, 0, 0, 1};
};

GlbViewpoint make_glb_viewpoint(const Point3& min, const Point3& max);

// Lux, as the lights extension measures them: a sun of strength 3 and
// 0.8 where Blender converts them, as its preview lights the object.
inline constexpr double key_light_lux = 3.0 * 683.0;
inline constexpr double fill_light_lux = 0.8 * 683.0;

// The "cameras" array's one camera.
void write_camera(JsonText& json, const GlbViewpoint& view);
// The nodes of the camera and the two lights, each with a comma before it.
void write_viewpoint_nodes(JsonText& json, const GlbViewpoint& view);
// The lights extension's object.
void write_lights(JsonText& json);

}  // namespace vorn
