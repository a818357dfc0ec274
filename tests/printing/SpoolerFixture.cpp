// What the spooler tests share (see SpoolerFixture.h).

#include "SpoolerFixture.h"

namespace bw::test {

QString ReadText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

// The captured job whose title is `title`, once the capture backend has put its data in
// place (it renames each file into place whole); "" when none came within `seconds`.
QString WaitForJob(const QString& dir, const QString& title, int seconds) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        for (const QString& t : QDir(dir).entryList({"job-*.title"}, QDir::Files)) {
            const QString stem = QDir(dir).filePath(t.chopped(int(qstrlen(".title"))));
            if (ReadText(stem + ".title") == title && QFile::exists(stem + ".data")) return stem;
        }
        if (clock.elapsed() >= seconds * 1000) return QString();
        QCoreApplication::processEvents();
        QThread::msleep(100);
    }
}

// What the scheduler says of its queues and jobs and the end of its error log, for a job
// that did not arrive.
std::string SchedulerReport(const QString& dir) {
    QProcess lpstat;
    lpstat.start("lpstat", {"-l", "-t"});
    lpstat.waitForFinished(30'000);
    const QString log = ReadText(QDir(dir).filePath("../log/error_log"));
    return (lpstat.readAllStandardOutput() + lpstat.readAllStandardError() +
            log.right(2000).toUtf8())
        .toStdString();
}

}  // namespace bw::test
