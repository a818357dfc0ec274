// Small made-up picture files of every kind read: whole ones, headers with random fields, and
// both mutated (bytes flipped, large numbers planted, cut, zeroed, repeated). None under 1 KB
// may cost more than a few tens of megabytes, nor hang: the reader refuses what its data
// cannot hold before it decodes it. Measured in a process of its own, by its peak memory.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <random>

#include "PictureSamples.h"
#include "TestSupport.h"
#include "platform/PictureFile.h"

namespace bw {
namespace {

using Random = std::mt19937;

constexpr qsizetype kMostBytes = 1023;

quint32 Any(Random& rng, quint32 below) {
    return quint32(rng() % below);
}

// A number as headers hold them: small, at a bound of its field, or anything.
quint32 Field(Random& rng) {
    static const quint32 kValues[] = {0,          1,          2,          8,         255,
                                      256,        20000,      32767,      65535,     65536,
                                      0x7fffffff, 0x7ffffff0, 0x80000000, 0xffffffff};
    switch (Any(rng, 3)) {
        case 0:
            return Any(rng, 64);
        case 1:
            return kValues[Any(rng, std::size(kValues))];
        default:
            return quint32(rng());
    }
}

void Put(QByteArray& b, qsizetype at, quint32 v, int bytes, bool bigEndian) {
    for (int i = 0; i < bytes && at + i < b.size(); ++i)
        b[at + i] = char(v >> (8 * (bigEndian ? bytes - 1 - i : i)));
}

QByteArray Noise(Random& rng, int n) {
    QByteArray b(n, '\0');
    for (char& c : b) c = char(rng());
    return b;
}

// Whole pictures of every kind, each under 1 KB.
QList<QByteArray> Wholes() {
    const QImage busy = test::BusyPicture(12, 10);
    const QByteArray png = test::Encoded(busy, "PNG");
    return {test::Encoded(busy, "JPG"),
            test::Encoded(busy, "JPG", true),
            test::Encoded(busy, "JPG", false, true),
            png,
            test::Encoded(busy.convertToFormat(QImage::Format_Indexed8), "PNG"),
            test::Encoded(busy.convertToFormat(QImage::Format_Grayscale8), "PNG"),
            test::Encoded(busy, "BMP"),
            test::GifOf(test::BusyPicture(8, 8)),
            test::IconOf(png)};
}

// A header of one kind with random fields, and some data behind it.
QByteArray MadeUp(Random& rng, const QList<QByteArray>& wholes) {
    switch (Any(rng, 5)) {
        case 0: {  // PNG: any size, depth and colour type; chunks of any length
            QByteArray ihdr(13, '\0');
            Put(ihdr, 0, Field(rng), 4, true);
            Put(ihdr, 4, Field(rng), 4, true);
            ihdr[8] = char(1 << Any(rng, 5));
            ihdr[9] = char(Any(rng, 7));
            ihdr[12] = char(Any(rng, 2));
            QByteArray b = QByteArray("\x89PNG\r\n\x1a\n") + test::PngChunk("IHDR", ihdr);
            static const char* kTypes[] = {"tEXt", "zTXt", "iTXt", "iCCP", "PLTE", "IDAT", "sPLT"};
            for (quint32 n = Any(rng, 3); n > 0; --n) {
                const QByteArray data = Noise(rng, int(Any(rng, 40)));
                b += test::PngChunk(kTypes[Any(rng, std::size(kTypes))], data,
                                    Any(rng, 2) ? data.size() : Field(rng));
            }
            const QByteArray zeros = qCompress(QByteArray(int(Any(rng, 4000)), '\0')).mid(4);
            return b + test::PngChunk("IDAT", zeros) + test::PngChunk("IEND", "");
        }
        case 1: {  // JPEG: a small one claiming another size and sampling
            QByteArray b = wholes[qsizetype(Any(rng, 3))];
            const qsizetype frame = std::max(b.indexOf("\xff\xc0"), b.indexOf("\xff\xc2"));
            Put(b, frame + 5, Field(rng), 2, true);
            Put(b, frame + 7, Field(rng), 2, true);
            if (Any(rng, 2)) b[frame + 11] = char(rng());
            if (Any(rng, 3) == 0) b[frame + 1] = char(0xc0 + Any(rng, 16));
            return b;
        }
        case 2: {  // GIF: any screen, any image, codes of any size and noise for data
            QByteArray b = test::GifOf(test::BusyPicture(4, 4));
            const bool wide = Any(rng, 3) == 0;  // a screen of some thousands of pixels each way
            Put(b, 6, wide ? 4000 + Any(rng, 1600) : Field(rng), 2, false);
            Put(b, 8, wide ? 4000 + Any(rng, 1600) : Field(rng), 2, false);
            const qsizetype image = b.indexOf(',');
            Put(b, image + 5, Field(rng), 2, false);
            Put(b, image + 7, Field(rng), 2, false);
            if (Any(rng, 2)) {
                b[image + 10] = char(Any(rng, 13));
                b = b.left(image + 11) + char(Any(rng, 256)) + Noise(rng, 120) + '\0' + ';';
            }
            return b;
        }
        case 3: {  // BMP: any size, depth and compression
            QByteArray b = wholes[6];
            Put(b, 18, Field(rng), 4, false);
            Put(b, 22, Field(rng), 4, false);
            static const quint16 kBits[] = {1, 4, 8, 16, 24, 32, 0, 7};
            Put(b, 28, kBits[Any(rng, std::size(kBits))], 2, false);
            Put(b, 30, Any(rng, 3) ? Any(rng, 7) : Field(rng), 4, false);
            return b;
        }
        default: {  // an icon of a PNG of any size
            QByteArray png = wholes[3];
            Put(png, 16, Field(rng), 4, true);
            Put(png, 20, Field(rng), 4, true);
            QByteArray b = test::IconOf(png);
            if (Any(rng, 2)) Put(b, 14, Field(rng), 4, false);
            return b;
        }
    }
}

QByteArray Mutated(QByteArray b, Random& rng) {
    for (quint32 n = 1 + Any(rng, 4); n > 0 && !b.isEmpty(); --n) {
        const qsizetype at = qsizetype(Any(rng, quint32(b.size())));
        switch (Any(rng, 5)) {
            case 0:
                b[at] = char(rng());
                break;
            case 1:
                Put(b, at, Field(rng), Any(rng, 2) ? 2 : 4, Any(rng, 2));
                break;
            case 2:
                b.truncate(at);
                break;
            case 3:
                b.replace(at, b.size() - at, QByteArray(b.size() - at, '\0'));
                break;
            default:
                b.insert(at, b.mid(qsizetype(Any(rng, quint32(b.size()))), Any(rng, 64)));
                break;
        }
    }
    return b;
}

TEST(PictureFuzz, DISABLED_ChildReadsSmallMadeUpFiles) {
    const QDir folder(test::ChildFolder());
    ASSERT_FALSE(test::ChildFolder().isEmpty());
    const QString path = folder.filePath(QStringLiteral("picture.jpg"));
    const QList<QByteArray> wholes = Wholes();
    for (const QByteArray& whole : wholes) {
        ASSERT_LE(whole.size(), kMostBytes);
        test::WriteBytes(path, whole);
        const PictureRead read = ReadPicture(path);
        EXPECT_TRUE(read.cause.isEmpty()) << read.cause.toStdString();
    }
    const double before = test::PeakMegabytes();
    Random rng(20240611);
    int refused = 0;
    bool overrun = false;
    for (int i = 0; i < 3000; ++i) {
        QByteArray bytes = i % 3 == 0 ? MadeUp(rng, wholes) : wholes[qsizetype(i % wholes.size())];
        if (i % 3 != 1) bytes = Mutated(bytes, rng);
        bytes.truncate(kMostBytes);
        test::WriteBytes(path, bytes);
        QElapsedTimer clock;
        clock.start();
        const PictureRead read = ReadPicture(path, i % 2 ? QSize() : QSize(200, 100));
        const qint64 ms = clock.elapsed();
        refused += read.image.isNull();
        // Only a blow-up is caught, not a speed: an input that costs a second, or that takes
        // the memory past the bound, is kept for a look.
        const double grown = test::PeakMegabytes() - before;
        if (ms > 1000 || (grown >= 100 && !overrun)) {
            overrun = overrun || grown >= 100;
            const QString kept =
                QDir(test::ArtifactDir()).filePath(QStringLiteral("costly-picture-%1").arg(i));
            test::WriteBytes(kept, bytes);
            ADD_FAILURE() << "input " << i << " (" << kept.toStdString() << ") took " << ms
                          << " ms; the memory grew to " << grown << " MB";
        }
    }
    EXPECT_GT(refused, 300);  // the inputs reach the refusals, not only whole pictures
}

TEST(PictureFuzz, NoSmallMadeUpFileCostsMuch) {
    QTemporaryDir room;
    QString output;
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer keeps freed memory aside, which would count every picture read.
    const QByteArray sanitizerOptions = qgetenv("ASAN_OPTIONS");
    qputenv("ASAN_OPTIONS", sanitizerOptions + ":quarantine_size_mb=0");
#endif
    EXPECT_TRUE(
        test::RunChildTest("PictureFuzz.DISABLED_ChildReadsSmallMadeUpFiles", room.path(), &output))
        << output.toStdString();
#if defined(__SANITIZE_ADDRESS__)
    qputenv("ASAN_OPTIONS", sanitizerOptions);
#endif
}

}  // namespace
}  // namespace bw
