#include "app/usage_text.h"

namespace vorn {

std::string_view usage_text() {
    return R"(Usage: vorn [option ...]
       vorn --help | -h | --version

Converts a dots file into scene text for a ray tracer: a sphere at every
dot and a cone joining each dot to the next, tangent to both spheres.
Without options vorn shows its help screen. Options are short words in any
case, with an optional "-" or "/" in front; an argument may follow its
keyword in the same word (ofile.inc) or be the next word.

Files and names:
  i FILE        input dots file; "-" is standard input (default: VORN.VRN)
  o FILE        output scene file, not the input; "-" is standard output
                                                       (default: VORN.INC)
  n NAME        declare the object under this name     (default: unnamed)
  tu TEXTURE    texture of the whole object            (default: none)
  ts TEXTURE    texture of the spheres; also st        (default: none)
  tc TEXTURE    texture of the cones; also ct          (default: none)

Target:
  v             Vivid 2.0 scene text                   (default: POV-Ray 2.0)
  p             PolyRay scene text                     (default: POV-Ray 2.0)
  glb           a binary glTF 2.0 file instead of scene text; the output
                then defaults to VORN.GLB              (default: POV-Ray 2.0)
  gs COUNT      glb: segments around each cone, and sphere unless gss,
                3 to 256                               (default: 24)
  gss COUNT     glb: segments around each sphere, 3 to 256
                                                       (default: as gs)
  gn            glb: a node per dot, each the one unit sphere (the default)
  gm            glb: the spheres in the meshes of the parts, beside the cones
  gi            glb: the spheres through EXT_mesh_gpu_instancing
  gf            glb: every number a 32-bit float, no KHR_mesh_quantization
                                                       (default: quantised)
  gc            glb: a camera and two lights           (default: none)
  With glb the options that only shape scene text are refused: sv sv1 sv2
  cv qs qc sc d vxa vxx vxy vxz vxr, the digits 0 ... 9, and b bs bv f.

Structure:
  so            spheres only                           (default: both)
  co            cones only                             (default: both)
  c             connect the last dot back to the first (default: open chain)
  m             one nested union per cluster           (default: one object)
  g             spheres and cones in groups of their own
                                                       (default: interleaved)

Primitive forms:
  qs            quadric spheres (POV-Ray, PolyRay)     (default: spheres)
  qc            quadric cones (POV-Ray)                (default: cones)
  sv            verbose spheres: a unit sphere scaled and moved
  sv1, sv2      two alternative sphere placements      (default: basic)
  cv            verbose cones: a unit cone scaled, turned and moved
                                                       (default: basic)
  sc            editable pre-texture transforms (POV-Ray, PolyRay)
                                                       (default: none)

Bounding:
  b             bounding objects for every cluster and the whole object
                                                       (default: none)
  bs            bound with spheres (POV-Ray)           (default: boxes)
  bv            verbose bounding objects (POV-Ray)     (default: plain)
  f PERCENT     enlarge the bounding objects by PERCENT, its integer part
                (POV-Ray, PolyRay)                     (default: 0)

Declarations and numbers:
  d             no declarations block: the scene must declare the values
                shared by every dot (XX YY ZZ RR) itself  (default: written)
  vxa           never write shared values as XX, YY, ZZ, RR
  vxx, vxy, vxz, vxr
                never write the shared x, y, z or radius as its name
                                                       (default: replace)
  0 ... 9       digits after the decimal point         (default: 6)
  qt            quiet: no banner, progress or summary  (default: shown)

Speed:
  j COUNT       convert with COUNT threads, 1 to 1024; j 1 reads and
                writes in one thread, in file order    (default: one per core)

Dots file, one item per line:
  ; note                  a comment
  (empty line)            ends the current cluster
  R = 0.25                assigns a variable A to Z; done on every read
  0 0 0 0.5               a dot: x y z radius, four numbers and spaces
  1.5, 0, -2, R*2         a dot: four expressions separated by commas;
                          variables work only in this form
Expressions: numbers, A to Z, ( ), + - * / % ^. "%" is the remainder of
the integer parts; "^" binds right to left, raises to the integer part of
an exponent of 2 or more, gives 1 for 0 and the base itself for any other
exponent (2^-1 is 2). Every radius must be greater than 0; two dots in a
row must not share a centre.

Exit status: 0 when the conversion is complete or help was shown, 1 after
any error, reported on standard output by a line starting "VORN ERR:" and
on standard error by a line that says where and why.

The manual: man vorn (docs/vorn.1 in the source tree).
)";
}

std::string_view version_text() { return "vorn 3.0\n"; }

}  // namespace vorn
