/*
 * Checks identity-card numbers and reads the birth date and gender they hold, and cleans
 * postcodes. IsIdNumber accepts only the 15- and 18-character shapes and guards the two readers;
 * FormatPostcode keeps digits through KeepChars.
 */
#include "filling/IdentityAndPostcode.h"

namespace bw {

namespace {
bool digitsOnly(QStringView s) {
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}
}  // namespace

bool IsIdNumber(const QString& text) {
    if (text.size() == 15) return digitsOnly(text);
    if (text.size() != 18 || !digitsOnly(QStringView(text).left(17))) return false;
    const QChar check = text[17];
    return (check >= u'0' && check <= u'9') || check == u'X' || check == u'x';
}

std::optional<QDate> IdNumberBirthDate(const QString& text) {
    if (!IsIdNumber(text)) return std::nullopt;
    QDate d;
    if (text.size() == 18) {
        // Eighteen characters hold yyyymmdd at 6..13; fifteen hold yymmdd at 6..11, read as 19yy.
        // An impossible date gives nullopt.
        d = QDate(text.mid(6, 4).toInt(), text.mid(10, 2).toInt(), text.mid(12, 2).toInt());
    } else {
        d = QDate(1900 + text.mid(6, 2).toInt(), text.mid(8, 2).toInt(), text.mid(10, 2).toInt());
    }
    if (!d.isValid()) return std::nullopt;
    return d;
}

QString GenderFromIdNumber(const QString& text) {
    if (text == u"男" || text == u"女") return text;
    if (!IsIdNumber(text)) return QString();
    // The 17th character of 18, or the last of 15, decides: even is 女, odd is 男.
    const int digit = (text.size() == 18 ? text[16] : text[14]).unicode() - u'0';
    return digit % 2 == 0 ? QStringLiteral("女") : QStringLiteral("男");
}

QString FormatPostcode(const QString& text) {
    QString d = KeepChars(text, QStringLiteral("0123456789"));
    if (d.isEmpty()) return d;
    // Exactly six digits: "12345678" is cut to "123456", and "10008" is padded to "010008".
    if (d.size() > 6) return d.left(6);
    return QString(6 - d.size(), u'0') + d;
}

QString KeepChars(const QString& text, const QString& allowed) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (allowed.contains(c)) out += c;
    return out;
}

}  // namespace bw
