/*
 * Pushes a buffer out through repeated write calls until none is left; a size of 0 makes no call
 * and succeeds.
 */
#include "base/write_all.h"

#include <cerrno>

#include <unistd.h>

namespace vorn {

int write_all(int fd, const void* data, std::size_t size) noexcept {
    const char* from = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, from, size);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return errno;
        // Without this exit, a write that takes nothing could repeat forever.
        if (written == 0) {
            errno = ENOSPC;
            return ENOSPC;
        }
        from += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

}  // namespace vorn
