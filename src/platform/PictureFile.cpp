#include "platform/PictureFile.h"

#include <QFile>
#include <QImageReader>
#include <QLoggingCategory>
#include <QMutex>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "platform/PictureData.h"
#include "platform/RegularFile.h"

namespace bw {

namespace {

QString Cause(const QImageReader& reader, QSize own) {
    switch (reader.error()) {
        case QImageReader::FileNotFoundError:
            return QStringLiteral("文件不存在");
        case QImageReader::DeviceError:
            return QStringLiteral("文件打不开");
        case QImageReader::UnsupportedFormatError:
            return QStringLiteral("不是能识别的图片格式");
        case QImageReader::InvalidDataError:
            if (own.isValid() && qint64(own.width()) * own.height() > kMaxPicturePixels)
                return QStringLiteral("图片太大（%1×%2像素）").arg(own.width()).arg(own.height());
            return QStringLiteral("图片数据已损坏");
        default:
            return reader.errorString();
    }
}

// The kinds of picture read; a file of another kind (an SVG drawing, a PPM or XPM text) is
// not, whatever its name: what its header claims says nothing of what it costs to make.
bool KindRead(const QByteArray& format) {
    for (const char* kind : {"jpeg", "jpg", "png", "gif", "bmp", "ico", "cur"})
        if (format == kind) return true;
    return false;
}

// The warnings of libjpeg, which Qt's JPEG reader passes on as messages of its category,
// caught while a picture is decoded on this thread. A JPEG whose data is corrupt or ends too
// soon still decodes, grey or smeared where its data was lost, and only these tell. Other
// messages, and those of other threads, go on to the handler there was before.
class JpegWarnings {
public:
    JpegWarnings() : outer_(current) {
        const QMutexLocker lock(&mutex);
        if (users++ == 0) {
            previousHandler = qInstallMessageHandler(&handle);
            previousFilter = QLoggingCategory::installFilter(&filter);
        }
        current = this;
    }
    ~JpegWarnings() {
        current = outer_;
        const QMutexLocker lock(&mutex);
        if (--users == 0) {
            QLoggingCategory::installFilter(previousFilter);
            qInstallMessageHandler(previousHandler);
        }
    }
    JpegWarnings(const JpegWarnings&) = delete;
    JpegWarnings& operator=(const JpegWarnings&) = delete;

    // True when libjpeg said that the data is corrupt or ends too soon.
    bool damaged() const { return damaged_; }

    // Whether a warning of libjpeg's tells of lost data. A few stray bytes before the end
    // marker come with the whole picture from some cameras and are none.
    static bool Damage(const QString& text) {
        if (text.startsWith(QLatin1String("Premature end of JPEG file"))) return true;
        if (!text.startsWith(QLatin1String("Corrupt JPEG data"))) return false;
        static const QLatin1String stray(" extraneous bytes before marker 0xd9");
        const qsizetype at = text.indexOf(stray);
        if (at < 0 || !text.endsWith(stray)) return true;
        const qsizetype from = text.lastIndexOf(u' ', at - 1) + 1;
        return text.mid(from, at - from).toInt() >= 16;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (current && type == QtWarningMsg && context.category &&
            std::strcmp(context.category, kCategory) == 0) {
            current->damaged_ = current->damaged_ || Damage(text);
            return;
        }
        if (previousHandler) previousHandler(type, context, text);
    }
    // The category's warnings are let through whatever the logging rules say.
    static void filter(QLoggingCategory* category) {
        if (previousFilter) previousFilter(category);
        if (std::strcmp(category->categoryName(), kCategory) == 0)
            category->setEnabled(QtWarningMsg, true);
    }

    static constexpr const char* kCategory = "qt.gui.imageio.jpeg";
    static inline QMutex mutex;
    static inline int users = 0;
    static inline QtMessageHandler previousHandler = nullptr;
    static inline QLoggingCategory::CategoryFilter previousFilter = nullptr;
    static inline thread_local JpegWarnings* current = nullptr;
    JpegWarnings* const outer_;
    bool damaged_ = false;
};

}  // namespace

QSize PictureReadSize(QSize own, QSize fit) {
    if (!own.isValid() || own.isEmpty()) return own;
    double k = 1;
    if (fit.isValid() && !fit.isEmpty())
        k = std::min(
            1.0, std::max(double(fit.width()) / own.width(), double(fit.height()) / own.height()));
    // Covering `fit`, each side is rounded up (a side that is whole already stays).
    auto up = [k](int side) { return std::max(1, int(std::ceil(side * k - 1e-9))); };
    QSize size(up(own.width()), up(own.height()));
    if (qint64(size.width()) * size.height() <= kMaxPicturePixels) return size;
    // Within the bound, each side is rounded down, so that the bound is never passed.
    const double b = std::sqrt(double(kMaxPicturePixels) / (double(own.width()) * own.height()));
    int w = std::max(1, int(std::floor(own.width() * b)));
    int h = std::max(1, int(std::floor(own.height() * b)));
    if (qint64(w) * h > kMaxPicturePixels) {  // a picture one pixel across or down
        if (w >= h)
            w = std::max<qint64>(1, kMaxPicturePixels / h);
        else
            h = std::max<qint64>(1, kMaxPicturePixels / w);
    }
    return QSize(w, h);
}

PictureRead ReadPicture(const QString& path, QSize fit) {
    PictureRead out;
    // Only a regular file is opened, without waiting: a FIFO in the picture's place would
    // hold the program for good.
    QFile file;
    if (!OpenRegularFile(file, path, &out.cause)) return out;
    switch (PictureDataFault(file)) {
        case PictureFault::Incomplete:
            out.cause = QStringLiteral("图片文件不完整");
            return out;
        case PictureFault::Damaged:
            out.cause = QStringLiteral("图片数据已损坏");
            return out;
        case PictureFault::None:
            break;
    }
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    if (!KindRead(reader.format())) {
        out.cause = QStringLiteral("不是能识别的图片格式");
        return out;
    }
    // The size as shown, once turned; the reader scales the picture as stored.
    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    QSize own = reader.size();
    if (turned) own.transpose();
    // A header that claims more pixels than the file can hold is not decoded from nothing.
    if (own.isValid() &&
        double(own.width()) * own.height() > double(kMostPixelsPerByte) * double(file.size())) {
        out.cause = QStringLiteral("图片文件不完整");
        return out;
    }
    const QSize size = PictureReadSize(own, fit);
    if (size != own) {
        reader.setScaledSize(turned ? size.transposed() : size);
        out.reduced = true;
    }
    std::optional<JpegWarnings> warnings;
    if (reader.format() == "jpeg" || reader.format() == "jpg") warnings.emplace();
    out.image = reader.read();
    if (warnings && warnings->damaged()) {
        out.image = QImage();
        out.cause = QStringLiteral("图片数据已损坏");
    }
    if (out.image.isNull()) {
        out.reduced = false;
        if (out.cause.isEmpty()) out.cause = Cause(reader, own);
    }
    return out;
}

}  // namespace bw
