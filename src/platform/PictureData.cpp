#include "platform/PictureData.h"

#include <QIODevice>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace bw {

namespace {

using Fault = PictureFault;

// The file read forward a block at a time; a long skip moves the file's position instead.
class Bytes {
public:
    explicit Bytes(QIODevice& file) : file_(file), end_(file.size()), block_(64 * 1024) {
        base_ = file.pos();
    }

    // Where the next byte stands in the file.
    qint64 pos() const { return base_ + at_; }
    qint64 size() const { return end_; }
    // The next byte, or -1 at the end of the file.
    int get() {
        if (at_ == size_ && !fill()) return -1;
        return static_cast<unsigned char>(block_[at_++]);
    }
    // Skips `n` bytes; false when the file ends first.
    bool skip(qint64 n) {
        if (n < 0) return false;
        if (n <= size_ - at_) {
            at_ += n;
            return true;
        }
        return moveTo(pos() + n);
    }
    // Goes to `at`; false (at the end) when it lies past the end of the file.
    bool moveTo(qint64 at) {
        if (at > end_ || !file_.seek(std::max<qint64>(0, at))) {
            file_.seek(end_);
            base_ = end_;
            at_ = size_ = 0;
            return false;
        }
        base_ = at;
        at_ = size_ = 0;
        return true;
    }
    // Moves past the next byte 0xFF; false when the file ends first.
    bool pastNextFF() {
        for (;;) {
            if (at_ == size_ && !fill()) return false;
            const void* ff = std::memchr(block_.data() + at_, 0xFF, size_t(size_ - at_));
            if (ff) {
                at_ = qint64(static_cast<const char*>(ff) - block_.data()) + 1;
                return true;
            }
            at_ = size_;
        }
    }
    // A number of two or four bytes, big-endian (JPEG, PNG) or little-endian; -1 at the end.
    qint64 word(bool bigEndian) { return number(2, bigEndian); }
    qint64 dword(bool bigEndian = false) { return number(4, bigEndian); }

private:
    qint64 number(int bytes, bool bigEndian) {
        qint64 v = 0;
        for (int i = 0; i < bytes; ++i) {
            const int b = get();
            if (b < 0) return -1;
            v = bigEndian ? (v << 8 | b) : (v | qint64(b) << (8 * i));
        }
        return v;
    }
    bool fill() {
        base_ += size_;
        const qint64 n = file_.read(block_.data(), qint64(block_.size()));
        at_ = 0;
        size_ = n > 0 ? n : 0;
        return size_ > 0;
    }
    QIODevice& file_;
    const qint64 end_;
    std::vector<char> block_;
    qint64 base_ = 0;  // the file's position of block_[0]
    qint64 at_ = 0, size_ = 0;
};

// A JPEG file (after its start marker). Markers are read as they come; between them, within
// a scan, every 0xFF of the data is followed by 0 (a stuffed byte), a restart marker or fill
// bytes. The bytes of the scans are counted: every 8×8 block of the frame's full-size
// component (every pixel of a lossless frame) takes at least one bit of them, its first code
// in a sequential scan or in the first progressive one. A Huffman code is never shorter;
// arithmetic coding could pack a plain block tighter, but is held to the same (no camera or
// scanner writes it).
Fault jpegFault(Bytes& in) {
    bool scanBegun = false, inData = false;
    qint64 dataFrom = 0, dataBytes = 0;
    qint64 width = 0, height = 0;
    bool lossless = false, framed = false;
    for (;;) {
        int marker;
        if (scanBegun) {
            if (!in.pastNextFF()) return Fault::Incomplete;
            const qint64 at = in.pos() - 1;
            marker = in.get();
            while (marker == 0xFF) marker = in.get();
            if (marker < 0) return Fault::Incomplete;
            if (marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7)) continue;
            if (inData) dataBytes += at - dataFrom;
            inData = false;
        } else {
            // No marker where one belongs: the decoder judges.
            if (in.get() != 0xFF) return Fault::None;
            marker = in.get();
            while (marker == 0xFF) marker = in.get();
            if (marker < 0) return Fault::None;
        }
        if (marker == 0xD9) {  // the end: the picture is whole when its scans can hold it
            if (!framed || height == 0) return Fault::None;
            const double units = lossless ? double(width) * double(height)
                                          : double((width + 7) / 8) * double((height + 7) / 8);
            return units > 8.0 * double(dataBytes) ? Fault::Incomplete : Fault::None;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
        // Before the first scan, headers cut off are left to the decoder, which refuses them.
        const qint64 length = in.word(true);
        if (length < 2) return scanBegun ? Fault::Incomplete : Fault::None;
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        qint64 rest = length - 2;
        if (frame && !framed && rest >= 5) {  // precision, height, width
            in.get();
            height = in.word(true);
            width = in.word(true);
            if (width < 0) return Fault::None;
            rest -= 5;
            framed = true;
            lossless = marker == 0xC3 || marker == 0xC7 || marker == 0xCB || marker == 0xCF;
        }
        if (!in.skip(rest)) return scanBegun ? Fault::Incomplete : Fault::None;
        if (marker == 0xDA) {
            scanBegun = inData = true;
            dataFrom = in.pos();
        }
    }
}

// A PNG stream (after its signature) that ends at `end`: its chunks walked by their lengths.
// The image data (IDAT) is compressed at most 1032 to 1; the rows it holds are its header's
// height times a filter byte and the row's bytes.
Fault pngFault(Bytes& in, qint64 end) {
    qint64 width = 0, height = 0;
    int depth = 0, colour = -1;
    qint64 data = 0;
    for (;;) {
        if (in.pos() >= end) return Fault::Incomplete;  // no IEND
        const qint64 length = in.dword(true);
        std::array<int, 4> type{};
        for (int& c : type) c = in.get();
        if (length < 0 || type[3] < 0) return Fault::Incomplete;
        if (length == 0 && type == std::array<int, 4>{}) return Fault::Incomplete;  // zeroed
        for (int c : type)
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return Fault::Damaged;
        if (length > 0x7FFFFFFF) return Fault::Damaged;
        if (length + 4 > end - in.pos()) return Fault::Incomplete;  // the data and the CRC
        const auto is = [&type](const char* name) {
            return std::equal(type.begin(), type.end(), name);
        };
        qint64 rest = length + 4;
        if (is("IHDR") && length >= 13) {
            width = in.dword(true);
            height = in.dword(true);
            depth = in.get();
            colour = in.get();
            rest -= 10;
        } else if (is("IDAT")) {
            data += length;
        } else if (is("IEND")) {
            break;
        }
        if (!in.skip(rest)) return Fault::Incomplete;
    }
    static constexpr int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};  // by colour type
    if (width <= 0 || height <= 0 || depth <= 0 || colour < 0 || colour > 6 ||
        kChannels[colour] == 0)
        return Fault::None;  // the decoder judges the header
    const double row = 1 + std::ceil(double(width) * depth * kChannels[colour] / 8);
    return double(height) * row > 1032.0 * double(data) + 1032 ? Fault::Incomplete : Fault::None;
}

// The codes of a GIF image's data, read from its sub-blocks (a length byte, then that many
// bytes; a length of 0 ends them), least significant bit first.
class GifCodes {
public:
    explicit GifCodes(Bytes& in) : in_(in) {}
    // The next code of `width` bits; -1 once the blocks have ended (ended()) or the file has.
    int next(int width) {
        while (bits_ < width) {
            if (left_ == 0) {
                const int n = in_.get();
                if (n <= 0) {
                    (n == 0 ? ended_ : cut_) = true;
                    return -1;
                }
                left_ = n;
            }
            const int b = in_.get();
            if (b < 0) {
                cut_ = true;
                return -1;
            }
            --left_;
            buffer_ |= quint32(b) << bits_;
            bits_ += 8;
        }
        const int code = int(buffer_ & ((1u << width) - 1));
        buffer_ >>= width;
        bits_ -= width;
        return code;
    }
    bool ended() const { return ended_; }
    // Passes the blocks left up to their terminator; false when the file ends first.
    bool finish() {
        if (ended_) return true;
        if (cut_ || !in_.skip(left_)) return false;
        for (;;) {
            const int n = in_.get();
            if (n < 0) return false;
            if (n == 0) return true;
            if (!in_.skip(n)) return false;
        }
    }

private:
    Bytes& in_;
    int left_ = 0, bits_ = 0;
    quint32 buffer_ = 0;
    bool ended_ = false, cut_ = false;
};

// A GIF image's LZW data for `pixels` pixels (after its descriptor and colour table): the
// codes walked as a decoder walks them, counting the pixels each gives without making them.
Fault gifImageFault(Bytes& in, qint64 pixels) {
    const int minimum = in.get();
    if (minimum < 0) return Fault::Incomplete;
    if (minimum < 1 || minimum > 11) return Fault::None;  // the decoder judges
    const int clear = 1 << minimum, stop = clear + 1;
    std::vector<qint64> length(4096, 1);  // the pixels of each code of the table
    int next = clear + 2, width = minimum + 1, previous = -1;
    qint64 given = 0;
    GifCodes codes(in);
    for (;;) {
        const int code = codes.next(width);
        if (code < 0) {  // the data ended without its end code
            return codes.ended() && given >= pixels ? Fault::None : Fault::Incomplete;
        }
        if (code == clear) {
            next = clear + 2;
            width = minimum + 1;
            previous = -1;
            continue;
        }
        if (code == stop) break;
        if (previous < 0) {  // the first code after a clear is one of the colours
            if (code > clear) return Fault::Damaged;
            ++given;
            previous = code;
            continue;
        }
        if (code > next || (code == next && next >= 4096)) return Fault::Damaged;
        const qint64 added = length[size_t(previous)] + 1;
        given += code == next ? added : length[size_t(code)];
        if (next < 4096) {
            length[size_t(next++)] = added;
            if (next == (1 << width) && width < 12) ++width;
        }
        previous = code;
    }
    return codes.finish() ? Fault::None : Fault::Incomplete;
}

// A GIF file (after its six-byte signature): its screen, its blocks up to the first image,
// and that image's data.
Fault gifFault(Bytes& in) {
    auto colourTable = [](int flags) { return (flags & 0x80) ? 3 * (2 << (flags & 7)) : 0; };
    auto subBlocks = [&in]() {  // false when the file ends before their terminator
        for (;;) {
            const int n = in.get();
            if (n < 0) return false;
            if (n == 0) return true;
            if (!in.skip(n)) return false;
        }
    };
    // The screen the images are laid on is made whole before the first of them is decoded.
    const qint64 w = in.word(false), h = in.word(false);
    if (h < 0) return Fault::Incomplete;
    if (double(w) * double(h) > double(kMostPixelsPerByte) * double(in.size()))
        return Fault::Incomplete;
    const int flags = in.get();
    if (flags < 0 || !in.skip(2 + colourTable(flags))) return Fault::Incomplete;
    for (;;) {
        const int block = in.get();
        if (block < 0) return Fault::Incomplete;
        if (block == 0x21) {  // an extension: its label, then its data
            if (in.get() < 0 || !subBlocks()) return Fault::Incomplete;
        } else if (block == 0x2C) {  // the first image: its descriptor, table and data
            if (!in.skip(4)) return Fault::Incomplete;
            const qint64 w = in.word(false), h = in.word(false);
            const int imageFlags = in.get();
            if (imageFlags < 0 || !in.skip(colourTable(imageFlags))) return Fault::Incomplete;
            return gifImageFault(in, w * h);
        } else {
            return Fault::None;  // the trailer, or no block the decoder would take
        }
    }
}

// A BMP file (after its two-byte signature): shorter than the rows its header gives, for the
// kinds of rows whose length the header tells (no compression, bit fields).
Fault bmpFault(Bytes& in) {
    if (!in.skip(8)) return Fault::Incomplete;
    const qint64 dataAt = in.dword(), headerSize = in.dword();
    if (dataAt < 0 || headerSize < 40) return Fault::None;  // an old header: the decoder judges
    const qint64 w = in.dword(), h = in.dword();
    const qint64 planes = in.word(false), bits = in.word(false);
    const qint64 compression = in.dword();
    if (h < 0 || planes < 0 || bits <= 0 || compression < 0) return Fault::Incomplete;
    const qint64 height = h >= 0x80000000LL ? 0x100000000LL - h : h;  // top-down rows
    if (w <= 0 || w >= 0x80000000LL || height == 0 || bits > 64 ||
        (compression != 0 && compression != 3))
        return Fault::None;
    const qint64 row = (w * bits + 31) / 32 * 4;
    return double(in.size()) < double(dataAt) + double(row) * double(height) ? Fault::Incomplete
                                                                             : Fault::None;
}

bool pngSignature(Bytes& in) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (unsigned char c : kSignature)
        if (in.get() != c) return false;
    return true;
}

// An icon file (after its four-byte header): every entry lies within the file, and those
// that hold a PNG are whole PNGs.
Fault icoFault(Bytes& in) {
    const qint64 count = in.word(false);
    if (count <= 0) return Fault::None;
    std::vector<std::pair<qint64, qint64>> entries;  // where each starts, and its bytes
    for (qint64 i = 0; i < count; ++i) {
        if (!in.skip(8)) return Fault::Incomplete;
        const qint64 bytes = in.dword(), at = in.dword();
        if (at < 0) return Fault::Incomplete;
        entries.emplace_back(at, bytes);
    }
    for (const auto& [at, bytes] : entries) {
        if (at + bytes > in.size()) return Fault::Incomplete;
        if (!in.moveTo(at) || !pngSignature(in)) continue;
        if (const Fault fault = pngFault(in, at + bytes); fault != Fault::None) return fault;
    }
    return Fault::None;
}

}  // namespace

PictureFault PictureDataFault(QIODevice& file) {
    if (file.isSequential()) return Fault::None;
    const qint64 start = file.pos();
    file.seek(0);
    Bytes in(file);
    Fault fault = Fault::None;
    const int a = in.get(), b = in.get();
    if (a == 0xFF && b == 0xD8) {
        fault = jpegFault(in);
    } else if (a == 'G' && b == 'I' && in.get() == 'F' && in.skip(3)) {
        fault = gifFault(in);
    } else if (a == 'B' && b == 'M') {
        fault = bmpFault(in);
    } else if (a == 0 && b == 0) {
        const qint64 type = in.word(false);
        if (type == 1 || type == 2) fault = icoFault(in);
    } else if (a == 0x89 && in.moveTo(0) && pngSignature(in)) {
        fault = pngFault(in, in.size());
    }
    file.seek(start);
    return fault;
}

}  // namespace bw
