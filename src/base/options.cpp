/*
 * Settles the choices that follow from several option flags at once, so it has to run after the
 * flags are set and before the derived fields are read.
 */
#include "base/options.h"

namespace vorn {

void derive_options(Options& o) {
    if (o.exclude_common_all) {
        o.exclude_common_x = true;
        o.exclude_common_y = true;
        o.exclude_common_z = true;
        o.exclude_common_r = true;
    }
    // The first flag set wins: verbose beats both variants, and none gives basic.
    o.sphere_form = o.sphere_verbose    ? SphereForm::verbose
                    : o.sphere_variant1 ? SphereForm::polar
                    : o.sphere_variant2 ? SphereForm::cylindrical
                                        : SphereForm::basic;
    o.bounded = o.bound_summary || o.bound_with_spheres || o.verbose_bounding;
    // Multi comes first because the flags below it also shape each cluster.
    o.layout = o.multi_unions    ? LayoutForm::multi
               : o.spheres_only  ? LayoutForm::spheres_only
               : o.cones_only    ? LayoutForm::cones_only
               : o.group_by_type ? LayoutForm::grouped
                                 : LayoutForm::single;
}

}  // namespace vorn
