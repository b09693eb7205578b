#include "scene/pre_transforms.h"

#include "scene/emit.h"

namespace vorn {

void write_pre_transforms(RunContext& ctx) {
    // A layout that writes the transforms once on the enclosing union
    // switches them off for the primitives inside it.
    if (!ctx.per_primitive_transforms) return;
    if (!ctx.options.pre_scalars) return;
    if (ctx.options.target != Target::target_povray && ctx.options.target != Target::target_polyray) return;
    emit(ctx, "translate < transx1, transy1, transz1 > ", "scale < scalex1, scaley1, scalez1 > ",
         "translate < transx2, transy2, transz2 > ");
}

}  // namespace vorn
