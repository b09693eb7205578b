#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "input/dot_record.h"
#include "input/input_file.h"
#include "input/variable_table.h"
#include "run/progress_display.h"
#include "scene/output_file.h"

namespace vorn {

// The ray tracer the scene text is written for.
enum class Target : std::int16_t {
    target_povray = 0,   // POV-Ray 2.0, the default
    target_vivid = 1,    // option v
    target_polyray = 2,  // option p
    target_glb = 3,      // option glb: binary glTF 2.0, no scene text
};

// How spheres are written; chosen on the first sphere of the run.
enum class SphereForm : int {
    sphere_form_unset = 999,
    sphere_form_basic = 0,
    sphere_form_verbose = 1,
    sphere_form_polar = 2,
    sphere_form_cylindrical = 3,
};

// Everything one run knows. One per run, owned by run_main, handed by
// reference to every operation. The run-wide state that belongs to single
// operations (variables, sphere form, number text) lives here too, so that
// one process can perform several runs one after another.
struct RunContext {
    InputFile input_file;
    OutputFile output_file;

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
    Target target = Target::target_povray;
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

    // Counted by the survey pass and the writers; 64-bit so that no file
    // is too long to count.
    std::int64_t dot_count = 0;
    std::int64_t dots_written = 0;
    std::int64_t links_written = 0;
    std::int64_t union_count = 0;
    std::int64_t single_count = 0;
    DotRecord last_dot{};

    bool common_x = true;
    bool common_y = true;
    bool common_z = true;
    bool common_r = true;
    bool exclude_common_all = false;  // vxa
    bool exclude_common_x = false;    // vxx
    bool exclude_common_y = false;    // vxy
    bool exclude_common_z = false;    // vxz
    bool exclude_common_r = false;    // vxr

    // Set by the layout writers to steer the primitive writers.
    bool last_in_macro = false;
    bool texture_this_link = false;
    bool join_next = false;
    bool per_primitive_transforms = true;

    std::uint64_t saved_position = 0;
    std::uint64_t saved_position_2 = 0;

    VariableTable variables{};
    SphereForm sphere_form = SphereForm::sphere_form_unset;
    // The formatter's number text; wide enough for any finite double at
    // nine places.
    std::array<char, 400> number_text{};

    // The screen, or null when there is none (option qt, no terminal).
    ProgressDisplay* progress = nullptr;
};

inline void tick_progress(RunContext& ctx) {
    if (!ctx.quiet && ctx.progress != nullptr) ctx.progress->tick_progress();
}
inline void show_dot_count(RunContext& ctx) {
    if (!ctx.quiet && ctx.progress != nullptr) ctx.progress->show_dot_count(ctx.dots_written);
}
inline void show_link_count(RunContext& ctx) {
    if (!ctx.quiet && ctx.progress != nullptr) ctx.progress->show_link_count(ctx.links_written);
}

}  // namespace vorn
