// Placeholders so that the program links while the single-object and
// type-grouped writers are being built; each throws. Removed, whole, when
// they land.
#include "layouts/grouped_layouts.h"
#include "layouts/single_layouts.h"
#include "run/messages.h"

namespace vorn {

void write_single_povray(RunContext&, DotRecord&, DotRecord&, Extents&) { fatal_error("layout not built yet"); }
void write_single_polyray(RunContext&, DotRecord&, DotRecord&, Extents&) { fatal_error("layout not built yet"); }
void write_spheres_povray(RunContext&, DotRecord&, Extents&) { fatal_error("layout not built yet"); }
void write_cones_povray(RunContext&, DotRecord&, DotRecord&, Extents&) { fatal_error("layout not built yet"); }
void write_grouped_povray(RunContext&, DotRecord&, DotRecord&, Extents&) { fatal_error("layout not built yet"); }
void write_spheres_polyray(RunContext&, DotRecord&, Extents&) { fatal_error("layout not built yet"); }
void write_cones_polyray(RunContext&, DotRecord&, DotRecord&, Extents&) { fatal_error("layout not built yet"); }
void write_grouped_polyray(RunContext&, DotRecord&, DotRecord&, Extents&) { fatal_error("layout not built yet"); }

}  // namespace vorn
