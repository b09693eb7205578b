#pragma once

#include <cstddef>

namespace vorn {

// Where the bytes of a binary file go; the run's buffered writer in
// practice. Failures are the sink's to report.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void write(const void* bytes, std::size_t size) = 0;
};

}  // namespace vorn
