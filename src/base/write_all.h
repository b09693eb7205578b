#pragma once

#include <cstddef>

namespace vorn {

// Writes all `size` bytes of `data` to `fd`: a partial write goes on from
// where it stopped, and an interrupted one (EINTR) is tried again, always.
// Returns 0, or the errno of the write that failed, which errno then holds
// too (ENOSPC for a write that took nothing). It calls nothing but
// write(2), so a signal handler may call it; the handler keeps errno.
int write_all(int fd, const void* data, std::size_t size) noexcept;

}  // namespace vorn
