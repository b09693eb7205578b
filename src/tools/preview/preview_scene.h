#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::preview {

// Raised when a file cannot be previewed; the text is meant for the user.
struct PreviewError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A box in scene coordinates.
struct Box {
    std::array<double, 3> min{};
    std::array<double, 3> max{};
};

// What the wrapper scene needs to know about one VORN output file.
struct OutputFacts {
    std::string raytracer;            // "POV-Ray 2.0", "Vivid 2.0", "PolyRay"
    Box extents;                      // from the header's "Object extents" lines
    std::string object_name;          // the declared object, "" when the file's top level holds it
    std::vector<std::string> textures;  // texture names the scene text refers to, in order of first use
    std::string general_texture;      // the header's texture names ("None" when not given)
    std::string sphere_texture;
    std::string cone_texture;
    bool has_declarations = false;    // the data marker is present
    // Declarations that the file uses but does not hold (option d), as
    // scene text in the file's own dialect, in the order they must stand.
    std::string supplied_declarations;
};

bool is_povray(const OutputFacts& facts);

// Reads the header and the scene text. Throws PreviewError when the text
// is not VORN output or lacks something the wrapper cannot do without.
// Vivid and PolyRay output is read too (is_povray tells them apart).
OutputFacts read_output_facts(std::string_view text);

struct WrapperOptions {
    std::string include_name = "vorn_object.inc";  // as written in #include
    std::array<double, 3> background{0.0, 0.0, 0.0};
    // Every texture name gets the default texture: pictures that differ
    // only in where textures are written then come out the same.
    bool uniform_textures = false;
    // When set: the file's absolute name, included from wherever povray
    // runs while the file is there; the include name, relative to the
    // wrapper's folder, serves a scene moved with the file.
    std::string include_elsewhere;
};

// Camera and light placed so that the whole box is in view from the front,
// a little from the right and above; y is up.
std::string camera_and_light(const Box& box);

// The default textures: "#default" for untextured primitives, and one
// plain texture declared for every name in `textures`.
std::string texture_declarations(const OutputFacts& facts, bool uniform = false);

// The first part of the wrapper, in POV-Ray 3.7: version, settings,
// background, camera and light, textures. A scene of one's own that
// follows it is seen exactly as the file's object would be.
std::string scene_preamble(const OutputFacts& facts, const WrapperOptions& options);

// The whole wrapper scene for POV-Ray 3.7: settings, camera and light,
// textures, the file's text read as POV-Ray 2.0 through #include, and the
// object instantiated when it is declared.
std::string build_wrapper(const OutputFacts& facts, const WrapperOptions& options);

// A plain fixed-point number for scene text.
std::string scene_number(double value);

}  // namespace vorn::preview
