#pragma once

// The resident memory of this process, as the kernel reports it.

#include <optional>

namespace reliability {

// VmRSS of /proc/self/status in kibibytes, after the allocator has returned its free memory
// to the system; nothing where /proc is not available.
std::optional<long> ResidentKiB();

} // namespace reliability
