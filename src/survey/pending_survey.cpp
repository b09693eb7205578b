// Placeholders so that the program links while the survey, bounding,
// header and declarations are being built; each throws. Removed, whole,
// when they land.
#include "run/messages.h"
#include "scene/declarations_block.h"
#include "scene/header_block.h"
#include "survey/dispatch.h"
#include "survey/extents.h"
#include "survey/survey.h"

namespace vorn {

DotExtent dot_extent(const DotRecord&) { fatal_error("survey not built yet"); }
void reset_extents(Extents&, const DotRecord&) { fatal_error("survey not built yet"); }
void start_cluster_extents(Extents&, const DotRecord&) { fatal_error("survey not built yet"); }
void add_dot_to_extents(const DotRecord&, Extents&) { fatal_error("survey not built yet"); }
bool bounding_requested(const RunContext&) { fatal_error("survey not built yet"); }
void write_bounds(RunContext&, BoundsScope, int, const Extents&) { fatal_error("survey not built yet"); }
void write_header_block(RunContext&, const Point3&, const Point3&) { fatal_error("survey not built yet"); }
void write_declarations_block(RunContext&, const Point3&, const Point3&) { fatal_error("survey not built yet"); }
void survey_input(RunContext&) { fatal_error("survey not built yet"); }
void dispatch_layout(RunContext&, DotRecord&, DotRecord&, Extents&) { fatal_error("survey not built yet"); }

}  // namespace vorn
