#pragma once
// A scheduler with a fault at one point of a job's hand-over: a socket of its own that passes
// every request on to the real scheduler (so that its printers are listed and found ready)
// and, at that point, either drops the connection, as a scheduler that ends there would, or
// lets the test do the scheduler's fault itself (stop or end it by its PID, delete the
// queue) and passes the request on. While it lives, this thread's CUPS calls go to it.

#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace bw::test {

class BreakingScheduler {
public:
    // The point of the hand-over where the fault strikes.
    enum class At {
        Create,    // the request that creates a job, before the scheduler has it whole
        Document,  // the request that sends the job's document, before it is passed on
        Finish     // the end of the document, after its last byte, before it is passed on
    };
    // In front of the scheduler listening on the socket `real`. Without `fault` the
    // connection is dropped at `at`; with one, `fault` runs there (on a thread of the proxy's)
    // and the request then goes on to the scheduler.
    explicit BreakingScheduler(const QString& real, At at = At::Create,
                               std::function<void()> fault = {});
    ~BreakingScheduler();
    BreakingScheduler(const BreakingScheduler&) = delete;
    BreakingScheduler& operator=(const BreakingScheduler&) = delete;

    bool Listening() const { return listen_ >= 0; }
    // How many times the fault struck.
    int Broken() const { return broken_; }

private:
    void Serve();
    void Pass(int client);

    QTemporaryDir dir_{QStringLiteral("/tmp/bwsched-XXXXXX")};  // short: a socket path is
    QByteArray real_, path_;                                    // at most 107 bytes
    At at_;
    std::function<void()> fault_;
    int listen_ = -1;
    int stop_[2] = {-1, -1};
    std::atomic<int> broken_{0};
    std::thread server_;
    std::mutex connectionsMutex_;
    std::vector<std::thread> connections_;
};

}  // namespace bw::test
