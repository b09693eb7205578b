/*
 * Decides whether a name can stand in the scene text of a chosen target, and words the refusal
 * when it cannot. The target picks a reader's display name and a table of reserved words; the name
 * then goes through a spelling test and, once that is passed, an exact lookup in the table. The
 * first test that fails supplies the message. The tables are compile-time constants and the
 * functions keep no state, so calls do not depend on each other or on their order.
 */
#include "base/target_names.h"

#include <algorithm>
#include <span>

namespace vorn {
namespace {

// POV-Ray's keywords (3.7, which reads the 2.0 text, knows all of 2.0's):
// lower case, as it matches them. The list is sorted.
constexpr std::string_view povray_words[] = {
    "aa_level", "aa_threshold", "abs", "absorption", "accuracy", "acos", "acosh", "adaptive", "adc_bailout",
    "agate", "agate_turb", "all", "all_intersections", "alpha", "altitude", "always_sample", "ambient",
    "ambient_light", "angle", "aperture", "append", "arc_angle", "area_light", "array", "asc", "ascii", "asin",
    "asinh", "assumed_gamma", "atan", "atan2", "atanh", "autostop", "average", "b_spline", "background",
    "bezier_spline", "bicubic_patch", "black_hole", "blob", "blue", "blur_samples", "bounded_by", "box", "boxed",
    "bozo", "break", "brick", "brick_size", "brightness", "brilliance", "bump_map", "bump_size", "bumps",
    "camera", "case", "caustics", "ceil", "cells", "charset", "checker", "chr", "circular", "clipped_by",
    "clock", "clock_delta", "clock_on", "collect", "color", "color_map", "colour", "colour_map", "component",
    "composite", "concat", "cone", "confidence", "conic_sweep", "conserve_energy", "contained_by", "control0",
    "control1", "coords", "cos", "cosh", "count", "crackle", "crand", "cube", "cubic", "cubic_spline",
    "cubic_wave", "cutaway_textures", "cylinder", "cylindrical", "debug", "declare", "default", "defined",
    "degrees", "density", "density_file", "density_map", "dents", "df3", "difference", "diffuse",
    "dimension_size", "dimensions", "direction", "disc", "dispersion", "dispersion_samples", "dist_exp",
    "distance", "div", "eccentricity", "else", "elseif", "emission", "end", "error", "error_bound", "evaluate",
    "exp", "expand_thresholds", "exponent", "exterior", "extinction", "face_indices", "facets", "fade_color",
    "fade_colour", "fade_distance", "fade_power", "falloff", "falloff_angle", "false", "fclose", "file_exists",
    "filter", "final_clock", "final_frame", "finish", "fisheye", "flatness", "flip", "floor", "focal_point",
    "fog", "fog_alt", "fog_offset", "fog_type", "fopen", "for", "form", "frame_number", "frequency", "fresnel",
    "function", "gather", "gif", "global_lights", "global_settings", "gradient", "granite", "gray",
    "gray_threshold", "green", "height_field", "hexagon", "hf_gray_16", "hierarchy", "hollow", "hypercomplex",
    "if", "ifdef", "iff", "ifndef", "image_height", "image_map", "image_pattern", "image_width", "include",
    "initial_clock", "initial_frame", "inside", "inside_vector", "int", "interior", "interior_texture",
    "internal", "interpolate", "intersection", "intervals", "inverse", "ior", "irid", "irid_wavelength",
    "isosurface", "jitter", "jpeg", "julia", "julia_fractal", "lambda", "lathe", "leopard", "light_group",
    "light_source", "linear_spline", "linear_sweep", "ln", "load_file", "local", "location", "log", "look_at",
    "looks_like", "low_error_factor", "macro", "magnet", "major_radius", "mandel", "map_type", "marble",
    "material", "material_map", "matrix", "max", "max_extent", "max_gradient", "max_intersections",
    "max_iteration", "max_sample", "max_trace_level", "media", "media_attenuation", "media_interaction",
    "merge", "mesh", "mesh2", "metallic", "method", "metric", "min", "min_extent", "minimum_reuse", "mod",
    "mortar", "natural_spline", "nearest_count", "no", "no_bump_scale", "no_image", "no_reflection",
    "no_shadow", "noise_generator", "normal", "normal_indices", "normal_map", "normal_vectors",
    "number_of_photons", "object", "octaves", "off", "offset", "omega", "omnimax", "on", "once", "onion", "open",
    "orient", "orientation", "orthographic", "panoramic", "parallel", "parametric", "pass_through", "pattern",
    "perspective", "pgm", "phase", "phong", "phong_size", "photons", "pi", "pigment", "pigment_map",
    "pigment_pattern", "planar", "plane", "png", "point_at", "poly", "poly_wave", "polygon", "pot", "pow", "ppm",
    "precision", "precompute", "pretrace_end", "pretrace_start", "prism", "prod", "projected_through", "pwr",
    "quadratic_spline", "quadric", "quartic", "quaternion", "quick_color", "quick_colour", "quilted", "radial",
    "radians", "radiosity", "radius", "rainbow", "ramp_wave", "rand", "range", "ratio", "read", "reciprocal",
    "recursion_limit", "red", "reflection", "reflection_exponent", "refraction", "render", "repeat", "rgb",
    "rgbf", "rgbft", "rgbt", "right", "ripples", "rotate", "roughness", "samples", "save_file", "scale",
    "scallop_wave", "scattering", "seed", "select", "shadowless", "sin", "sine_wave", "sinh", "size", "sky",
    "sky_sphere", "slice", "slope", "slope_map", "smooth", "smooth_triangle", "solid", "sor", "spacing",
    "specular", "sphere", "sphere_sweep", "spherical", "spiral1", "spiral2", "spline", "split_union",
    "spotlight", "spotted", "sqr", "sqrt", "statistics", "str", "strcmp", "strength", "strlen", "strlwr",
    "strupr", "sturm", "substr", "sum", "superellipsoid", "switch", "sys", "t", "tan", "tanh", "target", "text",
    "texture", "texture_list", "texture_map", "tga", "thickness", "threshold", "tiff", "tightness", "tile2",
    "tiles", "tolerance", "toroidal", "torus", "trace", "transform", "translate", "transmit", "triangle",
    "triangle_wave", "true", "ttf", "turb_depth", "turbulence", "type", "u", "u_steps", "ultra_wide_angle",
    "undef", "union", "up", "use_alpha", "use_color", "use_colour", "use_index", "utf8", "uv_indices",
    "uv_mapping", "uv_vectors", "v", "v_steps", "val", "variance", "vaxis_rotate", "vcross", "vdot", "version",
    "vertex_vectors", "vlength", "vnormalize", "vrotate", "vstr", "vturbulence", "warning", "warp",
    "water_level", "waves", "while", "width", "wood", "wrinkles", "write", "x", "y", "yes", "z",
};

// Vivid's words: the primitives and the words inside them that its scene
// text uses, and the statements of a scene file.
constexpr std::string_view vivid_words[] = {
    "ambient",     "angle",     "apex",      "apex_radius", "at",        "background", "base",
    "base_radius", "center",    "clip",      "clip_pop",    "color",     "cone",       "define",
    "diffuse",     "from",      "global_clip", "include",   "light",     "normal",     "patch",
    "polygon",     "radius",    "resolution", "ring",       "rotate",    "scale",      "shine",
    "specular",    "sphere",    "studio",    "surface",     "transform", "transform_pop", "translate",
    "transparent", "type",      "up",
};

// PolyRay's: its objects, their modifiers and the statements of a file.
constexpr std::string_view polyray_words[] = {
    "ambient",     "angle",    "aspect",   "at",        "background",  "blob",   "bounding_box", "box",
    "color",       "cone",     "cylinder", "define",    "diffuse",     "disc",   "else",         "from",
    "haze",        "if",       "include",  "lathe",     "light",       "noise",  "object",       "polygon",
    "polynomial",  "reflection", "resolution", "rotate", "scale",      "shear",  "specular",     "sphere",
    "spot_light",  "static",   "surface",  "sweep",     "texture",     "torus",  "translate",    "transmission",
    "up",          "viewpoint",
};

// Compares against plain ASCII ranges instead of asking the C library, so the locale has no say
// and a negative char needs no cast: both bytes of a UTF-8 é fall outside the ranges. The
// underscore counts as a letter, which lets it open a name.
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The emptiness test has to come first, because front() on an empty view is undefined. A digit is
// refused only in first place: 2ball fails at once, ball2 passes, and ball-2 fails later, at the
// hyphen.
bool is_identifier(std::string_view name) {
    if (name.empty() || !is_letter(name.front())) return false;
    // Accepting digits here cannot let one lead the name, since the first character has already
    // passed as a letter.
    return std::all_of(name.begin(), name.end(), [](char c) { return is_letter(c) || is_digit(c); });
}

// Matches whole words, byte for byte: with the POV-Ray table, sphere is found, while Sphere and
// sphere1 are not. The scan runs from the front and does not rely on the order of the table, so a
// word added out of place is still found.
bool listed(std::span<const std::string_view> words, std::string_view name) {
    return std::find(words.begin(), words.end(), name) != words.end();
}

}  // namespace

// The outcome depends on the target as well as on the name: box is refused for POV-Ray and PolyRay
// but accepted for Vivid, whose table lacks it, and studio is refused for Vivid alone. A refusal
// quotes the name and has no final full stop or line break.
std::string name_problem(Target target, std::string_view name) {
    std::string_view reader;
    std::span<const std::string_view> words;
    // Each case must set both variables or return. A target that got past the switch without doing
    // so would meet an empty table, in which no reserved word is found, and a message with a gap
    // where the reader's name belongs.
    switch (target) {
        case Target::povray:
            reader = "POV-Ray";
            words = povray_words;
            break;
        case Target::vivid:
            reader = "Vivid";
            words = vivid_words;
            break;
        case Target::polyray:
            reader = "PolyRay";
            words = polyray_words;
            break;
        // Leaves before either test, so even an empty name or one with spaces passes for this
        // target.
        case Target::glb: return {};
    }
    // Only the opening quote is set here; each failing branch starts its text with the closing
    // one. When both tests pass, the string is dropped.
    std::string why = "'";
    why += name;
    // Every word in the tables is itself a valid identifier, so no name can fail both tests. For
    // 2ball and Vivid the text begins: '2ball' is not a name Vivid can read. An empty name ends
    // here too, shown as a bare pair of quotes.
    if (!is_identifier(name)) {
        why += "' is not a name ";
        why += reader;
        why += " can read: a name is a letter or _ followed by letters, digits and _";
        return why;
    }
    // For box and POV-Ray this gives: 'box' is a reserved word of POV-Ray, which cannot read it as
    // a name.
    if (listed(words, name)) {
        why += "' is a reserved word of ";
        why += reader;
        why += ", which cannot read it as a name";
        return why;
    }
    return {};
}

}  // namespace vorn
