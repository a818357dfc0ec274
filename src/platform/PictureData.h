#pragma once
// Whether a picture file holds the whole of its picture, told by its structure alone, before
// it is decoded. A JPEG, GIF or BMP file cut off, or zeroed from some point on, still decodes:
// to a picture grey or empty below some line, with no error. A PNG whose chunk claims more
// bytes than the file has makes its decoder set aside that many bytes first (gigabytes, for
// a file of a few bytes). A header that claims more pixels than the data behind it can hold
// makes a decoder fill a large picture from nothing. These walks read the file's markers,
// chunks, blocks and codes, never its pixels, skipping what they need not look at: their
// time and memory stay small whatever the file claims.

#include <QtGlobal>

class QIODevice;

namespace bw {

// The most pixels a byte of a picture file holds, whatever its kind: a PNG of one bit per
// pixel, its data packed as tightly as its compression can (1032 bytes in one). A file that
// claims more than its size times this is not whole. (A JPEG holds at most 512 pixels a byte,
// a GIF about 2,700; a BMP of runs that skips most of its picture, or a GIF whose screen
// is far larger than its images, could claim more, but no picture a clerk prints does.)
inline constexpr qint64 kMostPixelsPerByte = 8 * 1032;

enum class PictureFault {
    None,        // whole as far as its structure tells, or of a kind not known here
    Incomplete,  // its data stops before its picture does (cut off, zeroed towards its end)
                 // or holds less than its header claims
    Damaged,     // its structure is broken where no decoder would take it
};

// The fault the file's structure shows:
// - JPEG: a scan that begins but does not reach the end marker, or scans with fewer bits
//   than the picture has 8×8 blocks (no block is coded in less than a bit);
// - PNG: a chunk that runs past the end of the file, none that ends it (IEND), or image
//   data too short for the rows its header gives (Incomplete); a chunk length over the
//   format's limit, a chunk type of no letters (Damaged);
// - GIF: a screen of more pixels than the file can hold, the first image's data not
//   reaching its end code, or its blocks their terminator within the file (Incomplete); a
//   code its table does not hold yet (Damaged);
// - BMP: shorter than the rows its header gives, for the kinds of rows whose length the
//   header tells (no compression, bit fields);
// - ICO: an entry that runs past the end of the file, and the PNG entries as PNG files.
// None for a file whose kind or header is not known here (its decoder judges it). Reads the
// file from its start and puts its position back.
PictureFault PictureDataFault(QIODevice& file);

}  // namespace bw
