/*
 * Checks that a path names a regular file before it is opened, and turns each failure into a cause
 * shown to the user. NotRegularFileCause stats the path, following links, and causeOf names what
 * it is. OpenRegularFile repeats that check, opens without blocking, checks the opened descriptor
 * again, then restores blocking reads and hands the descriptor to the QFile.
 */
#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

#include "platform/FileNameBytes.h"
#include "platform/SystemErrors.h"

namespace bw {

namespace {

// Empty only for a regular file, so every caller treats an empty cause as success.
QString causeOf(mode_t mode) {
    if (S_ISREG(mode)) return QString();
    if (S_ISDIR(mode)) return QStringLiteral("不是文件，而是文件夹");
    if (S_ISFIFO(mode)) return QStringLiteral("不是普通文件，而是管道");
    if (S_ISSOCK(mode)) return QStringLiteral("不是普通文件，而是套接字");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("不是普通文件，而是设备");
    return QStringLiteral("不是普通文件");
}

}  // namespace

QString ReadErrorCause(int error) {
    return error == ENOENT || error == ENOTDIR ? QStringLiteral("文件不存在")
                                               : SystemErrorInWords(error);
}

QString FileNotReadText(const QString& path, const QString& cause) {
    return QStringLiteral("文件“") + PathForMessage(path) + QStringLiteral("”：") + cause;
}

bool IsRegularFile(const QString& path) {
    struct stat st {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 &&
           S_ISREG(st.st_mode);
}

QString NotRegularFileCause(const QString& path) {
    struct stat st {};
    // An empty path is reported as a missing file (ENOENT), so errno is read only after a stat
    // that actually ran.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return ReadErrorCause(path.isEmpty() ? ENOENT : errno);
    return causeOf(st.st_mode);
}

bool OpenRegularFile(QFile& file, const QString& path, QString* why) {
    file.close();
    file.setFileName(path);  // the name stays the file's (a picture's reader reads its ending)
    auto fail = [why](const QString& cause) {
        if (why) *why = cause;
        return false;
    };
    const QString before = NotRegularFileCause(path);
    if (!before.isEmpty()) return fail(before);
    // Whatever took the file's place since, the open does not wait for it.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return fail(ReadErrorCause(errno));
    struct stat st {};
    // Checked on the opened descriptor, so a non-regular file put in place after the first stat is
    // refused here.
    const QString after = ::fstat(fd, &st) == 0 ? causeOf(st.st_mode) : ReadErrorCause(errno);
    if (!after.isEmpty()) {
        ::close(fd);
        return fail(after);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // On success the QFile owns the descriptor and closes it; on failure it is closed here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(QStringLiteral("文件打不开"));
    }
    return true;
}

bool RegularFileReadable(const QString& path, QString* why) {
    QFile file;
    return OpenRegularFile(file, path, why);
}

}  // namespace bw
