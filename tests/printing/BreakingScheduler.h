#pragma once
// A scheduler that breaks off as a job is handed over: a socket of its own that passes every
// request on to the real scheduler (so that its printers are listed and found ready) but
// drops the connection at the request that creates a job, before the scheduler has it whole,
// as a scheduler that ends at that moment would. While it lives, this thread's CUPS calls go
// to it.

#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <thread>
#include <vector>

namespace bw::test {

class BreakingScheduler {
public:
    // In front of the scheduler listening on the socket `real`.
    explicit BreakingScheduler(const QString& real);
    ~BreakingScheduler();
    BreakingScheduler(const BreakingScheduler&) = delete;
    BreakingScheduler& operator=(const BreakingScheduler&) = delete;

    bool Listening() const { return listen_ >= 0; }
    // How many job creations were broken off.
    int Broken() const { return broken_; }

private:
    void Serve();
    void Pass(int client);

    QTemporaryDir dir_{QStringLiteral("/tmp/bwsched-XXXXXX")};  // short: a socket path is
    QByteArray real_, path_;                                    // at most 107 bytes
    int listen_ = -1;
    int stop_[2] = {-1, -1};
    std::atomic<int> broken_{0};
    std::thread server_;
    std::vector<std::thread> connections_;
};

}  // namespace bw::test
