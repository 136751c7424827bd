#pragma once

// The resident memory of this process, as the kernel reports it.

#include <optional>

namespace reliability {

// AddressSanitizer keeps freed memory in quarantine and maps shadow memory as it goes, so
// resident memory says nothing about leaks there; LeakSanitizer checks those instead.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool ResidentMemoryShowsLeaks = false;
#else
inline constexpr bool ResidentMemoryShowsLeaks = true;
#endif

// VmRSS of /proc/self/status in kibibytes, after the allocator has returned its free memory
// to the system; nothing where /proc is not available.
std::optional<long> ResidentKiB();

} // namespace reliability
