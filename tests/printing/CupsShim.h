#pragma once
// A stand-in in front of libcups for the tests that fault the scheduler at the very call the
// program (or Qt's print support) makes. libbw_cups_shim.so passes every call of the
// functions below on to libcups, and at its entry (the outermost call only, not libcups's calls
// of its own functions) records it and calls the test's hook, which strikes there (StrikeAt)
// or holds the thread there (HoldOffTheWindow).
// Linked into a test program ahead of libcups (as LD_PRELOAD would put it), its symbols take
// the place of libcups's for the whole process, the print module loaded at run time and Qt's
// print support too.
//
// The calls seen: httpConnect2, cupsDoRequest, cupsSendRequest, cupsStartDocument,
// cupsWriteRequestData, cupsGetResponse, cupsCreateJob, cupsCancelJob2, cupsGetNamedDest,
// cupsGetDests, cupsGetDests2, cupsGetDefault2, cupsGetPPD, cupsGetPPD2, cupsGetPPD3,
// cupsPrintFile.

#include <cstddef>

extern "C" {

// One call seen, in the order they came.
struct BwCupsCall {
    char function[32];
    int operation;     // the IPP operation of a request (cupsDoRequest, cupsSendRequest), else 0
    int windowThread;  // made on the process's first thread (the window's)
    char server[160];  // where it went: httpConnect2's host, else the thread's cupsServer()
    long long ms;      // CLOCK_MONOTONIC at its entry
};

// Called at the entry of every call seen, on the thread that makes it; set null to disarm.
using BwCupsHook = void (*)(const char* function, int operation, void* data);

// Sets the hook (null: none).
void BwCupsShimSetHook(BwCupsHook hook, void* data);
// Copies up to `max` of the calls seen since `from` (an index) into `out`; returns how many
// there are since `from` in all.
std::size_t BwCupsShimCalls(std::size_t from, BwCupsCall* out, std::size_t max);
}

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace bw::test {

// Runs `fault` once, on the thread that makes it, at the entry of the `nth` call (from 1) of
// `function` with the IPP `operation` (0: any) made from now on. The state outlives the
// object: a look at a printer given up may still call in later.
class StrikeAt {
public:
    StrikeAt(std::string function, int operation, int nth, std::function<void()> fault)
        : state_(new State{std::move(function), operation, nth, std::move(fault)}) {
        BwCupsShimSetHook(&Hook, state_);
    }
    ~StrikeAt() { BwCupsShimSetHook(nullptr, nullptr); }
    StrikeAt(const StrikeAt&) = delete;
    StrikeAt& operator=(const StrikeAt&) = delete;
    bool Struck() const { return state_->struck; }

private:
    struct State {
        std::string function;
        int operation, nth;
        std::function<void()> fault;
        std::atomic<int> seen{0};
        std::atomic<bool> struck{false};
    };
    static void Hook(const char* function, int operation, void* data) {
        auto* s = static_cast<State*>(data);
        if (s->function != function || (s->operation != 0 && s->operation != operation)) return;
        if (++s->seen != s->nth) return;
        s->struck = true;
        s->fault();
    }
    State* state_;
};

// Holds every call of `function` made off the process's first thread (the window's) at its
// entry, from now on, until LetGo(); later calls pass. The state outlives the object, and a
// thread held is let go only by LetGo().
class HoldOffTheWindow {
public:
    explicit HoldOffTheWindow(std::string function) : state_(new State) {
        state_->function = std::move(function);
        BwCupsShimSetHook(&Hook, state_);
    }
    ~HoldOffTheWindow() { BwCupsShimSetHook(nullptr, nullptr); }
    HoldOffTheWindow(const HoldOffTheWindow&) = delete;
    HoldOffTheWindow& operator=(const HoldOffTheWindow&) = delete;
    // How many calls were held so far.
    int Held() const { return state_->held; }
    void LetGo() const {
        {
            const std::lock_guard<std::mutex> lock(state_->mutex);
            state_->open = true;
        }
        state_->opened.notify_all();
    }

private:
    struct State {
        std::string function;
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
        std::atomic<int> held{0};
    };
    static void Hook(const char* function, int, void* data) {
        auto* s = static_cast<State*>(data);
        if (s->function != function || ::syscall(SYS_gettid) == ::getpid()) return;
        std::unique_lock<std::mutex> lock(s->mutex);
        if (s->open) return;
        ++s->held;
        s->opened.wait(lock, [s] { return s->open; });
    }
    State* state_;
};

// The calls the stand-in saw from the `from`th on, and how many it saw so far.
inline std::vector<BwCupsCall> CallsFrom(std::size_t from) {
    std::vector<BwCupsCall> calls(BwCupsShimCalls(from, nullptr, 0));
    BwCupsShimCalls(from, calls.data(), calls.size());
    return calls;
}
inline std::size_t CallsSoFar() {
    return BwCupsShimCalls(0, nullptr, 0);
}

}  // namespace bw::test
