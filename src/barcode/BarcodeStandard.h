#pragma once
// The barcode standard of the open format and the one way every place that shows a
// barcode box (the print engine, the box display, the label-sheet preview and printing)
// draws it.

#include <QString>

#include "platform/DrawTarget.h"

namespace bw {

// The standards, as stored in the format's options.
enum : int { kCode39 = 0, kEAN13 = 1, kQRCode = 2 };

// The open format's barcode standard: 0 Code 39, 1 EAN-13, 2 QR Code; any other value
// draws no barcode. 0 until a format is loaded.
int& BarcodeStandard();

// A barcode box on a target.
struct BarcodeBox {
    double x = 0;  // top-left corner and size in millimetres on the target
    double y = 0;
    double width = 0;
    double height = 0;
    double fontSize = 0;  // points of the human-readable text; 0 = none
    QString fontName;     // the box's font, for the characters under a Code 39 symbol
    // The greatest Code 39 width in twips; below 0 the box width converted by the target.
    double code39MaxWidth = -1;
};

// Draws the text as a barcode of the standard into the box: Code 39 at the widest module
// that fits the width, EAN-13 filling the width, QR Code as a square at the top-left corner.
// False when nothing was drawn (an empty text, an unknown standard, a text the symbol
// cannot hold, a box too small).
bool DrawBarcode(DrawTarget& target, int standard, const QString& text, const BarcodeBox& box);
// The same in the open format's standard.
inline bool DrawBarcode(DrawTarget& target, const QString& text, const BarcodeBox& box) {
    return DrawBarcode(target, BarcodeStandard(), text, box);
}

// Why the symbol of the standard would not carry the text as it stands, in the clerk's words
// and without the text itself ("校验位应为2"); "" when it would, and for an empty text or a
// standard that draws nothing. EAN-13 carries a run of up to twelve digits (padded on the
// left with "0", its check digit added) and thirteen digits whose last is their check digit;
// anything else it would change: a character other than a digit, more than 13 characters,
// a wrong 13th digit (named with the right one). Code 39 carries the characters of its set,
// small letters as capitals; any other character is named. A QR Code carries a text up to
// the capacity of its largest symbol.
QString BarcodeTextFault(int standard, const QString& text);

}  // namespace bw
