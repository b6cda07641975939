#include "files/interrupted_writes.h"

#include <limits.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace orvantix::files {
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kPlaces = 64;

enum PlaceState : int { kFree, kFilling, kHeld };

// Plain storage the handler can read without allocating or locking: a place is read only
// while its state says it holds a complete path.
struct Place {
    std::atomic<int> state{kFree};
    char path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only use lock-free atomics");

Place g_places[kPlaces];

// Steps that must not stop half-way may run on any thread, and the kernel hands a stop signal
// to whichever thread does not block it: a mask on the holding thread alone does not hold it.
// So the handler itself looks at how many steps are running. The two counts are written and
// read in opposite orders by the handler and the holders (sequentially consistent), so at least
// one of them sees the other: either the handler leaves the signal for later, or the holder
// sees the program stopping and waits for the end instead of starting its step.
std::atomic<int> g_heldSteps{0};
std::atomic<int> g_stoppingHandlers{0};
std::atomic<int> g_pendingSignal{0};

// Only async-signal-safe calls: unlink, sigaction, raise.
extern "C" void removePartialFilesAndStop(int signal) {
    g_stoppingHandlers.fetch_add(1);
    if (g_heldSteps.load() > 0) {
        int none = 0;
        g_pendingSignal.compare_exchange_strong(none, signal);
        g_stoppingHandlers.fetch_sub(1);
        return;
    }
    for (Place& place : g_places)
        if (place.state.load(std::memory_order_acquire) == kHeld) ::unlink(place.path);
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    ::sigaction(signal, &defaultAction, nullptr);
    // Delivered once the handler returns, with the default action: the program ends as the
    // signal would have ended it, and its parent sees that signal.
    ::raise(signal);
}

void installHandlerWhereDefault() {
    for (const int signal : kStopSignals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0) continue;
        if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) continue;
        struct sigaction ours {};
        ours.sa_handler = removePartialFilesAndStop;
        // A signal left for later must not fail another thread's system call with EINTR.
        ours.sa_flags = SA_RESTART;
        sigemptyset(&ours.sa_mask);
        // A second stop signal waits until the files are removed.
        for (const int other : kStopSignals) sigaddset(&ours.sa_mask, other);
        ::sigaction(signal, &ours, nullptr);
    }
}

}  // namespace

int rememberPartialFile(const std::filesystem::path& path) {
    std::error_code error;
    // Absolute, as the handler may run after the current folder changed.
    const std::string absolute = std::filesystem::absolute(path, error).native();
    if (error || absolute.size() >= PATH_MAX) return -1;
    installHandlerWhereDefault();
    for (int index = 0; index < kPlaces; ++index) {
        int expected = kFree;
        if (!g_places[index].state.compare_exchange_strong(expected, kFilling)) continue;
        std::memcpy(g_places[index].path, absolute.c_str(), absolute.size() + 1);
        g_places[index].state.store(kHeld, std::memory_order_release);
        return index;
    }
    return -1;
}

void forgetPartialFile(int registration) {
    if (registration < 0 || registration >= kPlaces) return;
    g_places[registration].state.store(kFree, std::memory_order_release);
}

HeldStopSignals::HeldStopSignals() {
    // With the default action a signal would end the program without asking the handler.
    installHandlerWhereDefault();
    // Blocked here as well, so the step's own system calls are never interrupted.
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : kStopSignals) sigaddset(&held, signal);
    pthread_sigmask(SIG_BLOCK, &held, &m_previous);
    g_heldSteps.fetch_add(1);
    // The handler already decided to end the program: the step must not begin.
    while (g_stoppingHandlers.load() > 0) ::sched_yield();
}

HeldStopSignals::~HeldStopSignals() {
    // Unblocked first: a signal waiting on this thread meets the step still counted, and waits.
    pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    if (g_heldSteps.fetch_sub(1) != 1) return;
    // The last step has ended: a signal that came meanwhile acts now, as it would have then.
    if (const int signal = g_pendingSignal.exchange(0); signal != 0) ::raise(signal);
}

}  // namespace orvantix::files
