/*
 * Keeps a 24-bit picture in a QImage of Format_BGR888 (three bytes per pixel), which RandomiseBits
 * and Resample address directly as 3 × x + channel on each scan line. Create sets the size and
 * fills it with black; LoadPictureBlt and CreateFromPicture copy a picture in; PaintPicture draws
 * it out unscaled; Resample makes a bilinearly scaled copy. SaveJPG encodes the picture in memory
 * and replaces the file through WriteFileSafely, keeping the old file's permissions and
 * modification time. CaptureWindow and CaptureForm take a widget's rendering as a QImage.
 */
#include "printing/DibSection.h"

#include <QBuffer>
#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QWidget>
#include <cmath>
#include <random>

#include "platform/SafeFiles.h"

namespace bw {

namespace {

// A single Mersenne Twister, seeded from the clock when it is first used, serves every
// RandomiseBits call.
std::mt19937& generator() {
    static std::mt19937 g(static_cast<unsigned>(QDateTime::currentMSecsSinceEpoch()));
    return g;
}

}  // namespace

bool DibSection::CopyToClipboard(bool asDib) const {
    // False, with the clipboard untouched, when the DIB form is asked for, when there is no
    // picture, or when the application has no clipboard.
    if (asDib || image_.isNull()) return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    clipboard->setImage(image_);
    return true;
}

bool DibSection::Create(int width, int height) {
    // ClearUp runs before the size check, so a refused size also goes through it.
    ClearUp();
    if (width <= 0 || height <= 0) return false;
    // The picture starts black, so any area a later copy does not reach stays black.
    QImage image(width, height, QImage::Format_BGR888);
    if (image.isNull()) return false;
    image.fill(Qt::black);
    image_ = image;
    return true;
}

bool DibSection::CreateFromPicture(const QImage& picture) {
    // The new picture takes the source's size, so the copy that follows fills it completely.
    if (picture.isNull() || !Create(picture.width(), picture.height())) return false;
    LoadPictureBlt(picture);
    return true;
}

void DibSection::LoadPictureBlt(const QImage& source, int srcLeft, int srcTop, int srcWidth,
                                int srcHeight) {
    // A negative width or height means this picture's own size; the part of the source at srcLeft,
    // srcTop is placed at this picture's corner.
    if (image_.isNull() || source.isNull()) return;
    if (srcWidth < 0) srcWidth = width();
    if (srcHeight < 0) srcHeight = height();
    QPainter p(&image_);
    // Source mode replaces pixels instead of blending them, so the source's alpha is not mixed
    // with the black underneath.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(0, 0), source, QRect(srcLeft, srcTop, srcWidth, srcHeight));
}

void DibSection::PaintPicture(QPainter& painter, int destLeft, int destTop, int destWidth,
                              int destHeight, int srcLeft, int srcTop) const {
    if (image_.isNull()) return;
    if (destWidth < 0) destWidth = width();
    if (destHeight < 0) destHeight = height();
    painter.drawImage(QPoint(destLeft, destTop), image_,
                      QRect(srcLeft, srcTop, destWidth, destHeight));
}

uchar* DibSection::Bits() {
    // bits() may detach an implicitly shared QImage before handing out writable memory; both forms
    // return null for an empty picture.
    return image_.isNull() ? nullptr : image_.bits();
}
const uchar* DibSection::Bits() const {
    return image_.isNull() ? nullptr : image_.constBits();
}

void DibSection::RandomiseBits(bool grey) {
    if (image_.isNull()) return;
    std::uniform_int_distribution<int> byte(0, 255);
    for (int y = 0; y < height(); ++y) {
        // Each row is reached through scanLine, because a row may be padded beyond 3 × width
        // bytes.
        uchar* row = image_.scanLine(y);
        for (int x = 0; x < width(); ++x) {
            uchar* px = row + 3 * x;
            if (grey) {
                px[0] = px[1] = px[2] = static_cast<uchar>(byte(generator()));
            } else {
                // In BGR888's byte order this is the blue byte, so the colour noise has only green
                // and red.
                px[0] = 0;
                px[1] = static_cast<uchar>(byte(generator()));
                px[2] = static_cast<uchar>(byte(generator()));
            }
        }
    }
}

// Note the order: height first, then width. A size of zero or less gives an empty result. An empty
// source gives a black picture of the new size.
DibSection DibSection::Resample(int newHeight, int newWidth) const {
    DibSection out;
    if (!out.Create(newWidth, newHeight) || image_.isNull()) return out;
    if (newWidth == width() && newHeight == height()) {
        out.LoadPictureBlt(image_);
        return out;
    }
    // The last source pixel read is always inside the old picture.
    const float xScale = float(width() - 1) / float(newWidth);
    const float yScale = float(height() - 1) / float(newHeight);
    auto at = [this](int x, int y, int c) {
        x = std::min(x, width() - 1);
        y = std::min(y, height() - 1);
        return float(image_.constScanLine(y)[3 * x + c]);
    };
    for (int y = 0; y < newHeight; ++y) {
        uchar* row = out.image_.scanLine(y);
        const float sy = y * yScale;
        const int iy = int(sy);
        const float fy = sy - iy;
        for (int x = 0; x < newWidth; ++x) {
            const float sx = x * xScale;
            const int ix = int(sx);
            const float fx = sx - ix;
            for (int c = 0; c < 3; ++c) {
                // Each horizontal blend is rounded before the vertical one: with fx = 0.5, values
                // 10 and 11 give 10.5, which std::round makes 11.
                const float top = std::round((1 - fx) * at(ix, iy, c) + fx * at(ix + 1, iy, c));
                const float bottom =
                    std::round((1 - fx) * at(ix, iy + 1, c) + fx * at(ix + 1, iy + 1, c));
                row[3 * x + c] = static_cast<uchar>(std::lround((1 - fy) * top + fy * bottom));
            }
        }
    }
    return out;
}

bool SaveJPG(const DibSection& dib, const QString& fileName, int quality, QString* error) {
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    if (dib.Image().isNull()) return fail(QStringLiteral("没有可保存的图片"));
    // The old file's permissions and time are read before it is replaced, because the new file
    // written in its place has fresh ones.
    const QFileInfo old(fileName);
    const bool existed = old.isFile();
    const QFileDevice::Permissions permissions =
        existed ? old.permissions() : QFileDevice::Permissions();
    const QDateTime modified = existed ? old.lastModified() : QDateTime();

    // The picture is encoded in memory, then written under a temporary name beside the
    // target and checked on the disk (every byte there, flushed) before one rename puts it in
    // place: a disk that fills up costs neither the old file nor leaves a cut-off one.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpg");
        // QImageWriter's quality runs from 0 to 100.
        writer.setQuality(quality);
        if (!writer.write(dib.Image())) return fail(QStringLiteral("图片无法编码为JPEG"));
    }
    QString why;
    if (!WriteFileSafely(fileName, bytes, &why)) return fail(why);
    if (existed) {
        QFile f(fileName);
        // The time is set on an opened file; a failure in these two restoring steps still returns
        // true, because the picture itself is already saved.
        f.setPermissions(permissions);
        if (f.open(QIODevice::ReadWrite))
            f.setFileTime(modified, QFileDevice::FileModificationTime);
    }
    return true;
}

QImage CaptureWindow(QWidget* window, bool client, int left, int top, int width, int height) {
    if (!window || width <= 0 || height <= 0) return QImage();
    QImage whole = window->grab().toImage();
    if (!client) {
        // The frame is drawn by the window system: the grab of the window is what it shows.
        return whole.copy(left, top, width, height);
    }
    // For the client area, the rectangle is first clipped to the widget, so the result can be
    // smaller than asked.
    return whole.copy(QRect(left, top, width, height).intersected(window->rect()));
}

QImage CaptureForm(QWidget* window) {
    if (!window) return QImage();
    // The whole widget, frame mode, from its corner.
    return CaptureWindow(window, false, 0, 0, window->width(), window->height());
}

}  // namespace bw
