// Loaded with LD_PRELOAD into the real program: writes every read and change of the process
// environment, and every start and end of a thread, with the calling thread, to the file
// DRILL_ENVIRONMENT_LOG names. ThreadSanitizer does not see libc's environment, so this is how
// a thread reading it while another changes it is found (environment_race_test.py).
//
// One line per call, in the order the calls took the log's lock:
//   <sequence> <thread id> <read|change|spawn|start|end> <caller> <name, or the spawn's sequence>
// The caller is the exported function the call came from ("-" where none is known): Qt's own
// functions of the environment (qgetenv, qputenv, ...) hold a lock of Qt's while they call.
// A new thread's start names the sequence of its spawn, so that it counts as running from the
// moment its parent asked for it.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

extern char** environ;

namespace {

std::mutex& LogLock() {
    static std::mutex lock;
    return lock;
}

// The plain lookup libc's getenv makes; done here so that the log needs no lookup of libc's
// own, which might itself read the environment before the log is ready.
char* Lookup(const char* name) {
    if (name == nullptr || environ == nullptr) {
        return nullptr;
    }
    const std::size_t length = std::strlen(name);
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::strncmp(*entry, name, length) == 0 && (*entry)[length] == '=') {
            return *entry + length + 1;
        }
    }
    return nullptr;
}

unsigned long Log(const char* what, const char* name, const void* caller = nullptr) {
    Dl_info found{};
    const char* const callerName =
        caller && dladdr(caller, &found) != 0 && found.dli_sname ? found.dli_sname : "-";
    static unsigned long sequence = 0;
    static int file = -2;
    const std::scoped_lock lock(LogLock());
    if (file == -2) {
        const char* const path = Lookup("DRILL_ENVIRONMENT_LOG");
        file = path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600) : -1;
    }
    if (file < 0) {
        return 0;
    }
    char line[512];
    const int length = std::snprintf(line, sizeof line, "%lu %ld %s %s %s\n", ++sequence,
                                     static_cast<long>(syscall(SYS_gettid)), what, callerName,
                                     name ? name : "(null)");
    if (length > 0) {
        const ssize_t written =
            write(file, line, static_cast<std::size_t>(std::min<int>(length, sizeof line - 1)));
        static_cast<void>(written);
    }
    return sequence;
}

template <typename TFunction>
TFunction Next(const char* name) {
    return reinterpret_cast<TFunction>(dlsym(RTLD_NEXT, name));
}

struct TThreadStart {
    void* (*routine)(void*);
    void* argument;
    unsigned long spawned;
};

void* RunLogged(void* start) {
    const TThreadStart begun = *std::unique_ptr<TThreadStart>(static_cast<TThreadStart*>(start));
    Log("start", std::to_string(begun.spawned).c_str());
    void* const result = begun.routine(begun.argument);
    Log("end", "thread");
    return result;
}

} // namespace

extern "C" {

char* getenv(const char* name) {
    Log("read", name, __builtin_return_address(0));
    return Lookup(name);
}

char* secure_getenv(const char* name) {
    Log("read", name, __builtin_return_address(0));
    return Lookup(name);
}

int setenv(const char* name, const char* value, int overwrite) {
    Log("change", name, __builtin_return_address(0));
    static const auto next = Next<int (*)(const char*, const char*, int)>("setenv");
    return next(name, value, overwrite);
}

int unsetenv(const char* name) {
    Log("change", name, __builtin_return_address(0));
    static const auto next = Next<int (*)(const char*)>("unsetenv");
    return next(name);
}

int putenv(char* assignment) {
    Log("change", assignment, __builtin_return_address(0));
    static const auto next = Next<int (*)(char*)>("putenv");
    return next(assignment);
}

int clearenv() {
    Log("change", "clearenv", __builtin_return_address(0));
    static const auto next = Next<int (*)()>("clearenv");
    return next();
}

int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*routine)(void*),
                   void* argument) {
    static const auto next =
        Next<int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*)>("pthread_create");
    auto start = std::make_unique<TThreadStart>(routine, argument, Log("spawn", "thread"));
    const int result = next(thread, attributes, RunLogged, start.get());
    if (result == 0) {
        static_cast<void>(start.release()); // the thread owns it now
    }
    return result;
}

} // extern "C"
