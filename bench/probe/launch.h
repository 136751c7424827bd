#pragma once

// Starts the program under measurement in a network namespace of its own and ends it.

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace bench {

enum class ENetwork { Isolated, IsolatedAsUser, Shared };

const char* NetworkName(ENetwork network);

struct TLaunched {
    pid_t pid = -1;
    ENetwork network = ENetwork::Shared;
    std::chrono::steady_clock::time_point execAt;
};

// The child writes how it was isolated into a pipe just before exec, so the caller knows
// without guessing and the start is stamped at exec rather than before the namespace was
// made; a failed exec ends the child with status 127. When `cpus` is not empty the child is
// kept to those processors from its exec on, as `taskset -c` would.
TLaunched Launch(const std::vector<std::string>& command, const std::vector<int>& cpus);

bool HasExited(pid_t pid);

// SIGTERM, then SIGKILL when it has not gone after a grace period.
void Stop(pid_t pid);

} // namespace bench
