/*
 * Reads picture files at the pixel size a box needs and keeps each result in a byte-bounded cache,
 * keyed by size, opacity and absolute path. A cached entry is reused only while the file's
 * modification time and size still match. Read failures are cached along with their cause.
 * UnreadPictures collects each unreadable file once and builds the message for the user.
 */
#include "printing/PictureCache.h"

#include <QCache>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "platform/PictureFile.h"

namespace bw {

namespace {

// The modification time and size are checked on lookup to tell whether the file changed. The cause
// is kept so that a cached failure reports the same reason again.
struct Entry {
    QDateTime modified;
    qint64 size = 0;
    QImage image;
    QString cause;  // why it could not be read
};

QCache<QString, Entry>& Cache() {
    static QCache<QString, Entry> cache(kPictureCacheBytes);
    return cache;
}

}  // namespace

QImage CachedPicture(const QString& path, QSize pixels, bool opaque, QString* cause) {
    if (cause) cause->clear();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) return QImage();
    if (!info.isFile()) {  // a FIFO or a folder: named, never opened
        if (cause) *cause = ReadPicture(path, pixels).cause;
        return QImage();
    }
    // For example, a 200x100 opaque read gives "200|100|1|<absolute path>", so the same file read
    // at another size is a separate entry.
    const QString key = QStringLiteral("%1|%2|%3|%4")
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(opaque ? 1 : 0)
                            .arg(info.absoluteFilePath());
    QCache<QString, Entry>& cache = Cache();
    if (const Entry* e = cache.object(key);
        e && e->modified == info.lastModified() && e->size == info.size()) {
        if (cause) *cause = e->cause;
        return e->image;
    }
    // Failures are inserted too. A null image has no bytes, so its cost is raised to 1 and an
    // unchanged unreadable file is not read again.
    const PictureRead read = ReadPicture(path, pixels);
    QImage image = read.image;
    if (cause) *cause = read.cause;
    // A label lays its picture opaque, whatever transparency the file has.
    if (opaque && image.hasAlphaChannel()) image = image.convertToFormat(QImage::Format_RGB32);
    // One larger than the whole bound is not kept (the cache drops it at once).
    cache.insert(key, new Entry{info.lastModified(), info.size(), image, read.cause},
                 std::max<qsizetype>(1, image.sizeInBytes()));
    return image;
}

// A repeated path keeps its first cause, which keeps files_ and causes_ parallel.
void UnreadPictures::Add(const QString& path, const QString& cause) {
    if (files_.contains(path)) return;
    files_ << path;
    causes_ << cause;
}

QString UnreadPictures::Message() const {
    constexpr qsizetype kNamed = 10;
    QStringList lines;
    for (qsizetype i = 0; i < files_.size() && i < kNamed; ++i)
        lines << QStringLiteral("无法读取图片“") + QDir::toNativeSeparators(files_[i]) +
                     QStringLiteral("”：") + causes_[i];
    // With 13 files, ten are named and this line adds "另有3个图片文件也无法读取。".
    if (files_.size() > kNamed)
        lines << QStringLiteral("另有%1个图片文件也无法读取。").arg(files_.size() - kNamed);
    lines << QStringLiteral("标签上这些图片处留空，其余照常打印。");
    return lines.join(QStringLiteral("\r\n"));
}

}  // namespace bw
