/*
 * Samples a process's memory, CPU time and context switches from /proc, and subtracts two CPU
 * samples to get what was spent between them. The process may exit at any moment; a file that
 * cannot be opened reads as empty, which the readers turn into an unset optional or false.
 */
#include "proc_stats.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace bench {
namespace {

std::string ProcPath(pid_t pid, const std::string& rest) {
    return "/proc/" + std::to_string(pid) + "/" + rest;
}

// Reads "Key:   value kB" lines; a missing key stays unset.
std::map<std::string, long> ReadKeyedValues(const std::string& path) {
    std::map<std::string, long> values;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        std::istringstream rest(line.substr(colon + 1));
        long value = 0;
        // Text values such as that of "Name:" fail this extraction and are left out; "VmRSS: 1234
        // kB" stores 1234 and drops the unit.
        if (rest >> value) {
            values[line.substr(0, colon)] = value;
        }
    }
    return values;
}

std::optional<std::int64_t> ReadScheduledNs(const std::filesystem::path& taskDir) {
    std::ifstream file(taskDir / "schedstat");
    std::int64_t onCpuNs = 0;
    if (file >> onCpuNs) {
        return onCpuNs;
    }
    return std::nullopt;
}

// utime and stime are fields 14 and 15; the command name in parentheses may hold spaces.
std::optional<long> ReadClockTicks(pid_t pid) {
    std::ifstream file(ProcPath(pid, "stat"));
    std::string stat;
    std::getline(file, stat);
    const auto nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos) {
        return std::nullopt;
    }
    // Skipping ") " lands on field 3, the state; the loop then drops fields 3 to 13, so utime is
    // read next.
    std::istringstream fields(stat.substr(nameEnd + 2));
    std::string field;
    for (int index = 3; index < 14; ++index) {
        fields >> field;
    }
    long userTicks = 0;
    long systemTicks = 0;
    if (fields >> userTicks >> systemTicks) {
        return userTicks + systemTicks;
    }
    return std::nullopt;
}

} // namespace

bool MapsFile(pid_t pid, const std::string& fileName) {
    std::ifstream maps(ProcPath(pid, "maps"));
    std::string line;
    while (std::getline(maps, line)) {
        // The slash makes the whole file name count: "b.so" does not match a path ending in
        // "/lib.so".
        if (line.ends_with("/" + fileName)) {
            return true;
        }
    }
    return false;
}

std::optional<TMemory> ReadMemory(pid_t pid) {
    const auto status = ReadKeyedValues(ProcPath(pid, "status"));
    const auto rollup = ReadKeyedValues(ProcPath(pid, "smaps_rollup"));
    // An exited process not yet reaped still has a status file, but without VmRSS; it gives no
    // reading rather than zeros.
    if (!status.contains("VmRSS") || !rollup.contains("Pss")) {
        return std::nullopt;
    }
    const auto valueOf = [](const auto& values, const std::string& key) {
        const auto found = values.find(key);
        return found == values.end() ? 0L : found->second;
    };
    return TMemory{valueOf(status, "VmRSS"),
                   valueOf(rollup, "Pss"),
                   valueOf(rollup, "Pss_Anon"),
                   valueOf(rollup, "Pss_File"),
                   valueOf(rollup, "Private_Clean") + valueOf(rollup, "Private_Dirty"),
                   static_cast<int>(valueOf(status, "Threads"))};
}

std::optional<TCpuSample> ReadCpu(pid_t pid) {
    TCpuSample sample;
    std::error_code error;
    // With the error code, a process already gone gives an empty loop instead of an exception.
    for (const auto& task : std::filesystem::directory_iterator(ProcPath(pid, "task"), error)) {
        const auto status = ReadKeyedValues(task.path() / "status");
        const auto onCpuNs = ReadScheduledNs(task.path());
        // A thread can end between the listing and these reads; it is then skipped.
        if (!onCpuNs || !status.contains("voluntary_ctxt_switches")) {
            continue;
        }
        const auto tid = static_cast<pid_t>(std::stol(task.path().filename().string()));
        sample.threads[tid] = {*onCpuNs, status.at("voluntary_ctxt_switches"),
                               status.at("nonvoluntary_ctxt_switches")};
    }
    const auto ticks = ReadClockTicks(pid);
    if (error || sample.threads.empty() || !ticks) {
        return std::nullopt;
    }
    sample.clockTicks = *ticks;
    return sample;
}

TCpuDelta Difference(const TCpuSample& before, const TCpuSample& after, pid_t mainThread) {
    TCpuDelta delta;
    delta.clockTicks = after.clockTicks - before.clockTicks;
    // A thread new since the first sample is measured from zero, and one that has ended adds
    // nothing here. With cpuNs {10: 500} before and {10: 800, 12: 40} after, the sum is 300 + 40 =
    // 340.
    for (const auto& [tid, now] : after.threads) {
        const auto earlier = before.threads.find(tid);
        const TThreadCpu start = earlier == before.threads.end() ? TThreadCpu{} : earlier->second;
        delta.cpuNs += now.cpuNs - start.cpuNs;
        // A voluntary switch means the thread gave up the CPU to wait, so these stand for
        // wake-ups.
        const long wakeUps = now.voluntarySwitches - start.voluntarySwitches;
        delta.wakeUps += wakeUps;
        delta.preemptions += now.involuntarySwitches - start.involuntarySwitches;
        if (tid == mainThread) {
            delta.mainThreadWakeUps = wakeUps;
        }
    }
    return delta;
}

} // namespace bench
