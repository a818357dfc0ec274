#pragma once
// The data file held by another program: the command-line tool of the database engine holding
// an exclusive lock on it, as a database tool may, or reading it in a transaction left open, as
// a backup does (others may read, none may write), until Release() or the end.

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QThread>

namespace bw::test {

class HeldFile {
public:
    // Whether the tool is there at all (tests skip without it).
    static bool Available() { return !QStandardPaths::findExecutable("sqlite3").isEmpty(); }
    // Takes the lock; true once the tool holds it.
    bool Take(const QString& file) { return hold(file, "BEGIN EXCLUSIVE;\n"); }
    // Starts reading; true once the tool holds the file for its read.
    bool Read(const QString& file) {
        return hold(file, "BEGIN;\nSELECT count(*) FROM sqlite_master;\n");
    }
    // Holds the file for `seconds` by a tool of its own that lets it go by itself, so that a
    // hold may begin on any thread, in the middle of a command; `flags` is an empty folder
    // (a path without blanks) where "held" appears once the tool holds the file and
    // "released" once it let go. True once held.
    static bool HoldFor(const QString& file, int seconds, const QString& flags) {
        const QString script = QStringLiteral(
            "printf '.timeout 5000\\nBEGIN EXCLUSIVE;\\n.system touch %s/held\\n"
            ".system sleep %s\\nCOMMIT;\\n.system touch %s/released\\n' \"$3\" \"$2\" "
            "\"$3\" | \"$4\" \"$1\"");
        if (!QProcess::startDetached("sh", {"-c", script, "sh", file, QString::number(seconds),
                                            flags, QStandardPaths::findExecutable("sqlite3")}))
            return false;
        for (int waited = 0; waited < 5000; waited += 20) {
            if (QFile::exists(flags + "/held")) return true;
            QThread::msleep(20);
        }
        return false;
    }
    void Release() {
        if (tool_.state() == QProcess::NotRunning) return;
        tool_.write("COMMIT;\n.quit\n");
        tool_.closeWriteChannel();
        tool_.waitForFinished(5000);
    }
    ~HeldFile() { Release(); }

private:
    bool hold(const QString& file, const QByteArray& statements) {
        tool_.setProcessChannelMode(QProcess::MergedChannels);
        tool_.start(QStandardPaths::findExecutable("sqlite3"), {file});
        if (!tool_.waitForStarted(5000)) return false;
        tool_.write(".timeout 5000\n" + statements + "SELECT 'held';\n");
        QByteArray said;
        while (!said.contains("held") && tool_.waitForReadyRead(5000)) said += tool_.readAll();
        return said.contains("held");
    }
    QProcess tool_;
};

}  // namespace bw::test
