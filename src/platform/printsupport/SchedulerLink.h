#pragma once
// One conversation with the CUPS scheduler over a connection of its own, every wait for its
// answer bounded, and held, where the window must stay alive, on a thread of its own while the
// calling thread serves its events. libcups keeps its default connection, its server and its
// last error per thread: a link connects to the scheduler the calling thread would use
// (cupsServer(), ippPort(), as set for that thread), whatever thread it then runs on.
//
// The bound is ServiceWaitMs(): 25 seconds without a byte of the scheduler's, or the whole
// seconds in the environment variable BW_CUPS_WAIT_SECONDS when it is set (tests shorten it).

#include <cups/cups.h>

#include <QByteArray>
#include <atomic>
#include <functional>

namespace bw::cups {

// The longest wait for one answer of the scheduler (a request's reply, room to write), in ms.
int ServiceWaitMs();

// Where the calling thread's CUPS calls go.
// A wait's give-up, set from any thread. An int, for libcups's connect looks at one.
using CancelFlag = std::atomic<int>;

struct Scheduler {
    QByteArray server;
    int port = 0;
    http_encryption_t encryption = HTTP_ENCRYPTION_IF_REQUESTED;
    static Scheduler OfThisThread();
};

class Link {
public:
    // Connects to `to` within the bound. `cancel`, when given and set (from any thread), gives
    // up the wait under way at its next look, a quarter of a second at most: the connection's
    // too, a host that takes it and never answers as one that never completes it. Only an
    // encrypted connection's handshake is libcups's own wait, of up to 10 s, that sees neither.
    explicit Link(const Scheduler& to, const CancelFlag* cancel = nullptr, int waitMs = 0);
    ~Link();
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    // False when the scheduler could not be reached at all.
    bool Open() const { return http_ != nullptr; }
    http_t* Http() const { return http_; }
    // Starts the clock of one wait: before each request, write or reply awaited.
    void Step();
    // The last wait was given up: no answer within the bound, or cancelled.
    bool GaveUp() const { return gaveUp_; }
    bool Cancelled() const { return cancel_ && cancel_->load(); }

private:
    static int StillWaiting(http_t* http, void* self);

    http_t* http_ = nullptr;
    const CancelFlag* cancel_;
    int waitMs_;
    qint64 stepStart_ = 0;
    bool gaveUp_ = false;
};

// Runs `work` on a thread of its own while the calling thread serves its events, asking
// `giveUp` (when given) every 50 ms; its true answer sets `cancel`, which the work's links
// see at their next look. Returns once `work` has ended. Work that ends within `quietMs`
// serves no events: a quick answer reaches the caller as a plain call would, with nothing of
// the window's run in between. Once the application is quitting, when no event loop runs any
// more, the wait is given up (`cancel` set) and the work's end awaited without serving events.
void RunAside(const std::function<void()>& work, const std::function<bool()>& giveUp,
              CancelFlag& cancel, int quietMs = 0);

// Runs `work` on a thread of its own that it may outlive, the calling thread serving its events
// meanwhile (after `quietMs`, as RunAside) and asking `giveUp` (when given) every 50 ms, for
// `waitMs` at most. True when the work ended within that; false when the wait ran out or was
// given up (`gaveUp` then set), or the application is quitting: the work then goes on by itself
// to its end, so it must own all it touches. For calls of other libraries whose waits cannot be
// bounded.
bool RunAsideWithin(std::function<void()> work, const std::function<bool()>& giveUp, int waitMs,
                    int quietMs = 0, bool* gaveUp = nullptr);

// Points the calling thread's CUPS calls at `to`.
void UseScheduler(const Scheduler& to);

// How long a question to the scheduler (not a hand-over) waits without serving events.
inline constexpr int kQuietQuestionMs = 400;

}  // namespace bw::cups
