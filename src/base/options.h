#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// The ray tracer the scene text is written for.
enum class Target : std::int16_t {
    povray = 0,   // POV-Ray 2.0, the default
    vivid = 1,    // option v
    polyray = 2,  // option p
    glb = 3,      // option glb: binary glTF 2.0, no scene text
};

// How spheres are written.
enum class SphereForm : int {
    basic = 0,        // centre and radius
    verbose = 1,      // sv: a unit sphere scaled and moved
    polar = 2,        // sv1: moved out along x, then turned
    cylindrical = 3,  // sv2: moved out and up, then turned
};

// Which layout writer turns the dots into scene text.
enum class LayoutForm : int {
    single,        // one object of spheres and links in file order
    spheres_only,  // so
    cones_only,    // co
    grouped,       // g: the spheres, then the links
    multi,         // m: one object a cluster (so, co and g shape each cluster)
};

// The glTF root's name when n names none, and what the header shows for a
// name not given.
inline constexpr std::string_view default_object_name = "Your_Thing";
inline constexpr std::string_view no_name = "None";

// What the run uses, derived once from the words by derive_options (in
// app/) and read through a const reference for the rest of the run. What
// was typed stays with option parsing; nothing here needs its words again.
struct Options {
    std::string input_name = "VORN.VRN";
    std::string output_name = "VORN.INC";  // VORN.GLB for glb
    std::optional<std::string> object_name;
    std::optional<std::string> texture_name;
    std::optional<std::string> sphere_texture_name;
    std::optional<std::string> cone_texture_name;
    Target target = Target::povray;

    LayoutForm layout = LayoutForm::single;
    SphereForm sphere_form = SphereForm::basic;
    // so, co and g shape every cluster of m too.
    bool spheres_only = false;   // so
    bool cones_only = false;     // co
    bool group_by_type = false;  // g
    bool connect_ends = false;   // c

    bool quadric_spheres = false;  // qs
    bool quadric_cones = false;    // qc
    bool cone_verbose = false;     // cv
    bool pre_scalars = false;      // sc

    bool bounded = false;             // b, bs or bv
    bool bound_with_spheres = false;  // bs
    bool verbose_bounding = false;    // bv
    double fudge_percent = 0.0;       // f

    bool no_declarations = false;  // d
    int decimal_places = 6;        // 0 to 9
    // The common values never written as their names: vxa, or each of
    // vxx, vxy, vxz, vxr (vxa sets all four); the header tells vxa apart.
    bool exclude_common_all = false;
    bool exclude_common_x = false;
    bool exclude_common_y = false;
    bool exclude_common_z = false;
    bool exclude_common_r = false;

    int glb_segments = 24;         // gs
    int glb_sphere_segments = 24;  // gss, else as gs
    bool glb_instancing = false;   // gi
    bool glb_nodes = false;        // gn
    bool glb_meshes = false;       // gm
    bool glb_float = false;        // gf
    bool glb_camera = false;       // gc

    bool quiet = false;  // qt
    int threads = 0;     // j; 0: one per core
};

}  // namespace vorn
