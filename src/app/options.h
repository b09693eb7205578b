#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/options.h"

namespace vorn {

// What the command line said, word by word: a value that was not given is
// absent. The run reads none of it; derive_options makes what it reads.
struct TypedOptions {
    std::optional<std::string> input_name;           // i
    std::optional<std::string> output_name;          // o
    std::optional<std::string> object_name;          // n
    std::optional<std::string> texture_name;         // tu
    std::optional<std::string> sphere_texture_name;  // ts, st
    std::optional<std::string> cone_texture_name;    // tc, ct
    std::optional<std::string> fudge;                // f, as typed
    std::optional<int> decimal_places;               // 0 to 9
    std::optional<int> glb_segments;                 // gs
    std::optional<int> glb_sphere_segments;          // gss
    std::optional<int> threads;                      // j
    Target target = Target::povray;                  // v, p, glb

    bool bound_summary = false;       // b
    bool bound_with_spheres = false;  // bs
    bool verbose_bounding = false;    // bv
    bool group_by_type = false;       // g
    bool connect_ends = false;        // c
    bool multi_unions = false;        // m
    bool spheres_only = false;        // so
    bool cones_only = false;          // co
    bool quadric_spheres = false;     // qs
    bool quadric_cones = false;       // qc
    bool sphere_verbose = false;      // sv
    bool sphere_variant1 = false;     // sv1
    bool sphere_variant2 = false;     // sv2
    bool cone_verbose = false;        // cv
    bool pre_scalars = false;         // sc
    bool no_declarations = false;     // d
    bool quiet = false;               // qt
    bool exclude_common_all = false;  // vxa
    bool exclude_common_x = false;    // vxx
    bool exclude_common_y = false;    // vxy
    bool exclude_common_z = false;    // vxz
    bool exclude_common_r = false;    // vxr
    bool glb_instancing = false;      // gi
    bool glb_nodes = false;           // gn
    bool glb_meshes = false;          // gm
    bool glb_float = false;           // gf
    bool glb_camera = false;          // gc

    bool operator==(const TypedOptions&) const = default;
};

// What the run uses, made once from what was typed.
Options derive_options(const TypedOptions& typed);

// What the words after the program's name ask for.
struct CommandLine {
    // -h or --help (--version) stood where an option word may: nothing
    // else of the words counts.
    enum class Ask { run, help, version };
    Ask ask = Ask::run;
    TypedOptions typed;
    Options options;
    // What the run does with words it takes in a way their writer may not
    // have meant, before it converts: each "option 'WORD': warning: ...".
    std::vector<std::string> warnings;
};

// Ends the run on the first invalid word or combination; an explanation
// on standard error names the option and, for a word that is none, the
// options it comes close to.
CommandLine read_command_line(const std::vector<std::string>& words);

// What the run uses (the words ask for a run).
Options parse_options(const std::vector<std::string>& words);

}  // namespace vorn
