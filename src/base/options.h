#pragma once

#include <cstdint>
#include <string>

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

// What the command line asked for. Made once by parse_options and read
// through a const reference for the rest of the run.
struct Options {
    std::string input_name = "VORN.VRN";
    std::string output_name = "VORN.INC";
    std::string object_name = "Your_Thing";
    std::string texture_name = "None";
    std::string cone_texture_name = "None";
    std::string sphere_texture_name = "None";

    double fudge_percent = 0.0;
    bool bound_summary = false;       // b
    bool group_by_type = false;       // g
    bool bound_with_spheres = false;  // bs
    bool verbose_bounding = false;    // bv
    bool connect_ends = false;        // c
    bool quadric_spheres = false;     // qs
    bool quadric_cones = false;       // qc
    bool sphere_verbose = false;      // sv
    bool sphere_variant1 = false;     // sv1
    bool sphere_variant2 = false;     // sv2
    bool cone_verbose = false;        // cv
    bool multi_unions = false;        // m
    bool object_named = false;        // n
    bool no_declarations = false;     // d
    bool quiet = false;               // qt
    int decimal_places = 6;           // 0 to 9
    Target target = Target::povray;
    bool pre_scalars = false;         // sc
    bool spheres_only = false;        // so
    bool cones_only = false;          // co
    bool sphere_texture_named = false;
    bool cone_texture_named = false;
    bool texture_named = false;
    bool output_named = false;        // o
    bool digits_named = false;        // 0 to 9
    int glb_segments = 24;            // gs
    bool glb_segments_named = false;
    bool glb_instancing = false;      // gi
    bool glb_nodes = false;           // gn
    bool glb_meshes = false;          // gm
    int glb_sphere_segments = 0;      // gss; 0: as gs
    bool glb_sphere_segments_named = false;
    bool glb_float = false;           // gf
    bool glb_camera = false;          // gc
    int threads = 0;                  // j; 0: one per core

    // vxa sets the four others too.
    bool exclude_common_all = false;  // vxa
    bool exclude_common_x = false;    // vxx
    bool exclude_common_y = false;    // vxy
    bool exclude_common_z = false;    // vxz
    bool exclude_common_r = false;    // vxr

    // Derived from the words above by derive_options.
    SphereForm sphere_form = SphereForm::basic;
    bool bounded = false;  // b, bs or bv
    LayoutForm layout = LayoutForm::single;

    bool operator==(const Options&) const = default;
};

// Sets the derived members from the others.
void derive_options(Options& options);

}  // namespace vorn
