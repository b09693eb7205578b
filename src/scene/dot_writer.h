#pragma once

#include "base/dot_record.h"
#include "run/run_context.h"
#include "scene/place.h"

namespace vorn {

// One sphere line for the run's target and sphere form, placed as the
// layout says.
void write_dot(RunContext& ctx, const DotRecord& dot, const Place& place);

// The pieces the sphere forms share.
void emit_pov_sphere_head(RunContext& ctx, const DotRecord& dot, const Place& place);
void emit_polyray_sphere_head(RunContext& ctx, const DotRecord& dot, const Place& place);
void emit_sphere_texture_block(RunContext& ctx);
void emit_sphere_texture_name(RunContext& ctx);

}  // namespace vorn
