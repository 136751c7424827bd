/*
 * Forks a child that limits its own processors, leaves the shared network if it can, and reports
 * the outcome as one byte through a pipe before it execs the command. Launch blocks on that byte,
 * which ties the start time to the moment before exec. The returned pid is then polled with
 * HasExited and ended with Stop, which both collect the exit status through waitpid.
 */
#include "launch.h"

#include <chrono>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace bench {
namespace {

// An unprivileged caller can still get an empty network namespace inside a user namespace.
ENetwork IsolateNetwork() {
    if (unshare(CLONE_NEWNET) == 0) {
        return ENetwork::Isolated;
    }
    if (unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0) {
        return ENetwork::IsolatedAsUser;
    }
    return ENetwork::Shared;
}

// Runs in the child before exec, because the affinity mask is inherited across it. Failure ends
// the child with 126, so nothing is measured on the wrong processors.
void KeepToProcessors(const std::vector<int>& cpus) {
    if (cpus.empty()) {
        return;
    }
    cpu_set_t set;
    CPU_ZERO(&set);
    for (const int cpu : cpus) {
        CPU_SET(cpu, &set);
    }
    if (sched_setaffinity(0, sizeof set, &set) != 0) {
        _exit(126);
    }
}

} // namespace

const char* NetworkName(ENetwork network) {
    switch (network) {
    case ENetwork::Isolated:
        return "isolated";
    case ENetwork::IsolatedAsUser:
        return "isolated-user-namespace";
    case ENetwork::Shared:
        return "shared";
    }
    return "shared";
}

TLaunched Launch(const std::vector<std::string>& command, const std::vector<int>& cpus) {
    int report[2];
    if (pipe(report) != 0) {
        return {};
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(report[0]);
        KeepToProcessors(cpus);
        const auto network = static_cast<char>(IsolateNetwork());
        [[maybe_unused]] const auto written = write(report[1], &network, 1);
        close(report[1]);
        std::vector<char*> arguments;
        for (const auto& argument : command) {
            arguments.push_back(const_cast<char*>(argument.c_str()));
        }
        arguments.push_back(nullptr);
        execvp(arguments[0], arguments.data());
        _exit(127);
    }
    // The parent must drop its own write end, or the read below would never see end of file when
    // the child dies before reporting.
    close(report[1]);
    char network = static_cast<char>(ENetwork::Shared);
    if (pid < 0 || read(report[0], &network, 1) != 1) {
        network = static_cast<char>(ENetwork::Shared);
    }
    const auto execAt = std::chrono::steady_clock::now();
    close(report[0]);
    return {pid, static_cast<ENetwork>(network), execAt};
}

// Does not block. A true result also reaps the child, so an exit is reported once.
bool HasExited(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

void Stop(pid_t pid) {
    using namespace std::chrono_literals;
    kill(pid, SIGTERM);
    // 40 polls 50 ms apart give the program about 2 seconds to end by itself.
    for (int waited = 0; waited < 40; ++waited) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            return;
        }
        std::this_thread::sleep_for(50ms);
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

} // namespace bench
