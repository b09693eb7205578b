// Placeholders so that the program links while the primitive writers are
// being built; each throws. Removed, whole, when they land.
#include "run/messages.h"
#include "scene/dot_writer.h"
#include "scene/link_geometry.h"
#include "scene/link_writer.h"
#include "scene/pre_transforms.h"
#include "scene/vectors.h"

namespace vorn {

// The parameters have no names because no body reads them. Their types still have to match the
// declaration exactly, or this would define another overload and callers of the declared one would
// fail to link.
void emit_point_vector(RunContext&, double, double, double, bool) { fatal_error("scene writers not built yet"); }
void emit_point_triple(RunContext&, double, double, double) { fatal_error("scene writers not built yet"); }
void emit_vector(RunContext&, double, double, double, Trailer) { fatal_error("scene writers not built yet"); }
void emit_triple(RunContext&, double, double, double) { fatal_error("scene writers not built yet"); }
void end_macro_line(RunContext&) { fatal_error("scene writers not built yet"); }
// There is no return statement because fatal_error leaves by throwing. If it came back, running
// off the end of a function that returns a value would be undefined behaviour.
LinkGeometry compute_link_geometry(const DotRecord&, const DotRecord&) { fatal_error("scene writers not built yet"); }
// Throws before the point is touched, so the caller's coordinates stay as they were.
void rotate_point(Point3&, int, double) { fatal_error("scene writers not built yet"); }
void write_dot(RunContext&, const DotRecord&, int) { fatal_error("scene writers not built yet"); }
void write_link(RunContext&, const DotRecord&, const DotRecord&, int) { fatal_error("scene writers not built yet"); }
void emit_cone_texture_block(RunContext&) { fatal_error("scene writers not built yet"); }
void emit_cone_texture_name(RunContext&) { fatal_error("scene writers not built yet"); }
void write_pre_transforms(RunContext&) { fatal_error("scene writers not built yet"); }

}  // namespace vorn
