#include "process_memory.h"

#include <fstream>
#include <malloc.h>
#include <sstream>
#include <string>

namespace reliability {

std::optional<long> ResidentKiB() {
    // Freed memory that the allocator merely keeps for later is not a leak; hand it back first
    // so that two readings compare what is really in use.
    malloc_trim(0);
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            std::istringstream fields(line.substr(6));
            long kib = 0;
            if (fields >> kib) {
                return kib;
            }
        }
    }
    return std::nullopt;
}

} // namespace reliability
