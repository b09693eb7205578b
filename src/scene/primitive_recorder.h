#pragma once

#include "base/dot_record.h"
#include "scene/place.h"

namespace vorn {

// Takes the spheres and links instead of writing them, so that others can
// write them later, each exactly as write_dot and write_link would have
// at that point of the text.
class PrimitiveRecorder {
public:
    virtual ~PrimitiveRecorder() = default;
    virtual void record_dot(const DotRecord& dot, const Place& place) = 0;
    virtual void record_link(const DotRecord& first, const DotRecord& second, const Place& place) = 0;
};

}  // namespace vorn
