/*
 * Starts a private print scheduler through a bash shell that sources the script in BW_CUPS_SCRIPT
 * and prints five lines: error, server socket, queue, capture folder and scheduler pid. The shell
 * then waits on its input, which keeps the scheduler up. The destructor closes that input so the
 * shell exits. Signal and WaitForEnd act on the scheduler's pid.
 */
#include "PrivateScheduler.h"

#include <signal.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QStringList>
#include <QThread>
#include <cerrno>

namespace bw::test {

PrivateScheduler::PrivateScheduler() {
    const QString script = QStringLiteral(BW_CUPS_SCRIPT);
    // The shell keeps the scheduler until its input ends, then its exit ends it (cups.sh).
    shell_.setProgram(QStringLiteral("bash"));
    shell_.setArguments(
        {QStringLiteral("-c"),
         QStringLiteral("source \"$0\" >/dev/null 2>&1; printf '%s\\n' \"${BW_CUPS_ERROR:-}\" "
                        "\"${CUPS_SERVER:-}\" \"${BW_CUPS_QUEUE:-}\" \"${BW_CUPS_CAPTURE_DIR:-}\" "
                        "\"${BW_CUPSD_PID:-}\"; read -r _"),
         script});
    shell_.start();
    QStringList lines;
    // Reading stops after 60 seconds, or sooner if the shell has exited. chopped(1) drops each
    // newline.
    const QDeadlineTimer deadline(60'000);
    while (lines.size() < 5 && !deadline.hasExpired()) {
        if (!shell_.canReadLine() && !shell_.waitForReadyRead(500)) {
            if (shell_.state() == QProcess::NotRunning) break;
            continue;
        }
        while (shell_.canReadLine()) lines << QString::fromUtf8(shell_.readLine()).chopped(1);
    }
    // With fewer than five lines, error_ carries the shell's standard error and the other fields
    // stay empty.
    if (lines.size() < 5) {
        error_ = QStringLiteral("cups.sh gave no answer: ") +
                 QString::fromUtf8(shell_.readAllStandardError());
        return;
    }
    error_ = lines[0];
    socket_ = lines[1];
    queue_ = lines[2];
    captureDir_ = lines[3];
    pid_ = lines[4].toLongLong();
    if (error_.isEmpty() && (socket_.isEmpty() || pid_ <= 0))
        error_ = QStringLiteral("cups.sh named no scheduler");
}

PrivateScheduler::~PrivateScheduler() {
    // Resumes a scheduler a test may have stopped, so it can shut down.
    if (pid_ > 0) Signal(SIGCONT);
    shell_.closeWriteChannel();
    // If the shell has not exited after 20 seconds, the scheduler and shell are killed.
    if (!shell_.waitForFinished(20'000)) {
        if (pid_ > 0) Signal(SIGKILL);
        shell_.kill();
        shell_.waitForFinished(5'000);
    }
}

void PrivateScheduler::Signal(int signal) const {
    if (pid_ > 0) ::kill(pid_t(pid_), signal);
}

bool PrivateScheduler::WaitForEnd(int ms) const {
    const QDeadlineTimer deadline(ms);
    // The shell reaps its child; until then a zombie still answers kill 0 but no longer its
    // socket.
    while (!deadline.hasExpired()) {
        // Only ESRCH counts as gone; any other kill error keeps waiting.
        if (::kill(pid_t(pid_), 0) != 0 && errno == ESRCH) return true;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid_));
        // A Z state in /proc stat means the process has exited but is not yet reaped.
        if (stat.open(QIODevice::ReadOnly) && stat.readAll().contains(") Z ")) return true;
        QThread::msleep(20);
    }
    return false;
}

}  // namespace bw::test
