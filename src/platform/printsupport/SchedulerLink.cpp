// A bounded conversation with the CUPS scheduler (see SchedulerLink.h).

#include "platform/printsupport/SchedulerLink.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QtGlobal>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace bw::cups {

namespace {

constexpr int kDefaultWaitSeconds = 25;
// How often a wait looks whether it was cancelled or has run out.
constexpr double kLookSeconds = 0.25;

qint64 NowMs() {
    static const QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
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

Link::Link(const Scheduler& to, const std::atomic<bool>* cancel, int waitMs)
    : cancel_(cancel), waitMs_(waitMs > 0 ? waitMs : ServiceWaitMs()) {
    http_ = httpConnect2(to.server.constData(), to.port, nullptr, AF_UNSPEC, to.encryption, 1,
                         waitMs_, nullptr);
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

void RunAside(const std::function<void()>& work, const std::function<bool()>& giveUp,
              std::atomic<bool>& cancel, int quietMs) {
    std::atomic<bool> done{false};
    std::mutex ending;
    std::condition_variable ended;
    QEventLoop loop;
    std::thread worker([&] {
        work();
        {
            const std::lock_guard<std::mutex> lock(ending);
            done = true;
        }
        ended.notify_all();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    if (quietMs > 0) {
        std::unique_lock<std::mutex> lock(ending);
        ended.wait_for(lock, std::chrono::milliseconds(quietMs), [&] { return done.load(); });
    }
    if (done) {
        worker.join();
        return;
    }
    // The look every 50 ms also ends a loop whose quit came before it ran.
    QTimer look;
    look.setInterval(50);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (!cancel && giveUp && giveUp()) cancel = true;
        if (done) loop.quit();
    });
    look.start();
    while (!done) loop.exec();
    worker.join();
}

}  // namespace bw::cups
