// Placeholders so that the program links while the multi-union and Vivid
// writers are being built; each throws. Removed, whole, when they land.
#include "layouts/multi_layouts.h"
#include "layouts/vivid_layouts.h"
#include "run/messages.h"

namespace vorn {

void write_multi_povray(RunContext&, DotRecord&, DotRecord&, Extents&) { fatal_error("layout not built yet"); }
void write_multi_polyray(RunContext&, DotRecord&, DotRecord&, Extents&) { fatal_error("layout not built yet"); }
void write_single_vivid(RunContext&, DotRecord&, DotRecord&, Extents&) { fatal_error("layout not built yet"); }
void write_spheres_vivid(RunContext&, DotRecord&, bool, Extents&) { fatal_error("layout not built yet"); }
void write_cones_vivid(RunContext&, DotRecord&, DotRecord&, Extents&) { fatal_error("layout not built yet"); }
void write_multi_vivid(RunContext&, DotRecord&, DotRecord&, Extents&) { fatal_error("layout not built yet"); }

}  // namespace vorn
