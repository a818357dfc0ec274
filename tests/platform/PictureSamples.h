#pragma once
// Picture files made by the tests: pictures with detail everywhere, encoded as the kinds the
// program reads, GIFs among them (Qt writes none), and icons holding a PNG.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>

namespace bw::test {

// A picture with detail everywhere, so that its compressed data runs through the whole file.
inline QImage BusyPicture(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 7 % 256, y * 5 % 256, (x ^ y) % 256));
    return img;
}

inline QByteArray Encoded(const QImage& img, const char* format, bool progressive = false,
                          bool optimized = false) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.setOptimizedWrite(optimized);
    EXPECT_TRUE(writer.write(img)) << writer.errorString().toStdString();
    return buffer.data();
}

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A GIF of the picture's grey levels: 256 greys, its codes 9 bits wide, a clear code before
// every 254 pixels so that they stay so (a valid file with no compression to speak of).
inline QByteArray GifOf(const QImage& img) {
    QByteArray out("GIF89a");
    auto word = [&out](int v) { out += char(v & 0xff), out += char(v >> 8); };
    word(img.width());
    word(img.height());
    out += char(0xF7), out += '\0', out += '\0';  // a table of 256 colours
    for (int i = 0; i < 256; ++i) out += char(i), out += char(i), out += char(i);
    out += ',';
    word(0), word(0), word(img.width()), word(img.height());
    out += '\0', out += char(8);  // no table of its own; codes from 8 bits
    QByteArray data;
    quint32 buffer = 0;
    int bits = 0;
    auto put = [&](int code) {
        buffer |= quint32(code) << bits;
        for (bits += 9; bits >= 8; bits -= 8, buffer >>= 8) data += char(buffer & 0xff);
    };
    int run = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            if (run++ % 254 == 0) put(256);
            put(qGray(img.pixel(x, y)));
        }
    put(257);
    if (bits > 0) data += char(buffer & 0xff);
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        out += char(block.size()) + block;
    }
    return out + '\0' + ';';
}

// A PNG chunk of `type` holding `data`, its length field `length` (the data's own when -1).
inline QByteArray PngChunk(const char* type, const QByteArray& data, qint64 length = -1) {
    if (length < 0) length = data.size();
    QByteArray out;
    for (int i = 3; i >= 0; --i) out += char(quint32(length) >> (8 * i));
    const QByteArray body = QByteArray(type) + data;
    quint32 crc = 0xFFFFFFFF;
    for (char c : body) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    crc = ~crc;
    out += body;
    for (int i = 3; i >= 0; --i) out += char(crc >> (8 * i));
    return out;
}

// An icon whose one entry is the PNG.
inline QByteArray IconOf(const QByteArray& png) {
    QByteArray out("\0\0\1\0\1\0", 6);
    out += QByteArray("\x10\x10\0\0\1\0\x20\0", 8);
    for (quint32 v : {quint32(png.size()), 22u})
        for (int i = 0; i < 4; ++i) out += char(v >> (8 * i));
    return out + png;
}

}  // namespace bw::test
