#pragma once
// A CUPS scheduler of one test's own, for a test that stops or ends its scheduler: started by
// tests/services/cups.sh in a shell of its own (the test run's shared scheduler, which tests
// running beside this one print on, stays untouched), with the same capture queue. It goes
// with the object, continued first if the test stopped it.

#include <QProcess>
#include <QString>

namespace bw::test {

class PrivateScheduler {
public:
    PrivateScheduler();
    ~PrivateScheduler();
    PrivateScheduler(const PrivateScheduler&) = delete;
    PrivateScheduler& operator=(const PrivateScheduler&) = delete;

    // Why it did not start; "" when it runs.
    QString Error() const { return error_; }
    // Its socket, its capture queue and the folder where that queue's jobs land.
    QString Socket() const { return socket_; }
    QString Queue() const { return queue_; }
    QString CaptureDir() const { return captureDir_; }
    // The scheduler's process.
    qint64 Pid() const { return pid_; }
    // Sends the scheduler's process the signal (SIGSTOP, SIGCONT, SIGTERM, SIGKILL).
    void Signal(int signal) const;
    // Waits up to `ms` for the process to have ended; true once it has.
    bool WaitForEnd(int ms) const;

private:
    QProcess shell_;
    QString error_, socket_, queue_, captureDir_;
    qint64 pid_ = 0;
};

}  // namespace bw::test
