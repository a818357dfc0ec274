#pragma once
// Identity-card numbers (sex and birth date) and postcodes.

#include <QDate>
#include <QString>
#include <optional>

namespace bw {

// True for an identity-card number of either kind: 18 characters (17 digits and a check
// character, a digit or "X" in either case), or 15 digits of the old kind. The check
// character is not verified: a clerk copies the number as it stands on the card.
bool IsIdNumber(const QString& text);

// The birth date held by an identity-card number (IsIdNumber): YYYYMMDD at positions 7 to 14
// of an 18-character number, YYMMDD at positions 7 to 12 of a 15-digit number (born in the
// 1900s). nullopt for any other text, and for a number whose date does not exist.
std::optional<QDate> IdNumberBirthDate(const QString& text);

// "男" or "女" from the sex digit of an identity-card number (IsIdNumber; position 17 of 18
// characters, else position 15): odd for a man, even for a woman. "男" and "女" stay as they
// are; any other text gives "": a sex box never shows a number that is no identity number.
QString GenderFromIdNumber(const QString& text);

// Six digits: the digits of the text, cut to six or padded with "0" in front; "" when the
// text has no digit.
QString FormatPostcode(const QString& text);

// The text with every character that is not in `allowed` removed.
QString KeepChars(const QString& text, const QString& allowed);

}  // namespace bw
