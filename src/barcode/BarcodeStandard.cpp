/*
 * Holds the open format's barcode standard and sends each drawing request and each text check to
 * Code 39, EAN-13 or QR Code. DrawBarcode turns one BarcodeBox into the arguments each encoder
 * takes. BarcodeTextFault runs a per-standard check that returns a message, or an empty string
 * when the text can be printed as it stands.
 */
#include "barcode/BarcodeStandard.h"

#include "barcode/Code39.h"
#include "barcode/EAN13.h"
#include "barcode/QRDraw.h"

namespace bw {

// A function-local static starts at 0 on first use; callers assign through the returned reference,
// and the inline DrawBarcode overload reads it.
int& BarcodeStandard() {
    static int standard = 0;
    return standard;
}

bool DrawBarcode(DrawTarget& target, int standard, const QString& text, const BarcodeBox& box) {
    switch (standard) {
        case kCode39: {
            // An explicit twips limit wins; a negative one means the box width converted from
            // millimetres, e.g. 50 mm at 1440 twips to the inch is about 2835 twips.
            const double maxWidth =
                box.code39MaxWidth >= 0
                    ? box.code39MaxWidth
                    : target.ScaleX(box.width, ScaleUnit::Millimeters, ScaleUnit::Twips);
            const double module = FitCode39Module(text, maxWidth);
            return DrawCode39(target, text, box.x, box.y, box.height, module, box.fontSize, true,
                              box.fontName);
        }
        case kEAN13:
            return DrawEAN13(target, text, box.x, box.y, box.height, box.width, box.fontSize, true);
        case kQRCode:
            return DrawQRCode(target, text, box.x, box.y, box.width, box.height);
        // A value outside the three standards draws nothing and reports false.
        default:
            return false;
    }
}

namespace {

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The checks run in order, so "12a" is reported for its letter even though it is short enough.
QString EAN13Fault(const QString& text) {
    for (QChar c : text)
        if (!IsDigit(c)) return QStringLiteral("含有数字以外的字符，EAN-13码只能印数字");
    if (text.size() > 13)
        return QStringLiteral("有") + QString::number(text.size()) +
               QStringLiteral("位数字，EAN-13码最多13位");
    // Twelve digits or fewer get their check digit; a thirteenth must be it.
    if (text.size() == 13) {
        // For thirteen digits the normalised symbol must equal the input; when it differs, its
        // last character is the check digit the message names.
        const QString symbol = EAN13Normalize(text);
        if (symbol != text) return QStringLiteral("的校验位不对，校验位应为") + symbol.back();
    }
    return QString();
}

QString Code39Fault(const QString& text) {
    for (int i = 0; i < text.size(); ++i) {
        // Small letters are drawn as capitals; every other character must be of the set as
        // it stands (a letter that only its capital makes one, as "ı", is not).
        const QChar c = text[i];
        // Only ASCII a–z pass as small letters; Code39Index decides every other character.
        const bool small = c >= u'a' && c <= u'z';
        if (small || Code39Index(c) >= 0) continue;
        // A character outside the Basic Multilingual Plane takes two UTF-16 units, so the whole
        // surrogate pair is quoted rather than half of it.
        const QString shown = text.mid(i, c.isHighSurrogate() ? 2 : 1);
        return QStringLiteral("含有39码不能印的字符“") + shown +
               QStringLiteral("”，39码只能印数字、英文字母和- % $ *");
    }
    return QString();
}

}  // namespace

QString BarcodeTextFault(int standard, const QString& text) {
    // An empty text is never a fault, whatever the standard.
    if (text.isEmpty()) return QString();
    switch (standard) {
        case kCode39:
            return Code39Fault(text);
        case kEAN13:
            return EAN13Fault(text);
        case kQRCode:
            // The length is given in UTF-8 bytes because QRHoldsText measures the UTF-8 encoding.
            if (QRHoldsText(text)) return QString();
            return QStringLiteral("太长（") + QString::number(text.toUtf8().size()) +
                   QStringLiteral("个字节），二维码容纳不下");
        default:
            return QString();
    }
}

}  // namespace bw
