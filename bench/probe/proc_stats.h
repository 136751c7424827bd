#pragma once

// What the kernel says about one running process: memory, CPU time and context switches.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>

namespace bench {

struct TMemory {
    long vmRssKb = 0;
    long pssKb = 0;
    long pssAnonKb = 0;
    long pssFileKb = 0;
    // Pages no other process maps: unlike Pss, not lowered when other programs on the
    // machine happen to map the same libraries.
    long privateKb = 0;
    int threads = 0;
};

std::optional<TMemory> ReadMemory(pid_t pid);

// Whether the process maps a file whose name ends in `fileName` (a library it has loaded).
bool MapsFile(pid_t pid, const std::string& fileName);

struct TThreadCpu {
    std::int64_t cpuNs = 0;
    long voluntarySwitches = 0;
    long involuntarySwitches = 0;
};

// Per thread, so that a thread started between two samples is counted from zero.
struct TCpuSample {
    std::map<pid_t, TThreadCpu> threads;
    long clockTicks = 0;
};

std::optional<TCpuSample> ReadCpu(pid_t pid);

struct TCpuDelta {
    std::int64_t cpuNs = 0;
    long clockTicks = 0;
    long wakeUps = 0;
    long mainThreadWakeUps = 0;
    long preemptions = 0;
};

// Wake-ups are voluntary switches, each one a sleep that ended; preemptions are the others.
TCpuDelta Difference(const TCpuSample& before, const TCpuSample& after, pid_t mainThread);

} // namespace bench
