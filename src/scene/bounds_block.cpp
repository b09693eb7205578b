/*
 * Turns a minimum and a maximum corner into a bounding object and the range comments below it.
 * write_bounds works out the centre, the half sizes and the sphere's radius, then widens the
 * corners, and the radius when a sphere is wanted, by the fudge percentage. The object is written
 * from the widened values, while write_range_line gets the unwidened ones. Nothing is kept between
 * calls: the extents and the scene's options decide the output.
 */
#include "scene/bounds_block.h"

#include <cmath>
#include <string_view>

#include "base/dialect.h"
#include "scene/emit.h"
#include "scene/vectors.h"

namespace vorn {
namespace {

// Builds one line in four pieces, of which the last ends it. With min 0 and max 10 the label is
// followed by "-range: 0 to 10, ctr 5, rad 5", decimals aside.
void write_range_line(SceneWriter& scene, int depth, std::string_view label, double min, double max,
                      double centre, double half) {
    emit_indented(scene, depth, label, "-range: ", format_number(scene, min));
    emit(scene, " to ", format_number(scene, max));
    emit(scene, ", ctr ", format_number(scene, centre));
    emit_line(scene, ", rad ", format_number(scene, half));
}

}  // namespace

void write_bounds(SceneWriter& scene, BoundsScope scope, int depth, const Extents& extents) {
    const bool cluster = scope == BoundsScope::cluster;
    const Point3& min = cluster ? extents.cluster_min : extents.overall_min;
    const Point3& max = cluster ? extents.cluster_max : extents.overall_max;

    const Point3 centre{(max.x + min.x) * 0.5, (max.y + min.y) * 0.5, (max.z + min.z) * 0.5};
    // The bounds' half size is the centre's distance to the maximum, not
    // the header's half side: the two can round apart (see the header).
    const Point3 centre_to_max{std::fabs(max.x - centre.x), std::fabs(max.y - centre.y), std::fabs(max.z - centre.z)};
    // The half-diagonal: a sphere of the largest half-side would leave the
    // box's corners, and the dots standing there, outside their own bound.
    double radius = std::sqrt(centre_to_max.x * centre_to_max.x + centre_to_max.y * centre_to_max.y +
                              centre_to_max.z * centre_to_max.z);
    // The percentage is taken of the half size and applied on both sides. For x from 0 to 10 and a
    // fudge of 10 the half size is 5, so low is -0.5 and high is 10.5; at 0 the corners stay
    // exactly min and max.
    const double factor = scene.options.fudge_percent != 0.0 ? scene.options.fudge_percent / 100.0 : 0.0;

    const Point3 low{min.x - centre_to_max.x * factor, min.y - centre_to_max.y * factor,
                     min.z - centre_to_max.z * factor};
    const Point3 high{max.x + centre_to_max.x * factor, max.y + centre_to_max.y * factor,
                      max.z + centre_to_max.z * factor};
    if (scene.options.bound_with_spheres) radius = radius + radius * factor;

    const Dialect& words = dialect_of(scene.options.target);
    // A target with no opening words gets no bounding object, but its range lines are still
    // written.
    if (!words.bound_open.empty()) {
        emit_indented(scene, depth, words.bound_open);
        if (!scene.options.verbose_bounding) {
            if (!scene.options.bound_with_spheres) {
                emit(scene, words.bound_box);
                emit_vector(scene, low.x, low.y, low.z, Trailer::comma);
                emit_vector(scene, high.x, high.y, high.z, Trailer::space);
            } else {
                emit(scene, "sphere { ");
                emit_vector(scene, centre.x, centre.y, centre.z, Trailer::comma);
                emit(scene, format_number(scene, radius), " ");
            }
        } else {
            if (!scene.options.bound_with_spheres) {
                emit(scene, "box { ");
                // The verbose box is given about the origin, and the translate below puts it back:
                // -0.5 to 10.5 around centre 5 becomes -5.5 to 5.5.
                emit_vector(scene, low.x - centre.x, low.y - centre.y, low.z - centre.z, Trailer::comma);
                emit_vector(scene, high.x - centre.x, high.y - centre.y, high.z - centre.z, Trailer::space);
            } else {
                emit(scene, "sphere { ");
                emit_vector(scene, 0.0, 0.0, 0.0, Trailer::comma);
                // A unit sphere at the origin is scaled before it is translated; the other way
                // round the scale would move its centre too.
                emit(scene, "1 scale ", format_number(scene, radius), " ");
            }
            emit(scene, "translate ");
            emit_vector(scene, centre.x, centre.y, centre.z, Trailer::space);
        }
        emit_line(scene, words.bound_close);
    }

    write_range_line(scene, depth, words.range_labels[0], min.x, max.x, centre.x, centre_to_max.x);
    write_range_line(scene, depth, words.range_labels[1], min.y, max.y, centre.y, centre_to_max.y);
    write_range_line(scene, depth, words.range_labels[2], min.z, max.z, centre.z, centre_to_max.z);

    if (scene.options.fudge_percent != 0.0)
        emit_line_indented(scene, depth, "// fudge:   ", format_number(scene, scene.options.fudge_percent));
}

}  // namespace vorn
