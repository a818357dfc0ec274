// A bounded conversation with the CUPS scheduler (see SchedulerLink.h).

#include "platform/printsupport/SchedulerLink.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QtGlobal>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace bw::cups {

namespace {

constexpr int kDefaultWaitSeconds = 25;
// How often a wait looks whether it was cancelled or has run out.
constexpr double kLookSeconds = 0.1;

qint64 NowMs() {
    static const QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

// The give-up as libcups's connect takes it: a plain int it looks at between its polls (a
// quarter of a second apart at most), the one the atomic holds.
int* ConnectCancel(const CancelFlag* cancel) {
    static_assert(sizeof(CancelFlag) == sizeof(int) && CancelFlag::is_always_lock_free);
    return cancel ? reinterpret_cast<int*>(const_cast<CancelFlag*>(cancel)) : nullptr;
}

}  // namespace

int ServiceWaitMs() {
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("BW_CUPS_WAIT_SECONDS", &ok);
    return (ok && seconds > 0 ? seconds : kDefaultWaitSeconds) * 1000;
}

Scheduler Scheduler::OfThisThread() {
    return {QByteArray(cupsServer()), ippPort(), cupsEncryption()};
}

Link::Link(const Scheduler& to, const CancelFlag* cancel, int waitMs)
    : cancel_(cancel), waitMs_(waitMs > 0 ? waitMs : ServiceWaitMs()) {
    http_ = httpConnect2(to.server.constData(), to.port, nullptr, AF_UNSPEC, to.encryption, 1,
                         waitMs_, ConnectCancel(cancel_));
    if (http_) httpSetTimeout(http_, kLookSeconds, StillWaiting, this);
    Step();
}

Link::~Link() {
    if (http_) httpClose(http_);
}

void Link::Step() {
    stepStart_ = NowMs();
    gaveUp_ = false;
}

int Link::StillWaiting(http_t*, void* self) {
    auto* link = static_cast<Link*>(self);
    if (link->Cancelled() || NowMs() - link->stepStart_ >= link->waitMs_) {
        link->gaveUp_ = true;
        return 0;
    }
    return 1;
}

namespace {

// The end of work on a thread of its own, shared with that thread, which may outlive the wait.
struct Ending {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;

    void Finish() {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        ended.notify_all();
    }
    bool Done() {
        const std::lock_guard<std::mutex> lock(mutex);
        return done;
    }
    // Waits without serving events until done or `ms` have passed (-1: no limit).
    bool WaitFor(qint64 ms) {
        std::unique_lock<std::mutex> lock(mutex);
        if (ms < 0) {
            ended.wait(lock, [this] { return done; });
            return true;
        }
        return ended.wait_for(lock, std::chrono::milliseconds(ms), [this] { return done; });
    }
};

enum class Served { Ended, OutOfTime, GivenUp, Quitting };

// Serves the calling thread's events until `ending` is done, looking every 50 ms; `giveUp`
// (when given) is asked at each look, and its true answer ends the wait at once. `untilMs`
// (on NowMs; -1: none) ends it as well. Nothing spins: once the application quits, its event
// loops return at once, and the wait ends with that.
Served Serve(Ending& ending, const std::function<bool()>& giveUp, int quietMs, qint64 untilMs) {
    if (quietMs > 0 &&
        ending.WaitFor(untilMs < 0 ? quietMs : std::min<qint64>(quietMs, untilMs - NowMs())))
        return Served::Ended;
    if (ending.Done()) return Served::Ended;
    QEventLoop loop;
    Served served = Served::Quitting;
    QTimer look;
    look.setInterval(50);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (ending.Done())
            served = Served::Ended;
        else if (giveUp && giveUp())
            served = Served::GivenUp;
        else if (untilMs >= 0 && NowMs() >= untilMs)
            served = Served::OutOfTime;
        else
            return;
        loop.quit();
    });
    look.start();
    loop.exec();
    // A loop that returned by itself, none of the looks having ended it: the application quits.
    return served == Served::Quitting && ending.Done() ? Served::Ended : served;
}

}  // namespace

void RunAside(const std::function<void()>& work, const std::function<bool()>& giveUp,
              CancelFlag& cancel, int quietMs) {
    Ending ending;
    std::thread worker([&] {
        work();
        ending.Finish();
    });
    // Given up, the work's links see `cancel` at their next look and the work ends soon after.
    for (;;) {
        const Served served = Serve(ending, cancel ? std::function<bool()>() : giveUp, quietMs, -1);
        if (served == Served::Ended) break;
        cancel = true;
        if (served == Served::Quitting) {
            ending.WaitFor(-1);
            break;
        }
        quietMs = 0;
    }
    worker.join();
}

bool RunAsideWithin(std::function<void()> work, const std::function<bool()>& giveUp, int waitMs,
                    int quietMs, bool* gaveUp) {
    auto ending = std::make_shared<Ending>();
    std::thread([ending, work = std::move(work)] {
        work();
        ending->Finish();
    }).detach();
    const Served served = Serve(*ending, giveUp, quietMs, NowMs() + waitMs);
    if (gaveUp) *gaveUp = served == Served::GivenUp;
    return served == Served::Ended;
}

void UseScheduler(const Scheduler& to) {
    cupsSetServer(to.server.constData());
    ippSetPort(to.port);
    cupsSetEncryption(to.encryption);
}

}  // namespace bw::cups
